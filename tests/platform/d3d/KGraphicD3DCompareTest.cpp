// The Direct3D 9 pictures against the OpenGL ones under Xvfb: one table of
// drawing scripts, drawn once in an OpenGL window and once in a Direct3D 9
// window, each frame read back and compared pixel by pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "tests/platform/d3d/D3DReadBack.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The pictures every script may draw.
struct Pictures {
    std::unique_ptr<KGraphic> plain;   // 64 x 64, opaque
    std::unique_ptr<KGraphic> faded;   // 64 x 64, alpha falling to the right
    std::unique_ptr<KGraphic> split;   // 800 x 600, cut into tiles
    std::unique_ptr<KGraphic> mask;    // 32 x 32, a visible disc
};

uint32_t Gradient(int x, int y) { return uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | 0x60u << 16 | 0xFFu << 24; }

std::vector<uint32_t> Pixels(int width, int height, uint32_t (*pixel)(int, int)) {
    std::vector<uint32_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = pixel(x, y);
    return out;
}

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
    p.faded = make(64, 64, [](int x, int y) { return (Gradient(x, y) & 0xFFFFFF) | uint32_t(255 - x * 4) << 24; },
                   true, false);
    p.split = make(kWidth, kHeight, Gradient, false, true);
    p.mask = make(32, 32, [](int x, int y) {
        const int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 144 ? 0xFFFFFFFFu : 0x00000000u;
    }, true, false);
    return p;
}

struct Script {
    const char* name;
    bool rotated;  // its edges may differ by a pixel
    std::function<void(Pictures&)> draw;
};

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = {
        {"opaque", false, [](Pictures& p) { p.plain->blitRegion(0, 0, 64, 64, 10, 20, false, false); }},
        {"opaque flipped", false,
         [](Pictures& p) { p.plain->blitRegion(8, 4, 40, 60, 300, 200, true, true); }},
        {"blended", false, [](Pictures& p) { p.faded->blitRegionBlended(0, 0, 64, 64, 100, 50, false, false); }},
        {"modulated", false,
         [](Pictures& p) {
             p.faded->setModulateColor(1, 0.5f, 0.25f, 1);
             p.faded->blitRegionBlendedTransformed(0, 0, 64, 64, 100, 50, 0, 1, 0.5f, false, false, 0, 0);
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
        {"points", false,
         [](Pictures& p) {
             for (int i = 0; i < 10; ++i) p.plain->drawPoint(10.25f + i * 7, 50.25f, 1, 1, 0, 1);
         }},
    };
    return scripts;
}

using Frames = std::vector<std::vector<uint32_t>>;

// Every script on a black frame in an OpenGL window; 0xRRGGBB values.
Frames DrawWithOpenGL() {
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KWindowGL window;
    EXPECT_TRUE(window.openGameWindow(kWidth, kHeight, -1, true, "OpenGL", 0));
    Pictures pictures = MakePictures<KGraphicGL>();
    Frames frames;
    for (const Script& script : Scripts()) {
        KGLState::flush();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        script.draw(pictures);
        frames.push_back(testsupport::ReadBackBuffer(kWidth, kHeight));
    }
    return frames;
}

std::vector<uint32_t> ReadDevice(d3d::Device9* device) {
    std::vector<uint32_t> pixels = testsupport::ReadD3DBackBuffer(device, kWidth, kHeight);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

Frames DrawWithDirect3D9() {
    KWindowD3D9 window;
    EXPECT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "Direct3D 9", 0));
    window.setClearColor(0, 0, 0, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    window.flipBackBuffer(false);
    Pictures pictures = MakePictures<KGraphicD3D9>();
    Frames frames;
    for (const Script& script : Scripts()) {
        window.setViewTransform(0, 0, 0, 1, true);
        script.draw(pictures);
        frames.push_back(ReadDevice(window.device()));
    }
    return frames;
}

int Channel(uint32_t p, int shift) { return int(p >> shift & 0xFF); }

bool Close(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 2) return false;
    return true;
}

class KGraphicD3DCompareTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("GAME_ASSUME_FOREGROUND", "1", 1); }

    testsupport::LogCapture Log;
};

TEST_F(KGraphicD3DCompareTest, EveryScriptLooksTheSameAsOnOpenGL) {
    const Frames gl = DrawWithOpenGL();
    const Frames d3d9 = DrawWithDirect3D9();
    ASSERT_EQ(gl.size(), Scripts().size());
    ASSERT_EQ(d3d9.size(), Scripts().size());
    const int allowed = kWidth * kHeight / 1000;
    for (size_t s = 0; s < Scripts().size(); ++s) {
        const Script& script = Scripts()[s];
        int differing = 0, drawn = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = size_t(y) * kWidth + x;
                if (gl[s][at] != 0) ++drawn;
                if (Close(gl[s][at], d3d9[s][at])) continue;
                if (differing++ == 0) firstX = x, firstY = y;
            }
        EXPECT_GT(drawn, 0) << script.name;
        EXPECT_LE(differing, script.rotated ? allowed : 0)
            << script.name << ": first at " << firstX << "," << firstY << " OpenGL " << std::hex
            << (firstX >= 0 ? gl[s][size_t(firstY) * kWidth + firstX] : 0) << " Direct3D "
            << (firstX >= 0 ? d3d9[s][size_t(firstY) * kWidth + firstX] : 0);
    }
    // The split picture shows each of its pixels at its place, and from
    // sx1 = -10 it starts ten pixels to the right.
    const size_t split = 7, shifted = 8;
    ASSERT_STREQ(Scripts()[split].name, "split");
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 3) {
            ASSERT_TRUE(Close(d3d9[split][size_t(y) * kWidth + x], Gradient(x, y) >> 16 & 0xFF | (Gradient(x, y) & 0xFF00) |
                                                                        (Gradient(x, y) & 0xFF) << 16))
                << x << "," << y;
            const uint32_t expected = x < 10 ? 0 : d3d9[split][size_t(y) * kWidth + x - 10];
            ASSERT_TRUE(Close(d3d9[shifted][size_t(y) * kWidth + x], expected)) << x << "," << y;
        }
}

}  // namespace
