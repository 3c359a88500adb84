#pragma once

// A game window on the virtual display for drawing tests: pictures are made
// from pixel arrays, drawn into the back buffer and read back without a flip.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/LogCapture.h"

// Pixels are 32-bit values whose bytes are red, green, blue, alpha.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}
constexpr uint32_t Opaque(uint32_t pixel) { return pixel | 0xFF000000u; }

// A frame read back from the window, rows top to bottom in game coordinates.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return Opaque(pixels[size_t(y) * width + x]); }
};

class DrawFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    void SetUp() override {
        // No window manager hands out the focus under Xvfb.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        Window = std::make_unique<KWindowGL>();
        ASSERT_TRUE(Window->openGameWindow(kWidth, kHeight, -1, true, "Game", 0)) << "run under xvfb-run";
        Clear(0, 0, 0);
    }
    void TearDown() override { Window.reset(); }

    // Both go through the backend's flush: blits gather before they draw.
    static void Clear(float r, float g, float b) {
        KGLState::flush();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Frame Read() {
        Frame f;
        f.width = kWidth;
        f.height = kHeight;
        std::vector<uint32_t> upsideDown(size_t(kWidth) * kHeight);
        KGLState::flush();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
        f.pixels.resize(upsideDown.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&upsideDown[size_t(kHeight - 1 - y) * kWidth], kWidth, &f.pixels[size_t(y) * kWidth]);
        return f;
    }

    // A picture of width x height whose pixels come from `pixel`(x, y).
    template <typename PixelOf>
    static std::unique_ptr<KGraphicGL> Picture(int width, int height, PixelOf pixel, bool split = false,
                                               bool alpha = true) {
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = pixel(x, y);
        auto picture = std::make_unique<KGraphicGL>();
        EXPECT_TRUE(picture->makePictureFromArray(pixels.data(), width, height, true, alpha, split, nullptr));
        return picture;
    }

    // Opaque and different at every pixel of an 800 x 600 picture; blue is
    // never 0, so nothing drawn matches a black background.
    static uint32_t Gradient(int x, int y) {
        return Rgba(x & 0xFF, y & 0xFF, 0x40 | (x >> 8) << 2 | (y >> 8));
    }

    testsupport::LogCapture Log;
    std::unique_ptr<KWindowGL> Window;
};
