// A Direct3D 9 window drawing through OpenGL under Xvfb: pixels are read back
// through the device after the flip (Mesa's software renderer keeps the back
// buffer as it was shown).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d/KBatchD3D9.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "tests/platform/d3d/D3DReadBack.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/VirtualScreen.h"

namespace {

constexpr int kWidth = 64, kHeight = 32;

struct SceneVertex {
    float x, y, z;
    d3d::DWORD color;
    float u, v;
};

std::vector<uint32_t> ReadBackBuffer(d3d::Device9* device) {
    return testsupport::ReadD3DBackBuffer(device, kWidth, kHeight);
}

TEST(KWindowD3DDrawTest, ClearsPresentsAndDrawsThroughAShader) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "draw test", 0));
    window.setClearColor(0.2f, 0.4f, 0.6f, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    window.flipBackBuffer(false);
    for (uint32_t pixel : ReadBackBuffer(window.device())) ASSERT_EQ(pixel, 0xFF336699u);

    // A white quad over the left half, its colour multiplied by the shader's
    // constant: red halved.
    const std::vector<uint32_t> tokens = KPixelShaderD3D9::pack(
        "TEMP r0;\nMOV r0, fragment.color;\nMUL result.color, r0, program.local[0];");
    KPixelShaderD3D9* shader = KPixelShaderD3D9::create(tokens.data(), tokens.size());
    ASSERT_NE(shader, nullptr);
    const float half[4] = {0.5f, 1, 1, 1};
    window.bindPixelShader(shader);
    window.setPixelShaderConstant(0, half);
    d3d::Device9* device = window.device();
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, d3d::TSS_COLOROP, d3d::TOP_SELECTARG2);
    device->SetFVF(d3d::FVF_COLORED);
    const float h = kHeight;
    const SceneVertex quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                                 {31.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0},
                                 {-0.5f, -(h - 0.5f), 0, 0xFFFFFFFFu, 0, 1},
                                 {31.5f, -(h - 0.5f), 0, 0xFFFFFFFFu, 1, 1}};
    device->DrawPrimitiveUP(d3d::PT_TRIANGLESTRIP, 2, quad, sizeof(SceneVertex));
    window.flipBackBuffer(false);
    const std::vector<uint32_t> pixels = ReadBackBuffer(device);
    EXPECT_EQ(pixels[5 * kWidth + 0], 0xFF7FFFFFu);
    EXPECT_EQ(pixels[5 * kWidth + 31], 0xFF7FFFFFu);
    EXPECT_EQ(pixels[5 * kWidth + 32], 0xFF336699u) << "the quad ends on a pixel border";
    window.bindPixelShader(nullptr);
    delete shader;
}

// Inside a 300 x 200 target, a clip region switched off or ended by a new
// view transform gives the whole target back: a draw over the target then
// reaches its corners.
TEST(KWindowD3DDrawTest, AClipEndedInsideATargetGivesTheWholeTargetBack) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(640, 480, 32, true, "target clip", 0));
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(300, 200, true, true, false));
    constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u;  // pixel words, red lowest
    for (bool byViewTransform : {false, true}) {
        SCOPED_TRACE(byViewTransform ? "a new view transform" : "the clip switched off");
        target.requestTargetClear();
        target.beginRenderToTarget();
        window.setClipRegion(true, 100, 50, 200, 150);
        target.fillRectangle(0, 0, 300, 200, 0, 1, 0, 1);  // only the clip turns green
        if (byViewTransform)
            window.setViewTransform(0, 0, 0, 1, false);
        else
            window.setClipRegion(false, 0, 0, 0, 0);
        target.fillRectangle(0, 100, 300, 200, 1, 0, 0, 1);  // the lower half red
        target.endRenderToTarget();
        std::vector<uint32_t> pixels(300 * 200);
        KGraphicD3D9::getPixels(target.tile(0), 0, 0, 300, 200, pixels.data(), 0, 0, 300);
        const auto at = [&pixels](int x, int y) { return pixels[size_t(y) * 300 + x]; };
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(150, 60), kGreen);
        EXPECT_EQ(at(99, 60), 0u) << "left of the clip";
        for (int x : {0, 150, 299})
            for (int y : {100, 199}) EXPECT_EQ(at(x, y), kRed) << x << ", " << y;
    }
}

// Culling set by a 3D block ends with it: a quad and its mirror image drawn
// after the block both show, where inside the block one of them is culled.
TEST(KWindowD3DDrawTest, BothWindingsShowAfterA3DBlockWithCulling) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "culling", 0));
    const auto drawBoth = [](float r, float g) {
        KGraphicD3D9::fillRectangleAlpha(0, 0, 32, 32, r, g, 0, 1);
        KGraphicD3D9::fillRectangleAlpha(64, 0, 32, 32, r, g, 0, 1);  // mirrored: the other winding
    };
    for (int cullMode : {1, 2}) {
        SCOPED_TRACE(cullMode);
        window.setClearColor(0, 0, 1, 1);
        window.setViewTransform(0, 0, 0, 1, true);
        window.begin3D(true, false, cullMode);
        drawBoth(1, 0);
        window.end3D();
        window.flipBackBuffer(false);
        std::vector<uint32_t> pixels = ReadBackBuffer(window.device());
        EXPECT_NE(pixels[16 * kWidth + 16] == 0xFFFF0000u, pixels[16 * kWidth + 48] == 0xFFFF0000u)
            << std::hex << pixels[16 * kWidth + 16] << " " << pixels[16 * kWidth + 48];

        window.setViewTransform(0, 0, 0, 1, true);
        window.begin3D(true, false, cullMode);
        window.end3D();
        drawBoth(0, 1);
        window.flipBackBuffer(false);
        pixels = ReadBackBuffer(window.device());
        EXPECT_EQ(pixels[16 * kWidth + 16], 0xFF00FF00u);
        EXPECT_EQ(pixels[16 * kWidth + 48], 0xFF00FF00u);
    }
}

// Full screen on the 1920 x 1080 screen: the game area 96 pixels in, black
// bars over whatever was drawn beside it.
TEST(KWindowD3DDrawTest, LetterboxedFullScreenShowsBlackBarsBesideTheGame) {
    // Full screen covers the whole screen: other tests' windows must not
    // open over it.
    testsupport::OwnVirtualDisplay display(1920, 1080);
    ASSERT_TRUE(display.Started()) << "no virtual screen: " << display.ErrorText();
    setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    KWindowD3D9 window;
    window.setAspectCorrection(true);
    ASSERT_TRUE(window.openGameWindow(1366, 854, 32, false, "letterbox", 0));
    ASSERT_EQ(window.layout().offsetX, 96);
    const int aw = window.getActualWidth();
    d3d::Device9* device = window.device();
    const d3d::Viewport whole{0, 0, 1920, 1080, 0, 1};
    device->SetViewport(&whole);
    device->Clear(0, nullptr, d3d::CLEAR_TARGET, 0xFFFFFFFFu, 1, 0);  // white everywhere
    window.setClearColor(0, 0, 1, 1);
    window.setViewTransform(0, 0, 0, 1, true);  // the game area blue
    window.flipBackBuffer(false);
    const std::vector<uint32_t> pixels = testsupport::ReadD3DBackBuffer(device, 1920, 1080);
    for (int x : {0, 50, 95, 96 + aw, 1919}) EXPECT_EQ(pixels[540 * 1920 + x] & 0xFFFFFF, 0u) << x;
    for (int x : {97, 960, 96 + aw - 3}) EXPECT_EQ(pixels[540 * 1920 + x] & 0xFFFFFF, 0x0000FFu) << x;
}

// A device lost and reset shows the same frame again once it is back: the
// picture's textures survive, the batch's buffer is made again.
TEST(KWindowD3DDrawTest, FramesAfterALostDeviceLookAsBefore) {
    d3d::FaultPlan plan;
    plan.loseAtPresent = 6;
    plan.lostCalls = 2;
    KWindowD3D9 window;
    {
        testsupport::D3DFaults faults(plan);
        ASSERT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "loss", 0));
    }
    std::vector<uint32_t> colours(16 * 16);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i * 977);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.makePictureFromArray(colours.data(), 16, 16, true, false, false, nullptr));
    KBatchD3D9 batch;
    batch.allocateQuads(4);
    std::vector<std::vector<uint32_t>> shown;
    for (int frame = 0; frame < 12; ++frame) {
        window.setClearColor(0.1f, 0.2f, 0.3f, 1);
        window.setViewTransform(0, 0, 0, 1, true);
        picture.blitRegion(0, 0, 16, 16, 4, 4, false, false);
        batch.beginBatch(&picture);
        batch.addRegion(0, 0, 16, 16, 30, 8, true, false);
        batch.endBatch();
        window.flipBackBuffer(false);
        if (window.isInScene()) shown.push_back(ReadBackBuffer(window.device()));
    }
    EXPECT_TRUE(batch.wasBufferLost()) << "the device was reset";
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.front(), shown.back());
    const uint32_t c = colours[4 * 16 + 4];  // red in the low byte
    EXPECT_EQ(shown.back()[8 * kWidth + 8], 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
}

}  // namespace
