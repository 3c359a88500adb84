// The default cursor drawn by the primary game window on a real window, read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OProfile.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/game/gui/gl/GreyFrame.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr uint32_t kGrey = 0x808080;
// Of the default cursor's picture: its outline at (1, 5) and its fill at
// (3, 10), as the notes of tools/demo_pictures/cursors.py list them.
constexpr uint32_t kOutline = 0x2E1E14, kFill = 0xE9E0C8;

bool Near(uint32_t pixel, uint32_t expected) { return pixeltest::Near(pixel, expected, 2); }

class CursorPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        OProfile::New()->Options.Clear();
        OWindowManager::New()->CreateGameWindows();
    }
    void TearDown() override {
        OWindowManager::Delete();
        OProfile::Delete();
        testsupport::StopDemoEngine();
    }
    static std::vector<uint32_t> Frame() { return pixeltest::GreyFrame(kWidth, kHeight); }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixeltest::At(pixels, kWidth, x, y); }

    testsupport::LogCapture log;
};

TEST_F(CursorPixelTest, TheDefaultCursorHangsFromItsHotSpotAtTheMouse) {
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    mice->SetVisible(mice->GetDefaultMouse(), true);
    sEngineEvent move;
    move.Type = ENGINE_EVENT_MOUSE_MOVE;
    move.X = 400;
    move.Y = 300;
    gEngine->GetMainMessageWindow()->ProcessEvent(move);

    // The hot spot (1, 1) of the picture lies on the mouse: its top-left
    // pixel is at (399, 299).
    const std::vector<uint32_t> pixels = Frame();
    EXPECT_TRUE(Near(At(pixels, 400, 304), kOutline)) << std::hex << At(pixels, 400, 304);
    EXPECT_TRUE(Near(At(pixels, 402, 309), kFill)) << std::hex << At(pixels, 402, 309);
    EXPECT_TRUE(Near(At(pixels, 399, 304), kGrey)) << std::hex << At(pixels, 399, 304);
    EXPECT_TRUE(Near(At(pixels, 424, 302), kGrey)) << std::hex << At(pixels, 424, 302);

    // The brightness overlay lies over the cursor too.
    OProfile::G()->Options.ExtraBrightness = true;
    const std::vector<uint32_t> bright = Frame();
    EXPECT_FALSE(Near(At(bright, 400, 304), kOutline)) << std::hex << At(bright, 400, 304);
    EXPECT_GT(testsupport::Red(At(bright, 400, 304)), testsupport::Red(kOutline));
    EXPECT_GT(testsupport::Red(At(bright, 424, 302)), testsupport::Red(kGrey));
}

}  // namespace
