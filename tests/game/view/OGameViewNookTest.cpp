/*
 * Checks how the nook close-up opens, fades and closes: presses on it, script close requests with
 * a delay, a script reopening it mid-close, its fade-in alpha, a close made in the logic, and its
 * close button. The fixture takes the active view's nook widget and reads the event log once, so
 * each test's later reads hold only what it caused. Open shows the nook "n". Frames drives the
 * fake clock and the message window so that fades finish. The tests then count script events in
 * the log with Count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/widget/OMessageWindow.h"
#include "game/play/items/OInventory.h"
#include "game/play/OVariables.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"
#include "engine/widget/WidgetEvent.h"
#include "game/play/ability/OAbility.h"
#include "_sdk/luakit/State.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/entity/ObjectPlayFixture.h"

#include <lua.hpp>

namespace {

// The search resumes one character after each hit, so overlapping hits count: "aaa" holds "aa"
// twice. The patterns end with a space so that a name such as "_n" cannot also match a longer one.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The close-up view over the nook "n" of the location "a".
class NookView : public testsupport::ObjectPlayFixture {
protected:
    NookView() {
        nook = game->GetActiveView()->GameViewNook;
        Events();
    }
    // An ASSERT failure here ends only this helper and not the calling test.
    void Open() {
        game->SetActiveNook("n");
        ASSERT_TRUE(nook->IsVisible());
        Events();
    }
    // Frames until the close-up's fade-out has been reported.
    void Frames(int count = 5) {
        // Each frame moves the clock and the window update on by 10 ms, so the default of 5 frames
        // covers 50 ms.
        for (int i = 0; i < count; ++i) {
            now += 10;
            SetNow(now);
            GameWindow(0)->GetMessageWindow()->Update(10.0f);
        }
    }
    // "reopen()" in the map script opens the nook "n" again.
    void ScriptReopens(const char* chunk) {
        lua_State* L = OScriptSystem::G()->GetLuaState()->raw();
        // lua_register needs a plain C function, so the lambda captures nothing and reaches the
        // game through OGameManager::G() instead of the fixture.
        lua_register(L, "reopen", [](lua_State*) -> int {
            OGameManager::G()->SetActiveNook("n");
            return 0;
        });
        // When the chunk fails, the Lua error message on top of the stack is printed with the
        // failure.
        ASSERT_EQ(luaL_dostring(L, chunk), 0) << lua_tostring(L, -1);
    }
    std::string ActiveNook() { return game->GetLogic()->GetActiveNookID(); }

    OGameViewNook* nook = nullptr;
};

TEST_F(NookView, APressBesideTheSquareOrOnTheCloseButtonWithAnItemHeldCloses) {
    // The centre of the close button, taking the rect as left, top, right, bottom.
    const float closeX = (nook->CloseButtonRect[0] + nook->CloseButtonRect[2]) / 2.0f;
    const float closeY = (nook->CloseButtonRect[1] + nook->CloseButtonRect[3]) / 2.0f;
    struct sCase {
        bool held;
        float x, y;
        bool closingEnabled;
        bool closes;
    } const cases[] = {
        {false, 100, 100, true, true},       {false, 600, 300, true, false},
        {false, 100, 100, false, false},     {true, 100, 100, true, false},
        {true, closeX, closeY, true, true},  {true, closeX, closeY, false, false},
        {false, closeX, closeY, true, true},  // outside the square: a click beside it
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.x << "," << c.y << " " << c.closingEnabled);
        Open();
        OInventory::G()->MouseItem->Name = c.held ? "key" : "";
        OVariables::G()->ScriptVariables.NookClosingEnabled = c.closingEnabled;
        // Opening the nook sets a pick-up point (see the main view tests), so it is cleared here
        // before the press.
        game->RelocateStartPos = OVector2();
        nook->OnMouseDown(0, c.x, c.y);
        EXPECT_EQ(nook->TranzitionOutStarted, c.closes);
        Frames();
        EXPECT_EQ(ActiveNook(), c.closes ? "" : "n");
        EXPECT_EQ(nook->IsVisible(), !c.closes);
        const std::string events = Events();
        EXPECT_EQ(Count(events, "OnNookStartedToFadeOut_n "), c.closes ? 1 : 0) << events;
        EXPECT_EQ(Count(events, "OnNookFadedOut_n "), c.closes ? 1 : 0) << events;
    }
    OInventory::G()->MouseItem->Name.clear();
    OVariables::G()->ScriptVariables.NookClosingEnabled = true;
}

TEST_F(NookView, TheScriptsCloseTheActiveNookAfterItsDelay) {
    OVariables::sScriptVariables& vars = OVariables::G()->ScriptVariables;
    Open();
    // Another nook's request only cancels what is pending.
    vars.CloseNookRequest = true;
    vars.CloseNookWorldID = "n";
    vars.CloseNookDelay = 0.5f;
    nook->Tick(1, 60);
    // A request for this nook's own ID starts the delay timer.
    EXPECT_GE(nook->CloseTimer, 0);
    vars.CloseNookRequest = true;
    vars.CloseNookWorldID = "other";
    nook->Tick(2, 60);
    EXPECT_EQ(nook->CloseTimer, -1);
    EXPECT_FALSE(vars.CloseNookRequest);

    vars.CloseNookRequest = true;
    vars.CloseNookWorldID = "n";
    nook->Tick(3, 60);
    // A delay of 0.5 s at 60 ticks per second is 30 GUI ticks. The timer started on the tick
    // before the loop, so the 29 loop ticks leave it one short.
    for (int tick = 0; tick < 29; ++tick) {
        gGuiTickTimer.TickAll();
        nook->Tick(4, 60);
    }
    EXPECT_FALSE(nook->TranzitionOutStarted) << "29 of 30 ticks";
    gGuiTickTimer.TickAll();
    nook->Tick(5, 60);
    EXPECT_TRUE(nook->TranzitionOutStarted);
    EXPECT_EQ(nook->CloseTimer, -1);
    Frames();
    EXPECT_EQ(ActiveNook(), "");

    Open();
    vars.CloseNookRequest = true;
    // CloseNookWorldID still holds "n" from above, and a zero delay closes on the same tick.
    vars.CloseNookDelay = 0.0f;
    nook->Tick(6, 60);
    EXPECT_TRUE(nook->TranzitionOutStarted) << "at once";
    // A second close while the first runs does nothing.
    nook->FadeOut(1);
    Frames();
    const std::string events = Events();
    EXPECT_EQ(Count(events, "OnNookStartedToFadeOut_n "), 1) << events;
    EXPECT_EQ(Count(events, "OnNookFadedOut_n "), 1) << events;
}

// A script that opens a nook as the last one starts fading out: the close
// ends at once, the new nook shows and stays open.
TEST_F(NookView, ANookOpenedDuringTheCloseEndsTheCloseAndStaysOpen) {
    ScriptReopens("function OnNookStartedToFadeOut_n() reopen() end");
    Open();
    nook->FadeOut(1);
    // The script reopened the nook inside the start event, so no fade-out remains running when
    // FadeOut returns.
    EXPECT_FALSE(nook->TranzitionOutStarted);
    EXPECT_TRUE(nook->IsVisible());
    Frames(30);
    EXPECT_EQ(ActiveNook(), "n");
    EXPECT_TRUE(nook->IsVisible());
    const std::string events = Events();
    EXPECT_EQ(Count(events, "OnNookFadedOut_n "), 1) << events;
}

// The dimming follows the fade: nothing at first, fully shown after it.
TEST_F(NookView, TheCloseUpFadesInFromTransparent) {
    Open();
    Frames(1);
    // One 10 ms frame gives 10 / 166.7 of full alpha, so the fade lasts about 166.7 ms. The 20
    // further frames bring the total to 210 ms, which is past the end.
    EXPECT_NEAR(nook->FadeData.Alpha, 10.0f / 166.7f, 1e-3f) << "one frame into the fade";
    Frames(20);
    EXPECT_EQ(nook->FadeData.Alpha, 1.0f);
    EXPECT_TRUE(nook->CloseButton.FadeData.IgnoreParentAlpha);
}

TEST_F(NookView, ClosingTheNookInTheLogicHidesTheViewWithoutEvents) {
    // Closing while no nook is open leaves the view hidden.
    game->SetActiveNook("");
    EXPECT_FALSE(nook->IsVisible());
    Open();
    game->SetActiveNook("");
    EXPECT_FALSE(nook->IsVisible());
    EXPECT_FALSE(nook->CloseButton.IsVisible());
    EXPECT_EQ(Events(), "");
}

// Pressing the close button puts the ability's music sheet away too.
TEST_F(NookView, PressingTheCloseButtonPutsTheAbilityMusicSheetAway) {
    Open();
    OAbility* ability = OAbility::G();
    ability->MusicSheetShown = true;
    ability->MusicSheetTimer = game->GetLogic()->GetTickTimer()->AddTimer(0, 10);
    nook->OnEvent(&nook->CloseButton, WIDGET_EVENT_BUTTON_DOWN, 0);
    EXPECT_FALSE(ability->MusicSheetShown);
    EXPECT_TRUE(nook->CloseButtonPressed);
}

}  // namespace
