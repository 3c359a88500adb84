// Texts in the demo's fonts on a real window, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "engine/_include/IEngine.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImageFont.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/image/KImage.h"
#include "platform/os/Window.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReferenceFrame.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// Clears to 128 on every renderer, whether it rounds or truncates.
constexpr float kGrey = 128.25f / 255;

// Channels are kept as plain ints so that Near can subtract them without unsigned wrap.
struct sPixel {
    int r, g, b;
};

std::vector<sPixel> ReadBackBuffer() {
    std::vector<sPixel> pixels;
    for (uint32_t pixel : testsupport::ReadBackBuffer(kWidth, kHeight))
        pixels.push_back({testsupport::Red(pixel), testsupport::Green(pixel), testsupport::Blue(pixel)});
    return pixels;
}

// Each channel must lie within one level. For example (127, 129, 128) is near (128, 128, 128), but
// (126, 128, 128) is not.
bool Near(const sPixel& pixel, int r, int g, int b) {
    return std::abs(pixel.r - r) <= 1 && std::abs(pixel.g - g) <= 1 && std::abs(pixel.b - b) <= 1;
}

// The demo's data folder, fonts and texts, on a 640 x 480 window.
class TextPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Renderer() is virtual, so a subclass picks the window type used by the engine started
        // here.
        testsupport::StartDemoEngine(kWidth, kHeight, Renderer());
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        // KText's encoding and extended-glyph statics are process-wide, so they are saved here and
        // restored by TearDown.
        SavedEncoding = KText::defaultEncoding;
        SavedExtendedGlyphs = KText::extendedGlyphs;
    }
    void TearDown() override {
        // Texts are dropped before the protos they were created from, and both are dropped before
        // the engine stops.
        Texts.clear();
        Protos.clear();
        testsupport::StopDemoEngine();
        KText::defaultEncoding = SavedEncoding;
        KText::extendedGlyphs = SavedExtendedGlyphs;
    }

    virtual int32_t Renderer() const { return sEngineParams::RENDERER_DIRECTX9; }

    // Builds a proto from the properties, keeps it in Protos and returns the text it creates. The
    // returned reference stays valid until TearDown, because growing the vectors moves only the
    // unique_ptrs.
    OText& Text(int32_t type, const char* text, const char* fontId, int32_t align) {
        OTextProto::sTextProtoProperties properties;
        properties.TextType = type;
        properties.Text = text;
        properties.FontID = fontId;
        properties.Align = align;
        Protos.push_back(std::make_unique<OTextProto>());
        Protos.back()->CreateFromProperties(properties);
        Texts.emplace_back(Protos.back()->CreateText());
        return *Texts.back();
    }
    // A grey frame to draw on.
    static void Clear() {
        // Sets the grey clear colour and resets the view transform before anything is drawn.
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setClearColor(kGrey, kGrey, kGrey, 1);
        window->setViewTransform(0, 0, 0, 1, true);
    }

    testsupport::LogCapture log;
    std::vector<std::unique_ptr<OText>> Texts;  // before their protos
    std::vector<std::unique_ptr<OTextProto>> Protos;
    int SavedEncoding = 0;
    bool SavedExtendedGlyphs = false;
};

TEST_F(TextPixelTest, AVectorTextLandsInsideItsMeasuredBoxInTheFontColour) {
    // With align 2 | 16 the test expects SetPos to name the centre. For example, a 200 by 30 text
    // at (320, 240) would get Pos (220, 225).
    OText& text = Text(OTextProto::TEXTTYPE_LOCALIZED_TEXT, "demo_showcase_title", "demo_vector", 2 | 16);
    ASSERT_EQ(text.Text, "Welcome to Wistmere");
    ASSERT_GT(text.Width, 100);
    ASSERT_GE(text.Height, 24);
    text.SetPos(320, 240);
    const int left = 320 - text.Width / 2, top = 240 - text.Height / 2;
    ASSERT_EQ(text.Pos, OVector2(static_cast<float>(left), static_cast<float>(top)));

    Clear();
    text.Render(OVector2(0, 0));
    const std::vector<sPixel> pixels = ReadBackBuffer();
    // The colour from fonts.xml is converted to levels with rounding, so 0.5 becomes 127.5 + 0.5 =
    // 128.
    const sColor colour = OMessageResources::G()->GetFontProperties("demo_vector").Color;
    const int r = static_cast<int>(colour.r * 255 + 0.5f), g = static_cast<int>(colour.g * 255 + 0.5f),
              b = static_cast<int>(colour.b * 255 + 0.5f);
    int inked = 0, full = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const sPixel& pixel = pixels[size_t(y) * kWidth + x];
            // Background pixels at 128, or at 127 within one level, are skipped. Every other pixel
            // is ink and must lie inside the measured box.
            if (Near(pixel, 128, 128, 128) || Near(pixel, 127, 127, 127)) continue;
            ++inked;
            if (x < left || x >= left + text.Width || y < top || y >= top + text.Height) ++outside;
            if (Near(pixel, r, g, b)) ++full;
        }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(full, 50) << "stems show the colour of fonts.xml";
}

TEST_F(TextPixelTest, WhereTheLayeredFillCoversItsShadowTheFillColourShows) {
    OText& text = Text(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "H", "demo_image", 1 | 8);
    text.SetPos(100, 100);
    Clear();
    text.Render(OVector2(0, 0));
    const std::vector<sPixel> pixels = ReadBackBuffer();

    // Where the font picture puts the fill and the shadow of 'H'.
    auto* font = static_cast<OImageFont*>(OResourceManager::G()->ImageFontCollection[Protos[0]->ImageFontIdx]);
    const Sorvik::FontData& data = font->PellorFont->GetFontData();
    const Sorvik::LayerChar& fill = data.GetLayer("FILL")->cells['H'];
    const Sorvik::LayerChar& shadow = data.GetLayer("SHADOW")->cells['H'];
    const std::string png =
        testsupport::ReadFile(std::string(PROJECT_SOURCE_DIR) + "/demo/data/fonts/demo_layered.png");
    KImage picture;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(png.data()),
                                         static_cast<uint32_t>(png.size()), &picture));
    // Reads alpha from the top byte of a picture pixel. Coordinates outside the cell count as
    // transparent, so the shifted shadow can be sampled without leaving its rectangle.
    auto alpha = [&](const Sorvik::LayerChar& cell, int x, int y) {
        if (x < 0 || y < 0 || x >= cell.rectWidth || y >= cell.rectHeight) return 0u;
        return picture.pixels[size_t(cell.rectY + y) * picture.width + cell.rectX + x] >> 24;
    };
    // The shadow layer stands 2 pixels right and down.
    constexpr int kShadowOffset = 2;
    // covered counts pixels where opaque fill lies over opaque shadow, and these must show the
    // fill colour. shadowOnly counts pixels with only the shifted shadow opaque, and these must be
    // dark.
    int covered = 0, shadowOnly = 0;
    for (int y = 0; y < fill.rectHeight; ++y)
        for (int x = 0; x < fill.rectWidth; ++x) {
            // The text stands at (100, 100), so cell pixel (x, y) is screen pixel (100 + x, 100 +
            // y).
            const sPixel& pixel = pixels[size_t(100 + y) * kWidth + 100 + x];
            const unsigned underShadow = alpha(shadow, x - kShadowOffset, y - kShadowOffset);
            if (alpha(fill, x, y) == 255 && underShadow == 255) {
                ++covered;
                EXPECT_TRUE(Near(pixel, 255, 224, 160))
                    << x << "," << y << ": " << pixel.r << " " << pixel.g << " " << pixel.b;
            } else if (underShadow == 255 && alpha(fill, x, y) == 0 && alpha(shadow, x, y) == 0) {
                ++shadowOnly;
                EXPECT_LT(pixel.r, 100) << "the shadow darkens the grey at " << x << "," << y;
            }
        }
    // The minimum counts make sure each check actually ran on enough pixels.
    EXPECT_GT(covered, 10);
    EXPECT_GT(shadowOnly, 5);
}

// The committed frame was drawn through the OpenGL window; the Direct3D
// ones blend a level apart here and there, which the renderers' own frame
// comparison allows.
class ImageFontFrameTest : public TextPixelTest {
protected:
    // Makes the fixture's SetUp start an OpenGL engine, the renderer the committed frame was drawn
    // with.
    int32_t Renderer() const override { return sEngineParams::RENDERER_OPENGL; }
};

// Every demo font at whole and part-pixel places, in several colours and
// opacities, overlapping each other, against the committed frame
// "image-fonts-frame.png" (llvmpipe only). It guards the glyph pages as
// fonts draw them against any change in output.
TEST_F(ImageFontFrameTest, DemoFontsDrawTheReferenceFrame) {
    if (!testsupport::OnReferenceRenderer()) GTEST_SKIP() << "the reference frame was drawn by Mesa's llvmpipe";
    struct sLine {
        const char* font;
        const char* text;
        float x, y;
    };
    // The x and y values include quarter and half pixels, such as 12.5 and 38.25, so glyphs are
    // placed at part-pixel positions as well as whole ones.
    const sLine lines[] = {
        {"demo_table", "The Quick Brown Fox {jumps} 0123456789", 10, 10},
        {"demo_table", "over the LAZY dog!? ~@#$%&*()[]", 12.5f, 38.25f},
        {"demo_bmfont", "The Quick Brown Fox {jumps} 0123456789", 10, 70},
        {"demo_bmfont", "over the LAZY dog!? ~@#$%&*()[]", 11.75f, 92.5f},
        {"demo_image", "Layered AVATAR To Te 42", 20, 120},
        {"demo_vector", "Vector text over the others", 30.5f, 128.5f},
        {"demo_table", "gjpqy QZ", 200.25f, 130.75f},
        {"demo_bmfont", "gjpqy QZ", 210, 140},
    };
    Clear();
    for (const sLine& line : lines) {
        OText& text = Text(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, line.text, line.font, 1 | 8);
        text.SetPos(line.x, line.y);
        text.Render(OVector2(0, 0));
    }
    // Colour and opacity of the text itself.
    OText& faded = Text(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "faded and tinted", "demo_table", 1 | 8);
    faded.SetPos(40.5f, 150);
    // faded gets its tint from Color and its opacity from SetAlpha(0.55). tinted takes its opacity
    // from the colour's fourth value, 0.7, instead.
    faded.Color = sColor(0.3f, 1, 0.6f, 1);
    faded.SetAlpha(0.55f);
    faded.Render(OVector2(0, 0));
    OText& tinted = Text(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "faded and tinted", "demo_bmfont", 1 | 8);
    tinted.SetPos(44, 156.5f);
    tinted.Color = sColor(1, 0.4f, 0.2f, 0.7f);
    tinted.Render(OVector2(0, 0));

    // The two-page fonts draw from one merged picture, the layered font only
    // the inked part of its cells.
    for (const auto& proto : Protos) {
        if (proto->ImageFontIdx.IsNotValid()) continue;
        auto* font = static_cast<OImageFont*>(OResourceManager::G()->ImageFontCollection[proto->ImageFontIdx]);
        // For each font, Atlas and Text are either both set or both absent.
        EXPECT_EQ(font->Atlas != nullptr, font->Text != nullptr) << font->FileName;
        // Only fonts with a PellorFont have layer cells to check, so the others are skipped.
        if (!font->PellorFont) continue;
        const Sorvik::LayerChar& cell = font->PellorFont->GetFontData().GetLayer("FILL")->cells['H'];
        EXPECT_GT(cell.ink.width, 0);
        // An ink height below the cell height shows that the drawn part is only the inked region
        // of the cell, not the whole rectangle.
        EXPECT_LT(cell.ink.height, cell.rectHeight);
    }

    // Only the top-left 420 by 190 pixels, where the texts were drawn, are copied row by row into
    // area and compared.
    constexpr int kAreaWidth = 420, kAreaHeight = 190;
    const std::vector<uint32_t> all = testsupport::ReadBackBuffer(kWidth, kHeight);
    std::vector<uint32_t> area;
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x) area.push_back(all[size_t(y) * kWidth + x]);
    std::string report;
    // Returns the number of differing pixels and writes the details into report.
    const int wrong = testsupport::CompareWithReferenceFile(
        area, kAreaWidth, kAreaHeight, std::string(TEST_SOURCE_DIR) + "/engine/main/gl/image-fonts-frame.png",
        &report);
    // In recording mode the comparison wrote the reference, so the test skips instead of judging
    // the frame against itself.
    if (testsupport::RecordingReferences()) GTEST_SKIP() << "wrote the reference";
    EXPECT_EQ(wrong, 0) << report;
}

}  // namespace
