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
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr float kGrey = 0.5f;

struct sPixel {
    int r, g, b;
};

std::vector<sPixel> ReadBackBuffer() {
    std::vector<sPixel> pixels;
    for (uint32_t pixel : testsupport::ReadBackBuffer(kWidth, kHeight))
        pixels.push_back({testsupport::Red(pixel), testsupport::Green(pixel), testsupport::Blue(pixel)});
    return pixels;
}

bool Near(const sPixel& pixel, int r, int g, int b) {
    return std::abs(pixel.r - r) <= 1 && std::abs(pixel.g - g) <= 1 && std::abs(pixel.b - b) <= 1;
}

// The demo's data folder, fonts and texts, on a 640 x 480 window.
class TextPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        SavedEncoding = KText::defaultEncoding;
        SavedExtendedGlyphs = KText::extendedGlyphs;
    }
    void TearDown() override {
        Texts.clear();
        Protos.clear();
        testsupport::StopDemoEngine();
        KText::defaultEncoding = SavedEncoding;
        KText::extendedGlyphs = SavedExtendedGlyphs;
    }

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
    const sColor colour = OMessageResources::G()->GetFontProperties("demo_vector").Color;
    const int r = static_cast<int>(colour.r * 255 + 0.5f), g = static_cast<int>(colour.g * 255 + 0.5f),
              b = static_cast<int>(colour.b * 255 + 0.5f);
    int inked = 0, full = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const sPixel& pixel = pixels[size_t(y) * kWidth + x];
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
    auto alpha = [&](const Sorvik::LayerChar& cell, int x, int y) {
        if (x < 0 || y < 0 || x >= cell.rectWidth || y >= cell.rectHeight) return 0u;
        return picture.pixels[size_t(cell.rectY + y) * picture.width + cell.rectX + x] >> 24;
    };
    // The shadow layer stands 2 pixels right and down.
    constexpr int kShadowOffset = 2;
    int covered = 0, shadowOnly = 0;
    for (int y = 0; y < fill.rectHeight; ++y)
        for (int x = 0; x < fill.rectWidth; ++x) {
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
    EXPECT_GT(covered, 10);
    EXPECT_GT(shadowOnly, 5);
}

}  // namespace
