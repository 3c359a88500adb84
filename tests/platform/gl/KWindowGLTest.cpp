// The OpenGL window on a real display: run under Xvfb with Mesa's software
// renderer. Pixels are read back after the flip: Mesa's software renderers
// present by copying and keep the back buffer as it was shown. Other drivers
// need not, so there the presented pixels go unchecked, and the tests say so.
#include "platform/gl/KWindowGL.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/image/KImage.h"
#include "platform/input/KTouchEmulator.h"
#include "platform/input/KWindowInput.h"
#include "tests/platform/gl/FakeTargetGraphic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

// The real window system, except that the pointer is a recorded position in
// client coordinates (the display's own pointer state lags behind warps).
class PointerWindowSystem : public os::WindowSystem {
public:
    explicit PointerWindowSystem(os::WindowSystem& real) : Real(real) {}
    bool isForeground(os::WindowHandle w) override { return Real.isForeground(w); }
    void activate(os::WindowHandle w) override { Real.activate(w); }
    void setCursorVisible(bool visible) override { Real.setCursorVisible(visible); }
    void setArrowCursor() override { Real.setArrowCursor(); }
    bool getCursorPosition(os::WindowHandle, int* x, int* y) override {
        *x = X;
        *y = Y;
        return true;
    }
    void warpCursor(os::WindowHandle, int x, int y) override {
        X = x;
        Y = y;
    }
    void clipCursor(os::WindowHandle w, const os::CursorRect* rect) override {
        Clip = rect ? *rect : os::CursorRect{};
        Real.clipCursor(w, rect);
    }
    void setTitle(os::WindowHandle w, const char* utf8) override { Real.setTitle(w, utf8); }
    os::CursorHandle createCursor(const os::CursorAnimation& a) override { return Real.createCursor(a); }
    void setCursor(os::CursorHandle c, uint32_t nowMs) override { Real.setCursor(c, nowMs); }
    void destroyCursor(os::CursorHandle c) override { Real.destroyCursor(c); }

    int X = 0, Y = 0;
    os::CursorRect Clip;

private:
    os::WindowSystem& Real;
};

// The real window system, except that the game window stays behind another
// one. Every question for the foreground queues an event so that the wait
// never blocks; the third one queues a close request, and after 50 the window
// comes to the front.
class BackgroundWindowSystem : public PointerWindowSystem {
public:
    using PointerWindowSystem::PointerWindowSystem;
    bool isForeground(os::WindowHandle) override {
        SDL_Event event{};
        event.type = ++Questions == 3 ? SDL_QUIT : SDL_USEREVENT;
        SDL_PushEvent(&event);
        return Questions > 50;
    }
    int Questions = 0;
};

class KWindowGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No window manager hands out the focus under Xvfb.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        os::DisplayMode desktop;
        ASSERT_TRUE(os::GetDesktopDisplayMode(&desktop)) << "needs a display: run under xvfb-run";
        Desktop = desktop;
    }

    // Whether the current context draws in software, as the window judges.
    static bool SoftwareRenderer() {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
               name.find("swrast") != std::string::npos;
    }

    // A pixel of the frame just presented, in window coordinates with y
    // down, checked where the driver keeps the back buffer after a swap.
    void ExpectShown(KWindowGL& w, int x, int y, Rgb want) {
        if (!SoftwareRenderer()) {
            if (!NotedUncheckedFrames)
                std::printf("[   NOTE   ] %s need not keep the back buffer after a swap: presented pixels unchecked\n",
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
            NotedUncheckedFrames = true;
            return;
        }
        EXPECT_EQ(ShownPixel(w, x, y), want) << "at (" << x << ", " << y << ")";
    }

    Rgb ShownPixel(KWindowGL& w, int x, int y) {
        unsigned char p[3] = {};
        const int height = w.fullScreen ? w.layout().modeHeight : w.getActualHeight();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return Rgb{p[0], p[1], p[2]};
    }

    void TearDown() override {
        KWindow::cursorHidden = false;
        os::SetWindowSystem(nullptr);
        KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
        FakeTargetGraphic::targetsWork = true;
    }

    // The desktop is wider than a 1366 x 854 game, but less than twice as wide
    // as high: the full-screen game area gets bars left and right.
    bool Widescreen() const {
        return Desktop.width * 854 > Desktop.height * 1366 && Desktop.width < 2 * Desktop.height;
    }
    std::string NotWidescreen() const {
        return "needs a widescreen display; this one is " + std::to_string(Desktop.width) + "x" +
               std::to_string(Desktop.height);
    }

    static void ClearTo(float r, float g, float b) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    testsupport::LogCapture Log;
    os::DisplayMode Desktop;
    bool NotedUncheckedFrames = false;
};

TEST_F(KWindowGLTest, OpensWindowedLogsTheProbesAndCleansUp) {
    bool software = false;
    {
        KWindowGL w;
        ASSERT_TRUE(w.openGameWindow(1366, 854, -1, true, "Game", 0));
        software = SoftwareRenderer();
        EXPECT_EQ(KWindow::currentWindow, &w);
        EXPECT_FALSE(w.fullScreen);
        EXPECT_EQ(w.getActualWidth(), 1366);
        EXPECT_EQ(w.getColorDepth(), Desktop.bitsPerPixel);
        int width = 0, height = 0;
        w.getMaxTextureSize(&width, &height);
        EXPECT_GE(width, 1024);
        char name[8];
        w.getAdapterName(name, sizeof name);
        EXPECT_LT(std::strlen(name), sizeof name);
        EXPECT_FLOAT_EQ(w.getFrameTimeMs(), 1000.0f / 60.0f);
    }
    for (const char* line :
         {"OpenGL: creating 1366x854 game window (windowed mode)",
          "OpenGL: game window successfully created, actual size is 1366x854", "OpenGL: system supports version ",
          "OpenGL: display adapter is '", "OpenGL: display adapter supports ", "OpenGL: non-square textures are supported",
          "OpenGL: wait for vertical blank is ", "OpenGL: multitexturing is supported",
          "OpenGL: clamp to edge is supported", "OpenGL: render targets are supported", "OpenGL: VBOs are supported",
          "OpenGL: pixel shaders are ", "OpenGL: cleaned up"})
        EXPECT_TRUE(Log.Contains(line)) << line << "\n" << Log.Text();
    EXPECT_EQ(Log.Contains("OpenGL: driver seems to do software rendering"), software) << Log.Text();
    EXPECT_EQ(KWindow::currentWindow, nullptr);
}

TEST_F(KWindowGLTest, FullScreenWithoutSuchModeContinuesWindowed) {
    // A game a little wider than the desktop keeps its own size as the mode,
    // which the display does not have.
    KWindowGL w;
    w.setAspectCorrection(true);
    const int gameWidth = Desktop.width + 10;
    ASSERT_TRUE(w.openGameWindow(gameWidth, Desktop.height, -1, false, "Game", 0));
    EXPECT_TRUE(Log.Contains("OpenGL: failed to switch to fullscreen, continuing in windowed mode"));
    EXPECT_FALSE(w.fullScreen);
    EXPECT_FALSE(w.layout().mapped);
    EXPECT_EQ(w.getActualWidth(), gameWidth);
    EXPECT_EQ(w.layout().modeWidth, gameWidth);
}

TEST_F(KWindowGLTest, TooSmallTextureLimitFailsTheOpenAndCleansUp) {
    KWindowGL w;
    w.setMinimumRequirements(1 << 20, 0, 0);
    EXPECT_FALSE(w.openGameWindow(640, 480, -1, true, "Game", 0));
    EXPECT_TRUE(Log.Contains("OpenGL: minimum requirement of 1048576x1048576 textures not met, ERROR"));
    EXPECT_TRUE(Log.Contains("OpenGL: cleaned up"));
    EXPECT_FALSE(w.glWindow().Exists());
    // A failed open leaves the object closed and ready for another try.
    w.setMinimumRequirements(512, 0, 0);
    EXPECT_TRUE(w.openGameWindow(640, 480, -1, true, "Game", 0));
}

TEST_F(KWindowGLTest, FadeViewOffsetsAndClipRegionInThePresentedFrame) {
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(640, 480, -1, true, "Game", 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Fade 0 covers the frame with opaque black.
    ClearTo(1, 1, 1);
    w.setFadeLevel(0);
    w.flipBackBuffer(false);
    ExpectShown(w, 320, 240, kBlack);
    w.setFadeLevel(1);
    ClearTo(1, 1, 1);
    w.flipBackBuffer(false);
    ExpectShown(w, 320, 240, kWhite);

    // dx moves the drawing right, dy moves it up.
    ClearTo(0, 0, 0);
    w.setViewTransform(10, 20, 0, 1, false);
    KGLState::fillRect(100, 100, 110, 110, 1, 1, 1, 1);
    w.flipBackBuffer(false);
    ExpectShown(w, 115, 85, kWhite);
    ExpectShown(w, 105, 105, kBlack);

    // The world matrix's y axis points up from the top edge of the game.
    ClearTo(0, 0, 0);
    w.resetViewTransform();
    const float move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 50, -30, 0, 1};
    w.setWorldMatrix(move);
    KGLState::fillRect(0, 0, 10, 10, 1, 1, 1, 1);
    w.flipBackBuffer(false);
    ExpectShown(w, 55, 35, kWhite);
    ExpectShown(w, 5, 5, kBlack);

    // Only the clip region receives drawing.
    ClearTo(0, 0, 0);
    w.setClipRegion(true, 100, 50, 200, 150);
    KGLState::fillRect(0, 0, 640, 480, 1, 1, 1, 1);
    w.flipBackBuffer(false);
    ExpectShown(w, 100, 50, kWhite);
    ExpectShown(w, 199, 149, kWhite);
    ExpectShown(w, 99, 100, kBlack);
    ExpectShown(w, 150, 150, kBlack);
    ExpectShown(w, 200, 100, kBlack);
}

TEST_F(KWindowGLTest, FullScreenLetterboxToggleAndReturn) {
    if (!Widescreen()) GTEST_SKIP() << NotWidescreen();
    KWindowGL w;
    w.setAspectCorrection(true);
    ASSERT_TRUE(w.openGameWindow(1366, 854, -1, false, "Game", 0));
    ASSERT_TRUE(w.fullScreen) << Log.Text();
    EXPECT_TRUE(w.isAspectCorrected());
    const int offset = w.layout().offsetX;
    EXPECT_GT(offset, 0);
    EXPECT_EQ(w.getActualHeight(), Desktop.height);
    EXPECT_TRUE(Log.Contains("OpenGL: switched to fullscreen mode, " + std::to_string(Desktop.width) + "x" +
                             std::to_string(Desktop.height) + "x" + std::to_string(w.getColorDepth())));

    // Bars left and right of the game area, which keeps what was drawn.
    ClearTo(1, 1, 1);
    w.flipBackBuffer(false);
    ExpectShown(w, offset / 2, Desktop.height / 2, kBlack);
    ExpectShown(w, Desktop.width - 1 - offset / 2, Desktop.height / 2, kBlack);
    ExpectShown(w, Desktop.width / 2, Desktop.height / 2, kWhite);
    ExpectShown(w, offset, 0, kWhite);

    // The clip region lands on the scaled game area: (200, 427) to (683, 854).
    ClearTo(0, 0, 0);
    w.setClipRegion(true, 200, 427, 683, 854);
    KGLState::fillRect(0, 0, 1366, 854, 1, 1, 1, 1);
    w.flipBackBuffer(false);
    const int actual = w.getActualWidth(), left = offset + 200 * actual / 1366;
    ExpectShown(w, left + 2, Desktop.height - 2, kWhite);
    ExpectShown(w, offset + actual / 2 - 2, Desktop.height / 2 + 2, kWhite);
    ExpectShown(w, left - 3, Desktop.height * 3 / 4, kBlack);
    ExpectShown(w, left + 20, Desktop.height / 2 - 3, kBlack);
    ExpectShown(w, offset + actual / 2 + 3, Desktop.height * 3 / 4, kBlack);

    // The pointer is held in the game area on screen, read through the
    // scale and offset that draw it even while the game draws its own
    // cursor, and keeps its game position across a switch.
    KWindow::cursorHidden = true;
    PointerWindowSystem pointer(os::GetWindowSystem());
    os::SetWindowSystem(&pointer);
    w.flipBackBuffer(false);
    EXPECT_EQ(pointer.Clip.left, offset);
    EXPECT_EQ(pointer.Clip.right, offset + w.getActualWidth());
    EXPECT_EQ(pointer.Clip.bottom, Desktop.height);
    pointer.X = offset + w.getActualWidth() / 2;
    pointer.Y = Desktop.height / 2;
    EXPECT_NEAR(KWindowInput::getCursorX(), 683, 1);
    EXPECT_NEAR(KWindowInput::getCursorY(), 427, 1);
    KWindowInput::warpMouse(500, 400);
    EXPECT_EQ(pointer.X, offset + static_cast<int>(500 * w.layout().scaleX));
    // Warps truncate to whole screen pixels, so a game pixel may be lost.
    EXPECT_NEAR(KWindowInput::getCursorX(), 500, 1);
    EXPECT_NEAR(KWindowInput::getCursorY(), 400, 1);

    // leaveFullScreen goes windowed, and the next flip goes back.
    w.leaveFullScreen();
    EXPECT_FALSE(w.fullScreen);
    EXPECT_EQ(w.getActualWidth(), 1366);
    EXPECT_TRUE(Log.Contains("OpenGL: toggling to windowed mode"));
    EXPECT_NEAR(pointer.X, 500, 1);
    EXPECT_NEAR(pointer.Y, 400, 1);
    w.flipBackBuffer(false);
    EXPECT_TRUE(w.fullScreen);
    EXPECT_TRUE(Log.Contains("OpenGL: toggling display mode to fullscreen"));
    EXPECT_TRUE(Log.Contains("OpenGL: toggled to fullscreen mode, "));
    EXPECT_EQ(w.layout().offsetX, offset);
    EXPECT_NEAR(KWindowInput::getCursorX(), 500, 2);
    EXPECT_NEAR(KWindowInput::getCursorY(), 400, 2);
    EXPECT_TRUE(w.toggleFullScreen(true));  // already there
    os::SetWindowSystem(nullptr);
}

TEST_F(KWindowGLTest, ClipRegionEndedInsideARenderTargetLeavesItUnclipped) {
    if (!Widescreen()) GTEST_SKIP() << NotWidescreen();
    KWindowGL w;
    w.setAspectCorrection(true);
    ASSERT_TRUE(w.openGameWindow(1366, 854, -1, false, "Game", 0));
    ASSERT_GT(w.layout().offsetX, 8) << Log.Text();
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(64, 64, 1, true, false));
    target.beginRenderToTarget();
    w.setClipRegion(true, 0, 0, 8, 8);
    w.setClipRegion(false, 0, 0, 0, 0);
    KGLState::fillRect(0, 0, 64, 64, 1, 1, 1, 1);
    unsigned char corner[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    target.endRenderToTarget();
    EXPECT_EQ((Rgb{corner[0], corner[1], corner[2]}), kWhite);
}

TEST_F(KWindowGLTest, FlipsTimeFramesWithTheProgramClock) {
    testsupport::FakeClock clock(10000);
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    w.flipBackBuffer(false);
    EXPECT_FLOAT_EQ(w.getFrameTimeMs(), 1000.0f / 60.0f);
    clock.Advance(30);
    w.flipBackBuffer(false);
    EXPECT_FLOAT_EQ(w.getFrameTimeMs(), 15);  // (0 + 30) / 2
    clock.Advance(5000);
    w.flipBackBuffer(false);
    EXPECT_FLOAT_EQ(w.getFrameTimeMs(), (0 + 30 + 2000) / 3.0f);
    w.resetFrameTiming();
    w.flipBackBuffer(false);
    EXPECT_FLOAT_EQ(w.getFrameTimeMs(), 1000.0f / 60.0f);
}

TEST_F(KWindowGLTest, FlipsCountDownTheDelayedTouchRelease) {
    testsupport::FakeClock clock(10000);
    static int mouseUps;
    mouseUps = 0;
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    w.setEventCallback([](KWindowEvent* event) {
        if (event->type == KEVENT_MOUSE_UP) ++mouseUps;
        return true;
    });
    w.setTouchEmulation(true);
    w.flipBackBuffer(false);  // the first frame after a reset takes no time
    os::SendMessage(w.getHwnd(), os::WM_LBUTTONDOWN, 0, 0);
    os::SendMessage(w.getHwnd(), os::WM_LBUTTONUP, 0, 0);
    clock.Advance(19);
    w.flipBackBuffer(false);
    EXPECT_EQ(mouseUps, 0);
    clock.Advance(1);
    w.flipBackBuffer(false);
    EXPECT_EQ(mouseUps, 1);
    w.setTouchEmulation(false);
    KTouchEmulator::reset();
}

TEST_F(KWindowGLTest, CloseRequestEndsTheWaitBehindAnotherWindow) {
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    BackgroundWindowSystem behind(os::GetWindowSystem());
    os::SetWindowSystem(&behind);
    w.skipNextWait = false;
    w.flipBackBuffer(true);
    os::SetWindowSystem(nullptr);
    EXPECT_TRUE(w.getQuitFlag());
    EXPECT_EQ(behind.Questions, 3);
    os::ClearQuitMessage();
}

TEST_F(KWindowGLTest, StretchedFullScreenGetsEdgeStripsButNoBars) {
    KWindowGL w;
    w.setAspectCorrection(false);
    ASSERT_TRUE(w.openGameWindow(1366, 854, -1, false, "Game", 0));
    ASSERT_TRUE(w.fullScreen) << Log.Text();
    EXPECT_EQ(w.getActualWidth(), Desktop.width);
    EXPECT_EQ(w.layout().offsetX, 0);
    ClearTo(1, 1, 1);
    w.flipBackBuffer(false);
    const int right = Desktop.width - 1, bottom = Desktop.height - 1;
    ExpectShown(w, right, Desktop.height / 2, kBlack);
    ExpectShown(w, Desktop.width / 2, bottom, kBlack);
    ExpectShown(w, right - 2, Desktop.height / 2, kWhite);
    ExpectShown(w, 0, Desktop.height / 2, kWhite);
    ExpectShown(w, Desktop.width / 2, 0, kWhite);
}

TEST_F(KWindowGLTest, ReturnToFullScreenThatFailsStaysWindowed) {
    // Stretched, a game a little wider than the desktop goes full screen; with
    // aspect correction its mode would be its own size, which does not exist.
    KWindowGL w;
    w.setAspectCorrection(false);
    ASSERT_TRUE(w.openGameWindow(Desktop.width + 10, Desktop.height, -1, false, "Game", 0));
    ASSERT_TRUE(w.fullScreen) << Log.Text();
    w.leaveFullScreen();
    w.setAspectCorrection(true);
    w.flipBackBuffer(false);
    EXPECT_FALSE(w.fullScreen);
    EXPECT_TRUE(Log.Contains("OpenGL: failed to switch to fullscreen, continuing in windowed mode"));
    w.flipBackBuffer(false);  // no second attempt
    EXPECT_EQ(Log.Text().find("OpenGL: toggling display mode to fullscreen"),
              Log.Text().rfind("OpenGL: toggling display mode to fullscreen"));
}

TEST_F(KWindowGLTest, RenderTargetsRequiredButFailing) {
    KDuvo::setMakers(K_RENDERER_OPENGL, []() -> KGraphic* { return new FakeTargetGraphic; }, nullptr);
    FakeTargetGraphic::targetsWork = false;
    KWindowGL w;
    w.setMinimumRequirements(512, 0, KWindow::kRequireRenderTargets);
    EXPECT_FALSE(w.openGameWindow(640, 480, -1, true, "Game", 0));
    for (const char* line : {"OpenGL: render target test failed", "OpenGL: GL extensions: GL_",
                             "OpenGL: minimum requirement of render targets support not met, ERROR",
                             "OpenGL: cleaned up"})
        EXPECT_TRUE(Log.Contains(line)) << line;
    EXPECT_FALSE(w.glWindow().Exists());
    FakeTargetGraphic::targetsWork = true;
    EXPECT_TRUE(w.openGameWindow(640, 480, -1, true, "Game", 0));
}

TEST_F(KWindowGLTest, FlipClosesRenderTargetsLeftOpen) {
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    FakeTargetGraphic outer, inner;
    inner.leavesStack = false;  // must not hold the flip for ever
    outer.beginRenderToTarget();
    inner.beginRenderToTarget();
    const size_t before = Log.Lines().size();
    w.flipBackBuffer(false);
    EXPECT_EQ(KGLState::targetDepth(), 0);
    EXPECT_EQ(inner.ends, 1);
    EXPECT_EQ(outer.ends, 1);
    const std::vector<std::string> lines = Log.Lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_NE(lines[before].find("OpenGL: missing endRenderToTarget"), std::string::npos);
    EXPECT_NE(lines[before + 1].find("OpenGL: missing endRenderToTarget"), std::string::npos);
}

TEST_F(KWindowGLTest, DesktopQueries) {
    KWindowGL w;
    EXPECT_EQ(w.getDesktopWidth(), Desktop.width);
    EXPECT_TRUE(w.canFitWindow(640, 480));
    EXPECT_FALSE(w.canFitWindow(Desktop.width, Desktop.height));  // the frame does not fit
    static int calls;
    calls = 0;
    w.enumerateDisplayModes([](KDisplayMode* mode) {
        ++calls;
        return mode->bitsPerPixel > 14 && false;
    });
    EXPECT_EQ(calls, 1);  // stops when the callback answers false
}

TEST_F(KWindowGLTest, BackBufferSavedAsPngDecodesAgain) {
    testsupport::TempDir dir;
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    ClearTo(1, 0, 0);
    KGLState::fillRect(0, 0, 160, 240, 0, 0, 1, 1);  // left half blue
    const std::string file = (dir.Path() / "shot.png").string();
    ASSERT_TRUE(w.saveBackBuffer(file.c_str(), K_IMAGE_FORMAT_PNG, 32, 24));

    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KImage image;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, bytes.data(), static_cast<uint32_t>(bytes.size()), &image));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 24);
    EXPECT_EQ(image.pixels[12 * 32 + 4], 0xFFFF0000u);   // blue, opaque
    EXPECT_EQ(image.pixels[12 * 32 + 28], 0xFF0000FFu);  // red, opaque

    // Neither a format without an encoder nor an unwritable file is a success.
    EXPECT_FALSE(w.saveBackBuffer((dir.Path() / "shot.gif").c_str(), K_IMAGE_FORMAT_GIF, 0, 0));
    EXPECT_TRUE(Log.Contains("OpenGL: failed to encode image in format 4 for saveBackBuffer"));
    const std::string missing = (dir.Path() / "no" / "such" / "shot.png").string();
    EXPECT_FALSE(w.saveBackBuffer(missing.c_str(), K_IMAGE_FORMAT_PNG, 0, 0));
    EXPECT_TRUE(Log.Contains("OpenGL: failed to write '" + missing + "' for saveBackBuffer"));
}

TEST_F(KWindowGLTest, AccelerationTestWindowGivesTheContextBack) {
    KWindowGL w;
    ASSERT_TRUE(w.openGameWindow(320, 240, -1, true, "Game", 0));
    const size_t lines = Log.Lines().size();
    const bool software = SoftwareRenderer();
    EXPECT_EQ(w.isHardwareAccelerated(), !software);
    EXPECT_EQ(Log.Lines().size(), lines);     // the test window logs nothing
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), w.getHwnd());
    ClearTo(0, 1, 0);
    w.flipBackBuffer(false);
    ExpectShown(w, 10, 10, (Rgb{0, 255, 0}));
    EXPECT_EQ(w.isHardwareAccelerated(), !software);
}

}  // namespace
