// The Direct3D window's flip, recovery, mode changes and read-back over the
// recording null device, with the program clock and the pacing sleep faked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/d3d/Device9.h"
#include "_sdk/d3d/null/NullBackend.h"
#include "platform/d3d/KBatchD3D.h"
#include "platform/d3d/KBatchD3D9.h"
#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/input/KWindowInput.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::D3DCalls;
using testsupport::FakeClock;

// The back buffer reads as a pattern: red from x, green from y, blue 0x40,
// packed in the format asked for (the 16-bit top bit and the X byte set, so
// that the read-back must ignore them).
class PatternBackend : public d3d::NullBackend {
public:
    // The factory handed to d3d::SetBackendFactory, so that each device made by the fixture reads
    // its back buffer as the pattern.
    static std::unique_ptr<d3d::Backend> Make() { return std::make_unique<PatternBackend>(); }
    // The channel repeats every 32 pixels in steps of 8, with the low three bits zero. For example
    // x = 37 gives 5 << 3 = 40. Packing into 5 or 6 bits then loses nothing, so every format reads
    // back the same value.
    static uint32_t Red(int x) { return (x % 32) << 3; }
    static uint32_t Green(int y) { return (y % 32) << 3; }
    static constexpr uint32_t kBlue = 0x40;

    // Only texture 0, the back buffer, is filled and logged; other reads succeed untouched. Each
    // row starts at out.pitch, and the pattern is offset by left and top so that a sub-rectangle
    // holds the pixels of its own place.
    bool readPixels(uint32_t texture, uint32_t left, uint32_t top, const d3d::TextureImage& out) override {
        if (texture != 0) return true;
        Reads().push_back(std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(out.width) + "x" +
                          std::to_string(out.height));
        auto* bits = const_cast<uint8_t*>(out.bits);
        for (uint32_t y = 0; y < out.height; ++y) {
            uint8_t* row = bits + size_t(y) * out.pitch;
            for (uint32_t x = 0; x < out.width; ++x) Pack(out.format, Red(left + x), Green(top + y), kBlue, row, x);
        }
        return true;
    }
    // The back-buffer rectangles read: "left,top widthxheight".
    static std::vector<std::string>& Reads() {
        // A function-local static shared by every backend and test, so tests clear it before
        // reading it.
        static std::vector<std::string> reads;
        return reads;
    }

private:
    // Example for R5G6B5 with r = 40, g = 16, b = 0x40: 5 << 11 | 4 << 5 | 8 = 0x2888. Only
    // X8R8G8B8 writes four bytes, low byte first; R8G8B8 writes blue, green and red itself and
    // returns early.
    static void Pack(d3d::DWORD format, uint32_t r, uint32_t g, uint32_t b, uint8_t* row, uint32_t x) {
        uint32_t v = 0;
        switch (format) {
            case d3d::FMT_R5G6B5: v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; break;
            case d3d::FMT_X1R5G5B5: v = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3; break;
            case d3d::FMT_R8G8B8:
                row[x * 3] = uint8_t(b), row[x * 3 + 1] = uint8_t(g), row[x * 3 + 2] = uint8_t(r);
                return;
            default: v = 0x12000000u | r << 16 | g << 8 | b; break;
        }
        const int bytes = format == d3d::FMT_X8R8G8B8 ? 4 : 2;
        for (int i = 0; i < bytes; ++i) row[x * bytes + i] = uint8_t(v >> (8 * i));
    }
};

// Each test runs with the pattern backend and a sleep that only moves the fake clock. The
// destructor puts back the saved sleep and clears the backend factory.
class KWindowD3DFrameTest : public ::testing::Test {
protected:
    // Shared by all tests. FakeSleep advances FakeClock by the requested milliseconds, so pacing
    // costs no real time.
    static inline int Sleeps = 0;
    static void FakeSleep(uint32_t ms) {
        ++Sleeps;
        FakeClock::Advance(ms);
    }
    KWindowD3DFrameTest() {
        d3d::SetBackendFactory(PatternBackend::Make);
        KGLFrameTiming::sleep = FakeSleep;
    }
    ~KWindowD3DFrameTest() override {
        KGLFrameTiming::sleep = SavedSleep;
        d3d::SetBackendFactory(nullptr);
    }

    // The fault plan lives only through openGameWindow. Every window opens 1366 x 854 with aspect
    // correction, and the opening's own calls are cleared so that counts start afterwards.
    template <typename Window>
    void Open(Window& window, bool windowed, const d3d::FaultPlan& plan = d3d::FaultPlan{}) {
        testsupport::D3DFaults faults(plan);
        window.setAspectCorrection(true);
        ASSERT_TRUE(window.openGameWindow(1366, 854, 32, windowed, "frame test", 0));
        Calls.Clear();
    }
    size_t Count(const std::string& prefix) const { return Calls.Starting(prefix).size(); }
    // The index of the first call starting with `prefix` after `from`.
    size_t Find(const std::string& prefix, size_t from = 0) const {
        // rfind(prefix, 0) == 0 tests for a prefix. Returning the list's size when nothing is
        // found makes EXPECT_LT against that size a presence check, and a missing call sorts after
        // every found one.
        for (size_t i = from; i < Calls.Calls.size(); ++i)
            if (Calls.Calls[i].rfind(prefix, 0) == 0) return i;
        return Calls.Calls.size();
    }

    // The fake program clock starts at 10000 ms.
    FakeClock Clock{10000};
    // Members are initialised before the constructor body runs, so this keeps the real sleep
    // before the constructor installs FakeSleep.
    KGLFrameTiming::SleepFunction SavedSleep = KGLFrameTiming::sleep;
    testsupport::LogCapture Log;
    D3DCalls Calls;
};

TEST_F(KWindowD3DFrameTest, PacingCarriesTheRoundingSoSixtyFramesTakeOneSecond) {
    KWindowD3D9 window;
    Open(window, true);
    window.setMaxFrameRate(60);
    EXPECT_EQ(Count("Reset("), 0u) << "0 and 60 share the interval";
    // This first flip sets the starting point and is not among the measured periods.
    window.flipBackBuffer(false);
    std::vector<uint32_t> periods;
    for (int i = 0; i < 8; ++i) {
        const uint32_t before = FakeClock::Now();
        window.flipBackBuffer(false);
        periods.push_back(FakeClock::Now() - before);
    }
    // 1000 / 60 is 16.67 ms, so the carried remainder makes the intervals alternate between 16 and
    // 17 instead of always rounding one way.
    EXPECT_EQ(periods, (std::vector<uint32_t>{16, 17, 16, 17, 17, 16, 17, 17}));
    const uint32_t start = FakeClock::Now();
    for (int i = 0; i < 600; ++i) window.flipBackBuffer(false);
    EXPECT_NEAR((FakeClock::Now() - start) / 600.0, 1000.0 / 60, 0.01);
    EXPECT_NEAR(window.getFrameTimeMs(), 1000.0 / 60, 0.5);

    // A reset forgets the eight frames, not just the count.
    window.resetFrameTiming();
    window.flipBackBuffer(false);
    // After the reset a single flip already gives exactly 1000/60.
    EXPECT_FLOAT_EQ(window.getFrameTimeMs(), 1000.0f / 60.0f);
}

TEST_F(KWindowD3DFrameTest, LostDeviceIsResetAndItsObjectsRecreatedAtTheFlip) {
    KWindowD3D9 window;
    d3d::FaultPlan plan;
    plan.loseAtPresent = 3;  // after the two of the opening
    plan.lostCalls = 2;
    Open(window, true, plan);
    KBatchD3D9 batch;
    batch.allocateQuads(10);
    const std::vector<uint32_t> tokens = KPixelShaderD3D9::pack("MOV result.color, fragment.color;");
    std::unique_ptr<KPixelShaderD3D9> shader(KPixelShaderD3D9::create(tokens.data(), tokens.size()));
    ASSERT_NE(shader, nullptr);

    window.flipBackBuffer(false);  // this Present loses the device
    EXPECT_FALSE(window.isInScene());
    Calls.Clear();
    // While the device reports lost, the flip skips Present, BeginScene and Reset, and the batch
    // has not yet been told of a loss.
    window.flipBackBuffer(false);  // still DEVICELOST
    EXPECT_EQ(Count("Present("), 0u);
    EXPECT_EQ(Count("BeginScene("), 0u);
    EXPECT_EQ(Count("Reset("), 0u);
    EXPECT_TRUE(window.isDeviceLost());
    EXPECT_FALSE(batch.wasBufferLost());

    Calls.Clear();
    window.flipBackBuffer(false);  // DEVICENOTRESET: reset and recover
    EXPECT_TRUE(Log.Contains("D3D9: device lost, resetting"));
    const size_t reset = Find("Reset(");
    ASSERT_LT(reset, Calls.Calls.size());
    // Both the vertex buffer and the pixel shader must be created again after the Reset, not
    // before it.
    EXPECT_LT(reset, Find("CreateVertexBuffer("));
    EXPECT_LT(Find("CreateVertexBuffer("), Calls.Calls.size());
    EXPECT_LT(reset, Find("CreatePixelShader("));
    EXPECT_LT(Find("CreatePixelShader("), Calls.Calls.size());
    EXPECT_EQ(Count("Clear(1, 0xFF000000"), 2u) << "the flip clears opaque black twice";
    EXPECT_FALSE(window.isDeviceLost());
    EXPECT_TRUE(window.isInScene());
    EXPECT_NE(batch.vertexBuffer(), nullptr);
    EXPECT_TRUE(batch.wasBufferLost());
    // Reading the batch's lost flag clears it.
    EXPECT_FALSE(batch.wasBufferLost());
}

// A default-pool buffer nobody released makes the Reset fail: nothing is
// recreated and the flag stays until a later flip's Reset succeeds.
TEST_F(KWindowD3DFrameTest, FailedResetIsRetriedAtTheNextFlip) {
    KWindowD3D9 window;
    d3d::FaultPlan plan;
    plan.loseAtPresent = 3;
    plan.lostCalls = 0;
    Open(window, true, plan);
    KBatchD3D9 batch;
    batch.allocateQuads(4);
    d3d::VertexBuffer* leaked = nullptr;
    // A default-pool buffer made straight on the device, outside any object the window recreates.
    ASSERT_EQ(window.device()->CreateVertexBuffer(96, 0, d3d::FVF_COLORED, d3d::POOL_DEFAULT, &leaked, nullptr),
              d3d::OK);
    window.flipBackBuffer(false);
    Calls.Clear();
    window.flipBackBuffer(false);
    EXPECT_TRUE(Log.Contains("D3D9: Reset returned 0x8876086C for flipBackBuffer, ERROR"));
    EXPECT_EQ(Count("CreateVertexBuffer("), 0u);
    EXPECT_EQ(Count("Present("), 0u);
    EXPECT_TRUE(window.isDeviceLost());
    EXPECT_FALSE(window.isInScene());

    // Once it is released, the next flip's Reset succeeds and only the batch's vertex buffer is
    // created again.
    leaked->Release();
    Calls.Clear();
    window.flipBackBuffer(false);
    EXPECT_EQ(Count("Reset("), 1u);
    EXPECT_EQ(Count("CreateVertexBuffer("), 1u);
    EXPECT_FALSE(window.isDeviceLost());
    EXPECT_TRUE(window.isInScene());
}

TEST_F(KWindowD3DFrameTest, FrameRateSignChangesResetWithTheOtherInterval) {
    KWindowD3D9 window;
    Open(window, false);
    window.setMaxFrameRate(30);
    // 30 and 60 share the interval, so neither causes a reset.
    window.setMaxFrameRate(60);
    EXPECT_EQ(Count("Reset("), 0u);
    window.flipBackBuffer(false);
    EXPECT_EQ(Count("CreateQuery("), 1u) << "full screen waits for the GPU";

    Calls.Clear();
    window.setMaxFrameRate(-1);
    // Going to -1 changes the interval, which resets once at the 1920 x 1080 screen size and
    // clears twice.
    EXPECT_EQ(Calls.Starting("Reset("), (std::vector<std::string>{"Reset(1920x1080, 2147483648)"}));
    EXPECT_EQ(Count("Clear(1, 0x00000000"), 2u);
    EXPECT_TRUE(window.isInScene());
    window.flipBackBuffer(false);
    EXPECT_EQ(Count("CreateQuery("), 0u) << "no GPU wait without vertical sync";
    EXPECT_EQ(Count("Present("), 3u);
}

TEST_F(KWindowD3DFrameTest, LeavingFullScreenLastsUntilTheNextFlip) {
    KWindowD3D9 window;
    Open(window, true);
    EXPECT_TRUE(window.toggleFullScreen(false));
    // The window is already windowed, so leaving full screen costs no reset.
    window.leaveFullScreen();
    EXPECT_EQ(Count("Reset("), 0u) << "windowed already";

    KWindowD3D9 full;
    // The first window is cleaned up before the second one opens.
    window.cleanup();
    Open(full, false);
    EXPECT_TRUE(full.toggleFullScreen(true));
    EXPECT_EQ(Count("Reset("), 0u);
    full.leaveFullScreen();
    // The windowed state and the 1366 width apply at once. The next flip resets twice, windowed
    // and then 1920 x 1080, and returns to full screen.
    EXPECT_FALSE(full.fullScreen);
    EXPECT_EQ(full.getActualWidth(), 1366);
    EXPECT_TRUE(Log.Contains("D3D9: toggling display mode to windowed, depth 32"));
    full.flipBackBuffer(false);
    EXPECT_TRUE(full.fullScreen);
    EXPECT_EQ(Calls.Starting("Reset("),
              (std::vector<std::string>{"Reset(1366x854, 1)", "Reset(1920x1080, 1)"}));
    // Worked example: 1366 x 854 scaled to a height of 1080 is 1727 wide, so the bars are (1920 -
    // 1727) / 2, which is 96.
    EXPECT_EQ(full.layout().offsetX, 96);
    EXPECT_TRUE(Log.Contains("D3D9: toggled to fullscreen mode, 1920x1080"));
    EXPECT_TRUE(full.isInScene());
}

// The game hides the system cursor to draw its own: the pointer is still
// held in the game area on screen and read through the scale and offset
// that draw it.
TEST_F(KWindowD3DFrameTest, FullScreenMapsThePointerThroughTheLetterboxUnderTheGamesOwnCursor) {
    testsupport::FakeWindowSystem pointer;
    // The static hidden flag is set only around the opening and the first flip, then cleared so it
    // does not carry into other tests.
    KWindow::cursorHidden = true;
    KWindowD3D9 window;
    Open(window, false);
    window.flipBackBuffer(false);
    KWindow::cursorHidden = false;
    EXPECT_TRUE(pointer.clipped);
    EXPECT_EQ(pointer.clip.left, 96);
    EXPECT_EQ(pointer.clip.right, 96 + 1727);
    EXPECT_EQ(pointer.clip.bottom, 1080);
    pointer.cursorX = 96 + 1727 / 2;
    pointer.cursorY = 540;
    // At screen x 96 + 863, the point is 863 / 1727 of the game width, about 683 of 1366. y 540 of
    // 1080 maps to 427 of 854.
    EXPECT_NEAR(KWindowInput::getCursorX(), 683, 1);
    EXPECT_NEAR(KWindowInput::getCursorY(), 427, 1);
}

TEST_F(KWindowD3DFrameTest, ToggleGivesUpOnADeviceThatStaysLost) {
    KWindowD3D9 window;
    d3d::FaultPlan plan;
    plan.loseAtPresent = 3;
    // Lost calls stay far above what the wait can use, so the device never comes back during the
    // toggle.
    plan.lostCalls = 1000000;
    Open(window, true, plan);
    window.flipBackBuffer(false);
    const uint32_t start = FakeClock::Now();
    EXPECT_FALSE(window.toggleFullScreen(true));
    // The wait measured on the fake clock reaches the limit and overshoots it by less than 10 ms.
    EXPECT_GE(FakeClock::Now() - start, KWindowD3D9::kToggleWaitLimitMs);
    EXPECT_LT(FakeClock::Now() - start, KWindowD3D9::kToggleWaitLimitMs + 10);
    EXPECT_TRUE(Log.Contains("D3D9: waiting for device in toggleFullScreen, TestCooperativeLevel returned 0x88760868"));
    EXPECT_TRUE(Log.Contains("D3D9: gave up waiting for the device in toggleFullScreen, ERROR"));
    EXPECT_TRUE(window.isDeviceLost());
    EXPECT_FALSE(window.fullScreen);
    // A toggle that gives up leaves the window and the back-buffer width as they were.
    EXPECT_EQ(KWindowD3D9::presentParameters.backBufferWidth, 1366u);
}

// Each back-buffer format reads back as the same opaque picture of the game
// area; the bars at the left and right are not part of it.
TEST_F(KWindowD3DFrameTest, BackBufferReadsBackInEveryFormatWithoutTheBars) {
    const d3d::DWORD formats[] = {d3d::FMT_R5G6B5, d3d::FMT_X1R5G5B5, d3d::FMT_X8R8G8B8, d3d::FMT_R8G8B8};
    KWindowD3D9 window;
    Open(window, false);
    const int ox = window.layout().offsetX, aw = window.getActualWidth(), ah = window.getActualHeight();
    ASSERT_EQ(ox, 96);
    for (d3d::DWORD format : formats) {
        SCOPED_TRACE(format);
        KWindowD3D9::presentParameters.backBufferFormat = format;
        // The format is set on the shared present parameters first, so that the reset caused by
        // the sign change uses it.
        window.setMaxFrameRate(-1);  // resets with that format
        window.setMaxFrameRate(0);
        KImage image;
        ASSERT_TRUE(window.getBackBufferAsImage(aw, ah, &image));
        ASSERT_EQ(image.width, aw);
        ASSERT_EQ(image.height, ah);
        EXPECT_FALSE(image.alpha);
        // Corners and inner points are sampled. Red comes from ox + x because the left bar is
        // skipped. Alpha must be 0xFF, whatever the X byte or the 16-bit top bit held.
        for (int y : {0, 7, ah - 1})
            for (int x : {0, 5, aw - 1})
                ASSERT_EQ(image.pixels[size_t(y) * aw + x],
                          PatternBackend::Red(ox + x) | PatternBackend::Green(y) << 8 | PatternBackend::kBlue << 16 |
                              0xFF000000u)
                    << x << ", " << y;
    }
}

TEST_F(KWindowD3DFrameTest, SavedBackBufferHasTheGameSizeAndAnUnwritablePathFails) {
    KWindowD3D9 window;
    Open(window, false);
    testsupport::TempDir dir;
    const std::string file = dir / "shot.bmp";
    ASSERT_TRUE(window.saveBackBuffer(file.c_str(), K_IMAGE_FORMAT_BMP, 0, 0));
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(26);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    // In a BMP the width sits at byte 18 and the height at byte 22, low byte first. The file has
    // the 1366 x 854 game size, not the 1920 x 1080 screen.
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 1366);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 854);
    const std::string unwritable = dir / "missing/shot.bmp";
    EXPECT_FALSE(window.saveBackBuffer(unwritable.c_str(), K_IMAGE_FORMAT_BMP, 0, 0));
}

// Direct3D 8 recovers the same way and reads its back buffer by locking it.
TEST_F(KWindowD3DFrameTest, Direct3D8RecoversAndReadsTheBackBufferDirectly) {
    KWindowD3D window;
    d3d::FaultPlan plan;
    plan.loseAtPresent = 3;
    plan.lostCalls = 1;
    Open(window, true, plan);
    KBatchD3D batch;
    batch.allocateQuads(2);
    for (int i = 0; i < 3; ++i) window.flipBackBuffer(false);
    EXPECT_TRUE(Log.Contains("D3D8: device lost, resetting"));
    EXPECT_TRUE(batch.wasBufferLost());
    EXPECT_NE(batch.vertexBuffer(), nullptr);
    EXPECT_TRUE(window.isInScene());
    Calls.Clear();
    KImage image;
    ASSERT_TRUE(window.getBackBufferAsImage(1366, 854, &image));
    EXPECT_EQ(Count("GetRenderTargetData("), 0u);
    // Windowed, there is no bar, so pixel (2, 3) is at index 3 x 1366 + 2 and holds the pattern of
    // its own place.
    EXPECT_EQ(image.pixels[3 * 1366 + 2], PatternBackend::Red(2) | PatternBackend::Green(3) << 8 |
                                              PatternBackend::kBlue << 16 | 0xFF000000u);
}

// Direct3D 8 waits for the GPU in full screen by locking a corner of the
// back buffer: only that corner is read back, and a locked rectangle holds
// the pixels of its own place.
TEST_F(KWindowD3DFrameTest, Direct3D8FullScreenWaitReadsOnlyACornerOfTheBackBuffer) {
    KWindowD3D window;
    Open(window, false);
    PatternBackend::Reads().clear();
    window.flipBackBuffer(false);
    // The full-screen flip reads back only a 32 x 32 corner at the origin.
    EXPECT_EQ(PatternBackend::Reads(), std::vector<std::string>{"0,0 32x32"});

    d3d::Surface* back = nullptr;
    ASSERT_EQ(window.device()->GetBackBuffer(0, d3d::BACKBUFFER_TYPE_MONO, &back), d3d::OK);
    const d3d::Rect rect{100, 50, 140, 60};
    d3d::LockedRect locked;
    ASSERT_EQ(back->LockRect(&locked, &rect, d3d::LOCK_READONLY), d3d::OK);
    EXPECT_EQ(PatternBackend::Reads().back(), "100,50 40x10");
    uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(locked.bits) + 3 * locked.pitch + 5 * 4, 4);
    // Row 3 and column 5 of the rectangle locked at (100, 50) hold the pattern of (105, 53), read
    // as an X8R8G8B8 word with red in bits 16 to 23.
    EXPECT_EQ(pixel & 0xFFFFFF, PatternBackend::Red(105) << 16 | PatternBackend::Green(53) << 8 | PatternBackend::kBlue);
    EXPECT_EQ(back->UnlockRect(), d3d::OK);
    EXPECT_NE(back->UnlockRect(), d3d::OK) << "not locked any more";
    back->Release();
}

// Direct3D 8 gives up its full-screen device when the window goes to the
// background; our device reports no loss then, so the flip that finds it
// usable again restores what was released.
TEST_F(KWindowD3DFrameTest, Direct3D8ReleasesItsDeviceInTheBackgroundAndRestoresItInFront) {
    testsupport::FakeWindowSystem system;
    KWindowD3D window;
    Open(window, false);
    KBatchD3D batch;
    batch.allocateQuads(2);
    window.flipBackBuffer(false);
    EXPECT_TRUE(system.clipped);
    EXPECT_EQ(system.clip.left, 96);
    EXPECT_EQ(system.clip.right, 96 + window.getActualWidth());

    system.foreground = false;
    Calls.Clear();
    window.flipBackBuffer(false);
    // In the background the flip resets once, marks the device lost and releases the batch's
    // vertex buffer.
    EXPECT_EQ(Count("Reset("), 1u);
    EXPECT_TRUE(window.isDeviceLost());
    EXPECT_FALSE(window.isInScene());
    EXPECT_EQ(batch.vertexBuffer(), nullptr);

    system.foreground = true;
    Calls.Clear();
    window.flipBackBuffer(false);
    EXPECT_FALSE(window.isDeviceLost());
    EXPECT_TRUE(window.isInScene());
    EXPECT_NE(batch.vertexBuffer(), nullptr);
    EXPECT_EQ(Count("Present("), 3u) << "two clears of the restore and the frame";
}

// The window waits for the display only when the driver took the interval.
TEST_F(KWindowD3DFrameTest, VerticalSyncIsWhatTheDriverTook) {
    struct SyncingBackend : d3d::NullBackend {
        // A backend that reports vertical sync as taken, unlike the default null backend.
        bool verticalSync() const override { return true; }
    };
    KWindowD3D9 refused;
    Open(refused, true);
    EXPECT_FALSE(refused.hasVerticalSync());
    refused.cleanup();
    // Only the second window gets the syncing backend; the fixture's destructor clears the factory
    // afterwards.
    d3d::SetBackendFactory([]() -> std::unique_ptr<d3d::Backend> { return std::make_unique<SyncingBackend>(); });
    KWindowD3D9 taken;
    Open(taken, true);
    EXPECT_TRUE(taken.hasVerticalSync());
}

}  // namespace
