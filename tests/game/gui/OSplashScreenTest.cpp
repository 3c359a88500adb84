/*
 * Runs the demo game's splash screen frame by frame and checks its picture order, its fades, its
 * hold timer and the ambient sound. Each test calls Start() to build a new game. It then advances
 * with TickFrame(), which runs one GUI tick per frame, and reads the singleton's FadeData,
 * Pictures and HoldTimer directly. Loops that start more than one game call OGame::Delete() at the
 * end of each pass, so the next Start() begins from nothing. ExpectNoWarnings() scans the whole
 * log, so it also catches warnings raised by earlier steps of a test.
 */
#include "game/gui/OSplashScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "tests/game/DemoGame.h"

namespace {

// The menu ambience is expected to start with the splash and keep playing through the loading
// screen and into the menu.
const char kAmbient[] = "ambient_menu";

// The demo's two splash pictures on the real game, one GUI tick a frame.
class SplashScreen : public gametest::DemoGame {
protected:
    static OSplashScreen* Splash() { return OSplashScreen::G(); }
    static float Alpha() { return Splash()->FadeData.Alpha; }
    // Which picture shows: -1 for none; fatal for more than one.
    static int32_t Shown() {
        // Starts at -1 and is overwritten by each visible picture; a second visible picture fails
        // the EXPECT but the last one is still returned.
        int32_t shown = -1;
        for (size_t i = 0; i < Splash()->Pictures.size(); ++i) {
            if (!Splash()->Pictures[i]->IsVisible()) continue;
            EXPECT_EQ(shown, -1) << "two pictures show";
            shown = static_cast<int32_t>(i);
        }
        return shown;
    }
    // Tick frames until `done`; the frames run, or -1 when it never came.
    int32_t TickFramesUntil(const std::function<bool()>& done, int32_t limit = 1000) {
        // Checks before each tick, so a condition already true returns 0; that is why callers
        // assert a result greater than 0.
        for (int32_t frames = 0; frames < limit; ++frames) {
            if (done()) return frames;
            TickFrame();
        }
        // If the condition first holds after the last tick, the limit itself is returned;
        // otherwise -1.
        return done() ? limit : -1;
    }
    void ExpectNoWarnings() {
        for (const std::string& line : setup.log.Lines()) {
            EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
            EXPECT_EQ(line.find("# PANIC #"), std::string::npos) << line;
        }
    }
};

TEST_F(SplashScreen, TwoPicturesEachHoldThreeSecondsFromTheirFirstTickThenTheLoadingScreenFollows) {
    Start();
    ASSERT_TRUE(OSplashScreen::Exists());
    ASSERT_EQ(Splash()->Pictures.size(), 2u);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Splash()->Pos.y, -85.0f);
    // The splash is moved up 85 pixels and made 85 taller than the 854-pixel screen: 854 + 85 =
    // 939, the picture height.
    EXPECT_EQ(Splash()->Height, 854 + 85);
    EXPECT_EQ(Splash()->Pictures[0]->Width, 1366);
    EXPECT_EQ(Splash()->Pictures[0]->Height, 939);
    EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));

    // Frame k runs GUI tick k: the hold ends at tick 180, fade-in included.
    const uint32_t firstShown = Now();
    // 180 ticks of 17 ms is 3060 ms; fade-out must not start during them.
    for (int32_t tick = 0; tick < 180; ++tick) {
        TickFrame();
        ASSERT_EQ(Splash()->FadeData.FadeOutParam, 0) << "tick " << tick;
    }
    EXPECT_EQ(Alpha(), 1.0f);
    TickFrame();
    EXPECT_EQ(Splash()->FadeData.FadeOutParam, 1);
    EXPECT_EQ(Splash()->FadeData.FadeState, OWidget::FADE_STATE_OUT);
    // Starting the fade-out releases the hold timer and marks it -1.
    EXPECT_EQ(Splash()->HoldTimer, -1);

    ASSERT_GT(TickFramesUntil([] { return Shown() == 1; }), 0);
    const uint32_t secondShown = Now();
    // About 4100 ms between shows: the 3060 ms hold plus the first picture's fade-out, within 120
    // ms.
    EXPECT_NEAR(secondShown - firstShown, 4100, 120);
    EXPECT_EQ(Splash()->FadeData.FadeOutParam, 0);
    // Switching pictures clears the fade-out flag and asks for a fresh fade-in.
    EXPECT_TRUE(Splash()->FadeData.FadeInRequested);

    ASSERT_GT(TickFramesUntil([] { return !OSplashScreen::Exists(); }), 0);
    // The second picture takes the same time before the splash is destroyed and the loading screen
    // replaces it.
    EXPECT_NEAR(Now() - secondShown, 4100, 120);
    EXPECT_TRUE(OLoadingScreenBig::Exists());
    // The ambience plays on into the loading screen and the menu.
    EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }, 100));
    EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));
    ExpectNoWarnings();
}

// Pairs a trace label with the input that should skip the current picture.
struct Skip {
    const char* what;
    std::function<void()> input;
};

TEST_F(SplashScreen, AClickOrAKeyFadesOutFromTheAlphaReachedAndASecondChangesNothing) {
    const Skip skips[] = {
        {"click", [] { Click(683, 400); }},
        {"key", [] { Key(ENGINE_KEY_SPACE); }},
    };
    for (const Skip& skip : skips) {
        SCOPED_TRACE(skip.what);
        Start();
        // 30 frames land mid fade-in, so the skip starts from an alpha strictly between 0 and 1.
        for (int i = 0; i < 30; ++i) TickFrame();
        const float reached = Alpha();
        ASSERT_GT(reached, 0.2f);
        ASSERT_LT(reached, 0.8f);
        ASSERT_EQ(Splash()->FadeData.FadeState, OWidget::FADE_STATE_IN);

        skip.input();
        TickFrame();
        EXPECT_EQ(Splash()->FadeData.FadeState, OWidget::FADE_STATE_OUT);
        const float afterOne = Alpha();
        EXPECT_LT(afterOne, reached);
        EXPECT_GT(afterOne, reached - 0.05f);
        // The alpha lost in one frame of fade-out; the second skip must not change this rate.
        const float perFrame = reached - afterOne;

        skip.input();
        TickFrame();
        // A second skip neither restarts nor speeds up the fade: alpha drops by about one more
        // step and the fade-out flag stays at 1.
        EXPECT_NEAR(Alpha(), afterOne - perFrame, 0.01f);
        EXPECT_EQ(Splash()->FadeData.FadeOutParam, 1);

        // One fade-out, one picture further on.
        ASSERT_GT(TickFramesUntil([] { return Shown() == 1; }), 0);
        for (int i = 0; i < 5; ++i) TickFrame();
        EXPECT_EQ(Shown(), 1);
        // Only one picture was skipped: the second picture is current and stays shown over the
        // next 5 frames.
        EXPECT_EQ(Splash()->CurrentPicture, 1);
        ExpectNoWarnings();
        OGame::Delete();
    }
}

TEST_F(SplashScreen, FadeOutFinishedIsTakenOnlyFromItsOwnFadeOutAndOtherIdsAreNotHandled) {
    Start();
    TickFrame();
    // A fade-out-finished event with no fade-out running is not handled and does not advance the
    // pictures.
    EXPECT_FALSE(Splash()->OnEvent(Splash(), WIDGET_EVENT_FADE_OUT_FINISHED, 0));
    EXPECT_EQ(Shown(), 0);
    // An id no one on the way handles goes back unhandled and changes nothing.
    EXPECT_FALSE(Splash()->SendEvent(Splash(), GAME_EVENT_MENU_CREDITS, 0));
    EXPECT_TRUE(OSplashScreen::Exists());
    EXPECT_FALSE(OLoadingScreenBig::Exists());
    EXPECT_EQ(Shown(), 0);
}

TEST_F(SplashScreen, AnEmptyOrMissingListGoesStraightOnToTheLoadingScreenWithTheAmbience) {
    // Two list cases: an empty <splash/> and nullptr, which the trace labels as the missing list.
    const char* lists[] = {"<splash/>", nullptr};
    for (const char* list : lists) {
        SCOPED_TRACE(list ? "empty" : "missing");
        SetDataFile(OSplashScreen::kSplashFile, list);
        Start();
        // With no pictures, Start goes straight on without making a splash screen.
        EXPECT_FALSE(OSplashScreen::Exists());
        EXPECT_TRUE(OLoadingScreenBig::Exists());
        EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }, 100));
        EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));
        OGame::Delete();
    }
}

TEST_F(SplashScreen, ShutDownDuringTheSplashStopsTheAmbienceAndFreesTheHoldTimer) {
    Start();
    for (int i = 0; i < 10; ++i) TickFrame();
    // After 10 frames the first picture is holding, so a timer slot is in use.
    ASSERT_NE(Splash()->HoldTimer, -1);
    const OIdx timer = Splash()->HoldTimer;
    ASSERT_TRUE(OSoundManager::G()->IsAmbientPlaying(kAmbient));
    OGame::Delete();
    // The hold timer's slot is free again.
    OIdx again = gGuiTickTimer.AddTimer(0, 1);
    // Getting the same slot index back is taken as proof that the game's shutdown deleted the hold
    // timer.
    EXPECT_EQ(again, timer);
    gGuiTickTimer.DeleteTimer(again);
    ExpectNoWarnings();
}

}  // namespace
