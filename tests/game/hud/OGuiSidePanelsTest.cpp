// The HUD's frame and side panels: the slide, the map and menu buttons, and
// the right panel by game mode with the hint's recharge.
#include <gtest/gtest.h>

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/play/ability/OAbility.h"
#include "engine/core/OTickTimer.h"
#include "game/play/OHintManager.h"
#include "game/world/OGameLogic.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using hudtest::HudTest;
using M = OGameManager::GAME_MODE;

// Every panel moves 5 pixels a tick between its bottom edges 1044 and 854;
// the last step covers what is left.
TEST_F(HudTest, PanelsSlideInAndOutFiveAPixelsTick) {
    OWidget* all[] = {&panels->GuiLeft, &panels->GuiCenter, &panels->GuiRight};
    for (OWidget* panel : all) panel->SetPos(panel->GetPos().x, 1044.0f);
    Step(37);
    for (OWidget* panel : all) EXPECT_EQ(Bottom(*panel), 859.0f);
    Step();
    for (OWidget* panel : all) EXPECT_EQ(Bottom(*panel), 854.0f);
    panels->GuiLeft.SetPos(0.0f, 857.0f);
    Step();
    EXPECT_EQ(Bottom(panels->GuiLeft), 854.0f);

    for (int32_t mode = 1; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        SetMode(mode);
        for (OWidget* panel : all) panel->SetPos(panel->GetPos().x, 900.0f);
        Step();
        const float expected = mode == M::GAME_MODE_MONOLOGUE || mode == M::GAME_MODE_CUTSCENE ? 905.0f : 895.0f;
        for (OWidget* panel : all) EXPECT_EQ(Bottom(*panel), expected);
    }
    Step(38);
    for (OWidget* panel : all) EXPECT_EQ(Bottom(*panel), 1044.0f);
}

TEST_F(HudTest, TheMapButtonOpensTheMapOnItsPressAndRestsASecondAfterItCloses) {
    OGuiLeft& left = panels->GuiLeft;
    EXPECT_FALSE(left.OnEvent(&left.MapButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_EQ(game->DialogMap, nullptr);
    EXPECT_TRUE(left.OnEvent(&left.MapButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_TRUE(left.MapButton.IsChecked());
    EXPECT_EQ(Plays("open_map"), 1);
    EXPECT_NE(game->DialogMap, nullptr);

    Raise(GAME_EVENT_MAP_CLOSED);
    OVariables::G()->MapHighlightEndRequest = true;
    Step();
    EXPECT_FALSE(OVariables::G()->MapHighlightEndRequest);
    EXPECT_FALSE(left.MapButton.IsChecked());
    for (int tick = 1; tick < OGuiLeft::kMapRestTicks; ++tick) {
        EXPECT_FALSE(left.MapButton.IsEnabled()) << tick;
        Step();
    }
    EXPECT_FALSE(left.MapButton.IsEnabled());
    Step();
    EXPECT_TRUE(left.MapButton.IsEnabled());
}

TEST_F(HudTest, TheMenuButtonOpensTheMenuOnItsReleaseOnly) {
    OGuiLeft& left = panels->GuiLeft;
    EXPECT_FALSE(left.OnEvent(&left.MenuButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_EQ(game->DialogIngameMenu, nullptr);
    EXPECT_TRUE(left.OnEvent(&left.MenuButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(game->DialogIngameMenu, nullptr);
}

// Monologues and cut-scenes leave the right panel as the mode before them
// left it; a mode it does not know is warned about.
TEST_F(HudTest, TheRightPanelShowsTheHintOrTheHelpByMode) {
    OGuiRight& right = panels->GuiRight;
    const auto hints = [&] {
        return right.HintButton.IsVisible() && right.HintActiveLight.IsVisible() == (OHintManager::G()->RechargePercent >= 100.0f) &&
               right.HintNeedle.IsVisible() && !right.HelpButton.IsVisible();
    };
    const auto help = [&] {
        return !right.HintButton.IsVisible() && !right.HintActiveLight.IsVisible() && !right.HintNeedle.IsVisible() &&
               right.HelpButton.IsVisible();
    };
    EXPECT_TRUE(hints());
    for (int32_t mode : {5, 6, 5, 7, 5}) {
        SetMode(mode);
        Step();
        EXPECT_TRUE(help()) << mode;
        EXPECT_TRUE(right.StrategyGuideButton.IsVisible());
    }
    for (int32_t mode : {2, 6, 3, 4, 1}) {
        SetMode(mode);
        Step();
        EXPECT_TRUE(hints()) << mode;
    }
    SetMode(9);
    Step();
    EXPECT_TRUE(setup.log.Contains("Unhandled OGameManager::GameMode"));
    EXPECT_EQ(right.LastGameMode, 9);
    EXPECT_TRUE(hints());
}

// The light comes on with its chime and both effects on the tick the
// recharge reaches 100, and again only after it dropped.
TEST_F(HudTest, TheHintLightComesOnOnceEachTimeTheHintIsReady) {
    OGuiRight& right = panels->GuiRight;
    OHintManager::G()->RechargePercent = 99.0f;
    Step();
    EXPECT_FALSE(right.HintActiveLight.IsVisible());
    int chimes = 0;
    for (float percent : {100.0f, 100.0f, 50.0f, 100.0f}) {
        OHintManager::G()->RechargePercent = percent;
        setup.sound.calls.clear();
        Step();
        chimes += Plays("hint_reloaded");
        EXPECT_EQ(right.HintActiveLight.IsVisible(), percent >= 100.0f);
    }
    EXPECT_EQ(chimes, 2);
    EXPECT_TRUE(right.HintActiveLightStartLeft.Effect && right.HintActiveLightStartRight.Effect);
}

TEST_F(HudTest, TheHintButtonAsksForTheHintOfTheScene) {
    OGuiRight& right = panels->GuiRight;
    // With the hint spent every ask is answered by the not-ready notice: the
    // notice shows which presses reached the hint manager.
    OHintManager::G()->RechargeTimerIdx = OGameManager::G()->GetLogic()->GetTickTimer()->AddTimer(0, 100000);
    const auto asked = [&] {
        auto& messages = OGameManager::G()->MessageQueue.Messages;
        const bool notReady = !messages.empty() && messages.back().MainMessage == "message_hint_button_pressed_but_not_ready";
        messages.clear();
        return notReady;
    };
    for (int32_t mode : {1, 3, 4}) {
        SetMode(mode);
        asked();
        EXPECT_TRUE(right.OnEvent(&right.HintButton, WIDGET_EVENT_BUTTON_UP, 0));
        EXPECT_TRUE(asked()) << mode;
    }
    // A list scene without a list: no name to give a hint on, nothing asked
    // (the list entries' own hints are the centre panel's).
    SetMode(2);
    asked();
    EXPECT_TRUE(right.OnEvent(&right.HintButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_FALSE(asked());
    // Nothing in a mini-game; the release lowers the ability's music sheet first.
    SetMode(5);
    RaiseMusicSheet();
    EXPECT_TRUE(right.OnEvent(&right.HintButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_FALSE(OAbility::G()->MusicSheetShown);
    EXPECT_FALSE(right.OnEvent(&right.HintButton, WIDGET_EVENT_BUTTON_DOWN, 0));
}

TEST_F(HudTest, TheGuideButtonOpensTheStrategyGuide) {
    OGuiRight& right = panels->GuiRight;
    EXPECT_TRUE(right.OnEvent(&right.StrategyGuideButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(game->DialogStrategyGuide, nullptr);
}

// The frame reaches 85 pixels above the window, draws nothing and takes no
// input; the borders are never mouse targets.
TEST_F(HudTest, TheFrameAndTheBordersNeverTakeTheMouse) {
    OCutsceneFrame& frame = panels->CutsceneFrame;
    EXPECT_EQ(frame.GetPos(), OVector2(0.0f, -85.0f));
    EXPECT_EQ(frame.GetHeight(), game->GetActiveView()->GetHeight() + 85);
    EXPECT_FALSE(frame.IsEnabled());
    EXPECT_NE(frame.GuiData, nullptr);
    EXPECT_FALSE(panels->ScreenBorderWideP1.IsEnabled());
    EXPECT_FALSE(panels->ScreenBorderWideP2.IsEnabled());
}

}  // namespace
