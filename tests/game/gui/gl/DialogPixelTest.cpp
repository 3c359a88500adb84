// The exit dialog, the achievements page and the big loading screen's
// indicator drawn from the demo data on a real window, read back pixel by
// pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/game/gui/gl/GreyFrame.h"

namespace {

constexpr int kWidth = 1366, kHeight = 854;
constexpr uint32_t kGrey = 0x808080;
// The parchment inside the dialogs' frame and the loading bar's gold and
// groove, as the notes of tools/demo_pictures/dialogs.py and loading.py list them.
constexpr uint32_t kParchment = 0xF6E8C4, kBar = 0xE8B040, kGroove = 0x140E0A;
// The core of a trophy's plain and achieved icon, at (44, 20) of the icon.
constexpr uint32_t kPlainCore = 0xDEC696, kAchievedCore = 0xF0C660;

using pixeltest::Near;

class DialogPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        OProfile::New()->Options.Clear();
        OWindowManager::New()->CreateGameWindows();
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("game_common");
    }
    void TearDown() override {
        OSoundManager::Delete();
        OWindowManager::Delete();
        OProfile::Delete();
        testsupport::StopDemoEngine();
    }
    static std::vector<uint32_t> Frame() { return pixeltest::GreyFrame(kWidth, kHeight); }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixeltest::At(pixels, kWidth, x, y); }
    static OWidget* Window() { return OWindowManager::G()->GetPrimaryGameWindow(); }

    testsupport::LogCapture log;
};

TEST_F(DialogPixelTest, TheOpenExitDialogDarkensEverythingOutsideItAndShowsItsGround) {
    ODialogSmall dialog;
    dialog.Create(Window(), "dialog_exit", GAME_EVENT_EXIT_DIALOG_ANSWER, ODialogSmall::KIND_YES_NO);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 12; ++i) pixels = Frame();
    const uint32_t darkened = 0x131313;  // grey x 0.15
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{1300, 800}, std::pair{683, 200}})
        EXPECT_TRUE(Near(At(pixels, x, y), darkened, 3)) << x << "," << y << " " << std::hex << At(pixels, x, y);
    // Inside its frame, below the text and beside the buttons.
    EXPECT_TRUE(Near(At(pixels, 358, 458), kParchment, 3)) << std::hex << At(pixels, 358, 458);
}

TEST_F(DialogPixelTest, TheAchievementsPageShowsItsFirstIconAtTheTabsCorner) {
    OProfile::G()->TrophiesData.Create();
    OProfile::G()->TrophiesData.SetAchieved("never_boring");
    ODialogTrophy dialog;
    dialog.Create(Window());
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 12; ++i) pixels = Frame();
    // The tab at (106, 97), the icon at (6, 39) of its cell, the second
    // cell 392 to the right.
    const int x = 106 + 6 + 44, y = 97 + 39 + 20;
    EXPECT_TRUE(Near(At(pixels, x, y), kPlainCore, 3)) << std::hex << At(pixels, x, y);
    EXPECT_TRUE(Near(At(pixels, x + 392, y), kAchievedCore, 3)) << std::hex << At(pixels, x + 392, y);
    EXPECT_TRUE(Near(At(pixels, 683, 700), kParchment, 3)) << std::hex << At(pixels, 683, 700);
}

TEST_F(DialogPixelTest, TheIndicatorAtHalfShowsTheBarLeftOfItsMiddleOnly) {
    OLoadingScreenBig* screen = OLoadingScreenBig::New();
    screen->Create(Window());
    screen->Overlay.SetVisible(false);
    screen->Indicator.SetIndicatorPercent(50.0f);
    const std::vector<uint32_t> pixels = Frame();
    // The bar: 600 x 24 at (383, 780) of the window.
    EXPECT_TRUE(Near(At(pixels, 533, 792), kBar, 3)) << std::hex << At(pixels, 533, 792);
    EXPECT_TRUE(Near(At(pixels, 680, 792), kBar, 3)) << std::hex << At(pixels, 680, 792);
    EXPECT_TRUE(Near(At(pixels, 690, 792), kGroove, 3)) << std::hex << At(pixels, 690, 792);
    EXPECT_TRUE(Near(At(pixels, 833, 792), kGroove, 3)) << std::hex << At(pixels, 833, 792);
    OLoadingScreenBig::Delete();
    OProtoCatalog::Delete();
}

}  // namespace
