// The Direct3D 9 pictures against the OpenGL ones under Xvfb: one table of
// drawing scripts, drawn once in an OpenGL window and once in a Direct3D 9
// window, each frame read back and compared pixel by pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KDuvo.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/image/KImage.h"
#include "tests/platform/d3d/D3DReadBack.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Both windows open at this size, and every frame read back holds kWidth x kHeight values indexed
// y * kWidth + x.
constexpr int kWidth = 800, kHeight = 600;

// The pictures every script may draw.
struct Pictures {
    std::unique_ptr<KGraphic> plain;   // 64 x 64, opaque
    std::unique_ptr<KGraphic> faded;   // 64 x 64, alpha falling to the right
    std::unique_ptr<KGraphic> split;   // 800 x 600, cut into tiles
    std::unique_ptr<KGraphic> mask;    // 32 x 32, a visible disc
    std::unique_ptr<KBatch> batch;     // 200 quads of the renderer's kind
    std::unique_ptr<KGraphic> target;  // 200 x 100 true-colour render target with alpha
};

// Rising and falling by one a pixel: a texel more or less changes a channel
// by one at most.
uint32_t Ramp(int n) { return uint32_t((n & 0x100) ? 0xFF - (n & 0xFF) : n & 0xFF); }
// Red is Ramp(x), green Ramp(y), blue 0x60 and alpha opaque, low byte first as Shown reads it;
// Ramp climbs 0..255 then falls back, so n = 0x105 gives 0xFF - 5 = 0xFA.
uint32_t Gradient(int x, int y) { return Ramp(x) | Ramp(y) << 8 | 0x60u << 16 | 0xFFu << 24; }

std::vector<uint32_t> Pixels(int width, int height, uint32_t (*pixel)(int, int)) {
    std::vector<uint32_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = pixel(x, y);
    return out;
}

// Built for each renderer's picture class from the same pixel functions, so both windows draw from
// identical sources.
template <typename Graphic>
Pictures MakePictures() {
    Pictures p;
    auto make = [](int w, int h, uint32_t (*pixel)(int, int), bool alpha, bool split) {
        auto picture = std::make_unique<Graphic>();
        const std::vector<uint32_t> pixels = Pixels(w, h, pixel);
        EXPECT_TRUE(picture->makePictureFromArray(pixels.data(), w, h, true, alpha, split, nullptr));
        return picture;
    };
    p.plain = make(64, 64, Gradient, false, false);
    // Alpha falls by 4 a column: 255 at x 0, 3 at x 63.
    p.faded = make(64, 64, [](int x, int y) { return (Gradient(x, y) & 0xFFFFFF) | uint32_t(255 - x * 4) << 24; },
                   true, false);
    p.split = make(kWidth, kHeight, Gradient, false, true);
    // Opaque white where the squared distance from (16, 16) is under 144, a disc of radius 12, and
    // fully transparent elsewhere.
    p.mask = make(32, 32, [](int x, int y) {
        const int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 144 ? 0xFFFFFFFFu : 0x00000000u;
    }, true, false);
    p.target = std::make_unique<Graphic>();
    EXPECT_TRUE(p.target->createRenderTarget(200, 100, 1, true, false));
    // createKBatch follows KDuvo::rendererKind, so the caller must set the renderer before this; a
    // batch that fails to be created is left unallocated.
    p.batch.reset(KDuvo::createKBatch());
    EXPECT_NE(p.batch, nullptr);
    if (p.batch) p.batch->allocateQuads(200);
    return p;
}

// One row of the table. Rotated scripts may differ from OpenGL at edge pixels up to a limit, and
// those marked splitOnlyOnDirect3D skip the comparison and are checked against the gradient
// instead.
struct Script {
    const char* name;
    bool rotated;  // its slanted edges may differ by a pixel
    std::function<void(Pictures&)> draw;
    // OpenGL draws nothing or only tile 0 of a split picture here.
    bool splitOnlyOnDirect3D = false;
};

const std::vector<Script>& Scripts() {
    // A function-local static, so both windows walk the scripts in the same order and frame s of
    // either belongs to script s.
    static const std::vector<Script> scripts = {
        {"opaque", false, [](Pictures& p) { p.plain->blitRegion(0, 0, 64, 64, 10, 20, false, false); }},
        {"opaque flipped", false,
         [](Pictures& p) { p.plain->blitRegion(8, 4, 40, 60, 300, 200, true, true); }},
        {"blended", false, [](Pictures& p) { p.faded->blitRegionBlended(0, 0, 64, 64, 100, 50, false, false); }},
        {"modulated", false,
         [](Pictures& p) {
             p.faded->setModulateColor(1, 0.5f, 0.25f, 1);
             p.faded->blitRegionBlendedTransformed(0, 0, 64, 64, 100, 50, 0, 1, 0.5f, false, false, 0, 0);
             // Restores the modulation so later scripts draw the faded picture unchanged.
             p.faded->setModulateColor(1, 1, 1, 1);
         }},
        {"rotated", true,
         [](Pictures& p) { p.plain->blitRegionTransformed(0, 0, 64, 64, 200, 200, 30, 1, false, false, 0, 0); }},
        {"zoomed", false,
         [](Pictures& p) { p.faded->blitRegionBlendedTransformed(0, 0, 64, 64, 200, 200, 0, 2, 1, false, false, 0, 0); }},
        {"stretched", false,
         [](Pictures& p) { p.plain->blitRegionStretched(0, 0, 64, 64, 50, 60, 178, 124, 1, 0, false, false, 0, 0); }},
        {"split", false, [](Pictures& p) { p.split->blitRegion(0, 0, kWidth, kHeight, 0, 0, false, false); }},
        {"split from -10", false,
         [](Pictures& p) { p.split->blitRegion(-10, 0, kWidth, kHeight, 0, 0, false, false); }},
        {"split rotated", true,
         [](Pictures& p) {
             p.split->blitRegionTransformed(300, 200, 700, 500, 100, 100, 15, 0.75f, false, false, 0, 0);
         }},
        {"quad across tiles", true,
         [](Pictures& p) {
             p.split->blitQuad(400, 300, 650, 320, 640, 560, 420, 540, 100, 100, 500, 120, 480, 500, 120, 460);
         }},
        {"masked", false,
         [](Pictures& p) {
             p.plain->blitRegionMasked(0, 0, 64, 64, p.mask.get(), 0, 0, 32, 32, 20, 20, 84, 84, false, false);
         }},
        {"fills", false,
         [](Pictures& p) {
             p.plain->fillRectangle(10, 10, 110, 60, 0.2f, 0.6f, 1, 1);
             p.plain->fillRectangle(50, 30, 150, 90, 1, 0.4f, 0, 0.5f);
         }},
        {"filled quad", true,
         [](Pictures& p) { p.plain->fillQuad(200, 200, 300, 210, 310, 300, 190, 290, 0, 1, 0, 1); }},
        {"lines", false,
         [](Pictures& p) {
             p.plain->drawLineSegment(10.25f, 10.25f, 200.25f, 10.25f, 1, 1, 1, 1);
             p.plain->drawLineSegment(20.25f, 30.25f, 20.25f, 130.25f, 1, 0, 0, 1);
         }},
        {"split stretched", false,
         [](Pictures& p) { p.split->blitRegionStretched(0, 0, kWidth, kHeight, 0, 0, 400, 300, 1, 0, false, false, 0, 0); },
         true},
        {"split scaled", false,
         [](Pictures& p) {
             p.split->blitRegionScaledXY(0, 0, kWidth, kHeight, 0, 0, 0, 0.5f, 0.5f, 1, false, false, 0, 0);
         },
         true},
        {"batch sprites", false,
         [](Pictures& p) {
             p.batch->beginBatch(p.plain.get());
             for (int i = 0; i < 5; ++i) p.batch->addRegion(0, 0, 32, 32, 10.0f + i * 40, 20, i % 2 == 1, false);
             p.batch->addRegionScaled(0, 0, 64, 64, 100, 200, 2, 1, 0, 0);
             p.batch->addQuad(0, 0, 64, 0, 64, 64, 0, 64, 400, 100, 500, 110, 480, 200, 380, 190);  // a parallelogram: both halvings agree
             p.batch->addColoredRect(600, 20, 700, 80, 0.2f, 0.8f, 1, 1);
             p.batch->endBatch();
         }},
        {"batch text", false,
         [](Pictures& p) {
             // Glyph-sized pieces of a blended picture, half visible, as the text batch draws them.
             p.batch->beginBatch(p.faded.get());
             for (int i = 0; i < 40; ++i)
                 p.batch->addRegionScaled(float(i % 8) * 8, 0, float(i % 8) * 8 + 8, 16, 20.0f + i * 12, 300, 1,
                                          0.5f, 0, 0);
             p.batch->endBatch();
         }},
        {"batch rotated", true,
         [](Pictures& p) {
             p.batch->beginBatch(p.plain.get());
             p.batch->addRegionTransformed(0, 0, 64, 64, 300, 300, 30, 1.5f, 1, false, false, 0, 0);
             p.batch->endBatch();
         }},
        {"render target", false,
         [](Pictures& p) {
             // Drawn into, then shown at its place, once plain and once
             // half faded over what it covers.
             p.target->beginRenderToTarget();
             p.plain->blitRegion(0, 0, 64, 64, 10, 10, false, false);
             p.faded->blitRegionBlended(0, 0, 64, 64, 100, 20, false, false);
             p.plain->fillRectangle(30, 60, 190, 90, 1, 0.5f, 0.25f, 0.5f);
             p.target->endRenderToTarget();
             // The target is shown blended at (50, 50), then again at half alpha over a piece of
             // the split picture drawn beneath it.
             p.target->blitRegionBlended(0, 0, 200, 100, 50, 50, false, false);
             p.split->blitRegion(0, 0, 300, 200, 300, 200, false, false);
             p.target->blitRegionBlendedTransformed(0, 0, 200, 100, 350, 250, 0, 1, 0.5f, false, false, 0, 0);
         }},
        {"points", false,
         [](Pictures& p) {
             for (int i = 0; i < 10; ++i) p.plain->drawPoint(10.25f + i * 7, 50.25f, 1, 1, 0, 1);
         }},
    };
    return scripts;
}

using Frames = std::vector<std::vector<uint32_t>>;

// The script whose frame each window also saves as a PNG file.
constexpr char kSavedScript[] = "render target";

// Every script on a black frame in an OpenGL window; 0xRRGGBB values.
Frames DrawWithOpenGL(const std::string& savedFile) {
    // Set before MakePictures so its batch is an OpenGL one; DrawWithDirect3D9 later switches the
    // kind and sets OpenGL back.
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KWindowGL window;
    EXPECT_TRUE(window.openGameWindow(kWidth, kHeight, -1, true, "OpenGL", 0));
    Pictures pictures = MakePictures<KGraphicGL>();
    Frames frames;
    for (const Script& script : Scripts()) {
        KGLState::flush();
        // The scissor test also limits glClear, so it is turned off to clear the whole frame black
        // between scripts.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        script.draw(pictures);
        frames.push_back(testsupport::ReadBackBuffer(kWidth, kHeight));
        // Compared as std::string because name and kSavedScript are separate char pointers.
        if (script.name == std::string(kSavedScript)) {
            EXPECT_TRUE(window.saveBackBuffer(savedFile.c_str(), K_IMAGE_FORMAT_PNG, 0, 0));
        }
    }
    return frames;
}

std::vector<uint32_t> ReadDevice(d3d::Device9* device) {
    std::vector<uint32_t> pixels = testsupport::ReadD3DBackBuffer(device, kWidth, kHeight);
    // Keeps only the colour bytes so the frame holds 0xRRGGBB values like the OpenGL frames.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

Frames DrawWithDirect3D9(const std::string& savedFile) {
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    KWindowD3D9 window;
    EXPECT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "Direct3D 9", 0));
    window.setClearColor(0, 0, 0, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    window.flipBackBuffer(false);
    Pictures pictures = MakePictures<KGraphicD3D9>();
    Frames frames;
    for (const Script& script : Scripts()) {
        // Set again before every script, so no script inherits another's view.
        window.setViewTransform(0, 0, 0, 1, true);
        script.draw(pictures);
        frames.push_back(ReadDevice(window.device()));
        if (script.name == std::string(kSavedScript)) {
            EXPECT_TRUE(window.saveBackBuffer(savedFile.c_str(), K_IMAGE_FORMAT_PNG, 0, 0));
        }
        // The next frame's batches start their rings afresh.
        window.flipBackBuffer(false);
    }
    // Leaves OpenGL selected for whatever runs next.
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    return frames;
}

// A gradient pixel as the frames hold it, 0xRRGGBB.
uint32_t Shown(int x, int y) {
    const uint32_t p = Gradient(x, y);
    // Swaps the low and third bytes: Gradient(3, 5) = 0xFF600503 becomes 0x030560, red 3, green 5,
    // blue 0x60, alpha dropped.
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

int Channel(uint32_t p, int shift) { return int(p >> shift & 0xFF); }

bool Close(uint32_t a, uint32_t b) {
    // Red, green and blue may each differ by 2 at most, and the top byte is never looked at:
    // 0x101010 and 0x121010 are close, 0x131010 is not.
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 2) return false;
    return true;
}

class KGraphicD3DCompareTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("GAME_ASSUME_FOREGROUND", "1", 1); }

    testsupport::LogCapture Log;
    testsupport::TempDir Temp;
};

// A PNG file as 0xRRGGBB values, rows top down.
std::vector<uint32_t> DecodedPng(const std::string& path) {
    const std::string bytes = testsupport::ReadFile(path);
    KImage image;
    std::vector<uint32_t> pixels;
    // A file that fails to decode gives an empty vector, which then fails the size and equality
    // checks.
    if (!KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size()), &image))
        return pixels;
    // Red, green, blue, alpha in memory.
    for (int i = 0; i < image.width * image.height; ++i) {
        const uint32_t p = image.pixels[i];
        // The same swap as Shown: the low byte, red, moves to bits 16..23 and alpha is dropped.
        pixels.push_back((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
    }
    KImage::freePixels(&image);
    return pixels;
}

TEST_F(KGraphicD3DCompareTest, EveryScriptLooksTheSameAsOnOpenGL) {
    // Each renderer draws every script in its own window and saves one PNG into the temporary
    // directory.
    const Frames gl = DrawWithOpenGL(Temp / "opengl.png");
    const Frames d3d9 = DrawWithDirect3D9(Temp / "direct3d9.png");
    ASSERT_EQ(gl.size(), Scripts().size());
    ASSERT_EQ(d3d9.size(), Scripts().size());
    // Rotated scripts may have up to 800 x 600 / 1000 = 480 differing pixels beside edges.
    const int allowed = kWidth * kHeight / 1000;
    for (size_t s = 0; s < Scripts().size(); ++s) {
        const Script& script = Scripts()[s];
        // OpenGL draws nothing or only one tile for these, so they are checked against the
        // gradient further down instead.
        if (script.splitOnlyOnDirect3D) continue;
        const std::vector<uint32_t>& reference = gl[s];
        // Within one pixel of an edge: the OpenGL frame shows both the
        // background and the drawing around it.
        auto nearEdge = [&reference](int x, int y) {
            bool background = false, drawn = false;
            for (int ny = std::max(0, y - 1); ny <= std::min(kHeight - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(kWidth - 1, x + 1); ++nx)
                    (reference[size_t(ny) * kWidth + nx] == 0 ? background : drawn) = true;
            return background && drawn;
        };
        int drawn = 0, atEdges = 0, elsewhere = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = size_t(y) * kWidth + x;
                // Counts the OpenGL frame's non-black pixels so a script that drew nothing cannot
                // pass.
                if (reference[at] != 0) ++drawn;
                if (Close(reference[at], d3d9[s][at])) continue;
                // A difference is excused only in rotated scripts and only beside an edge; excused
                // ones count against the limit.
                if (script.rotated && nearEdge(x, y)) {
                    ++atEdges;
                    continue;
                }
                // Every other difference counts, and the first one's position and both colours go
                // into the failure message.
                if (elsewhere++ == 0) firstX = x, firstY = y;
            }
        EXPECT_GT(drawn, 0) << script.name;
        EXPECT_LE(atEdges, allowed) << script.name;
        EXPECT_EQ(elsewhere, 0) << script.name << ": first at " << firstX << "," << firstY << " OpenGL " << std::hex
                                << (firstX >= 0 ? reference[size_t(firstY) * kWidth + firstX] : 0) << " Direct3D "
                                << (firstX >= 0 ? d3d9[s][size_t(firstY) * kWidth + firstX] : 0);
    }
    // The split picture shows each of its pixels at its place, and from
    // sx1 = -10 it starts ten pixels to the right.
    auto index = [](const std::string& name) {
        // Returns Scripts().size() when no script has that name.
        size_t i = 0;
        while (i < Scripts().size() && Scripts()[i].name != name) ++i;
        return i;
    };
    const size_t split = index("split"), shifted = index("split from -10"), stretched = index("split stretched"),
                 scaled = index("split scaled");
    // Samples every 7th row and 3rd column: the split frame must match the gradient in place, and
    // from sx1 = -10 column x shows column x - 10 of that frame, with the first ten columns black.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 3) {
            ASSERT_TRUE(Close(d3d9[split][size_t(y) * kWidth + x], Shown(x, y))) << x << "," << y;
            const uint32_t expected = x < 10 ? 0 : d3d9[split][size_t(y) * kWidth + x - 10];
            ASSERT_TRUE(Close(d3d9[shifted][size_t(y) * kWidth + x], expected)) << x << "," << y;
        }
    // Stretched and scaled to half its size, the split picture shows every
    // other pixel, also across its tiles.
    for (int y = 0; y < kHeight / 2; y += 3)
        for (int x = 0; x < kWidth / 2; x += 3) {
            // Stretched into 400 x 300 at the origin, pixel (x, y) shows source pixel (2x, 2y);
            // the half-scaled copy is read 200 right and 150 down, where its 400 x 300 image sits.
            ASSERT_TRUE(Close(d3d9[stretched][size_t(y) * kWidth + x], Shown(2 * x, 2 * y))) << x << "," << y;
            ASSERT_TRUE(Close(d3d9[scaled][size_t(y + 150) * kWidth + x + 200], Shown(2 * x, 2 * y)))
                << x << "," << y;
        }
    // Pixel (400, 300) lies just past the stretched copy's 400 x 300 area, so it must stay black.
    EXPECT_EQ(d3d9[stretched][size_t(300) * kWidth + 400], 0u);

    // The saved frames are the read-back ones, on either renderer.
    const size_t saved = index(kSavedScript);
    const std::vector<uint32_t> savedGl = DecodedPng(Temp / "opengl.png");
    const std::vector<uint32_t> savedD3d9 = DecodedPng(Temp / "direct3d9.png");
    // The OpenGL PNG must equal its read-back frame exactly, and the Direct3D 9 PNG may differ
    // from it only within Close's tolerance, with no pixels excused.
    ASSERT_EQ(savedGl, gl[saved]);
    ASSERT_EQ(savedD3d9.size(), savedGl.size());
    int differing = 0;
    for (size_t i = 0; i < savedGl.size(); ++i) differing += Close(savedGl[i], savedD3d9[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

}  // namespace
