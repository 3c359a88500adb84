/*
 * Drives the game play manager through the GamePlay fixture and checks what it leaves behind.
 * Start or Restart creates it, Raise sends a game event and reports whether it was handled, and
 * FinishFade plays the current fade overlay to its end. Heard returns what the script system
 * heard, as entries of the form "Name param;". The tests read the manager's own fields directly,
 * including the Pause counter, FadeWidget, PendingWorld and the dialog pointers, along with global
 * singletons such as OGame, OInventory and OAbility. ScopedExitThrows turns a fatal exit into a
 * ProcessExit exception, so fatal checks can be asserted.
 */
#include "game/play/OGameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/_include/IViewPort.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OSettings.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/OHintManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/OVariables.h"
#include "game/play/ability/OAbility.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/view/OGameViewNook.h"
#include "game/world/ILogic.h"
#include "tests/game/main/SavedProgress.h"
#include "tests/game/play/GamePlayFixture.h"
#include "tests/support/Death.h"

namespace {

using GamePlay = testsupport::GamePlayFixture;

// An event id that no handler takes, used to reach the unhandled path of OnEvent.
constexpr int32_t kUnknownEvent = 999;

// The first row of a message text.
std::string MessageText(const char* id) {
    const std::string text = OMessageResources::G()->GetMessageText(id);
    // Rows are split by '#', so the text before the first one is kept: "Save broken#Sorry" gives
    // "Save broken". With no '#', find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('#'));
}

}  // namespace

TEST_F(GamePlay, AFreshStartRaisesItsEventsBehindABlackOverlayWithAViewPerWindow) {
    Start();
    EXPECT_TRUE(created);
    EXPECT_TRUE(game->Created);
    // Compared as a whole string, so an extra, missing or reordered start event fails this line.
    EXPECT_EQ(Heard(), "OnBeforeFirstTick 0;OnAudioStart_a 0;OnWorldStart_a 0;OnBeforeFirstTickAfter 0;");
    EXPECT_TRUE(setup.log.Contains("Start: demo: 00:00"));
    ASSERT_EQ(game->GameViewsPrimaryWindow.size(), 1u);
    EXPECT_EQ(game->GameViewsSecondWindow.size(), 1u);
    EXPECT_EQ(game->GetActiveView()->World, game->GetLogic()->GetCurrentWorld());
    ASSERT_NE(game->FadeWidget, nullptr);
    // The black overlay hangs in the active view, not in the window, until the fade ends.
    EXPECT_EQ(game->FadeWidget->GetParent(), game->GetActiveView());
    // Once the overlay has faded away it is deleted and the pointer is cleared.
    FinishFade();
    EXPECT_EQ(game->FadeWidget, nullptr);
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(GamePlay, OnEverySecondFallsOnEachSixtiethTick) {
    Start();
    RunTicks(121);
    const std::string heard = Heard();
    size_t seconds = 0;
    // Each search starts one past the last hit, so no occurrence is counted twice.
    for (size_t at = heard.find("OnEverySecond"); at != std::string::npos; at = heard.find("OnEverySecond", at + 1))
        ++seconds;
    // Start fires no OnEverySecond, as the exact string above shows. Three hits 60 ticks apart fit
    // in 121 ticks only if the first lands on the run's first tick, as with 0, 60 and 120.
    EXPECT_EQ(seconds, 3u);
}

// A failed continue leaves the next game play with the notice, paused until
// it is closed.
TEST_F(GamePlay, ALoadFailureNoticeNamesTheCauseAndPausesUntilClosed) {
    const struct {
        bool outdated;
        const char* text;
    } cases[] = {{false, "dialog_corrupt_save_file"}, {true, "dialog_outdated_save_file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before Start, because the notice is chosen while the game play starts.
        OGame::G()->SaveLoadFailed = true;
        OGame::G()->SaveOutdated = c.outdated;
        Start();
        ASSERT_NE(game->DialogSmall, nullptr);
        EXPECT_EQ(game->DialogSmall->Text.Rows.front().Text, MessageText(c.text));
        // A small dialog with no parent for its second button shows a single OK button.
        EXPECT_EQ(game->DialogSmall->SecondButton.GetParent(), nullptr);  // ok only
        // Both flags are cleared once the notice is shown, so a later game play does not show it
        // again.
        EXPECT_FALSE(OGame::G()->SaveLoadFailed || OGame::G()->SaveOutdated);
        EXPECT_TRUE(game->IsPaused());
        EXPECT_TRUE(game->IsActiveDialog());
        EXPECT_TRUE(Raise(GAME_EVENT_NOTICE_CLOSED));
        EXPECT_EQ(game->DialogSmall, nullptr);
        EXPECT_FALSE(game->IsPaused());
        // Deleted so that the next case's Start builds a new manager that reads the flags afresh.
        OGameManager::Delete();
    }
}

TEST_F(GamePlay, ContinuingWithoutASaveFailsBeforeAnyScriptEvent) {
    OGame::G()->LoadGamePlay = true;
    Start();
    // With no save to continue from, creation stops early and the overlay stays black.
    EXPECT_FALSE(created);
    EXPECT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(Heard(), "");
}

namespace {

using testsupport::OpenDialogs;

// A started game play whose opening fade is over.
class RunningGamePlay : public GamePlay {
protected:
    RunningGamePlay() { Restart(); }
    // Pause is a counter rather than a flag, so each opened dialog adds one and each close takes
    // one away.
    int32_t Pauses() const { return game->Pause; }
};

}  // namespace

TEST_F(RunningGamePlay, LosingTheFocusGivesHeldItemsBackAndPausesBehindTheMenu) {
    OInventory::G()->AddItem("key", OVector2());
    OInventory::G()->PickUpItemToMouse(0);
    // Writes the GUI file named by the "layout" argument that the HO manager's Start receives
    // below.
    Home.Write("data/gui/layout.gui", "<gui><button id=\"shell\"/></gui>");
    OSpiritHOManager::G()->Start("a", "layout");
    OSpiritHOManager::G()->GetInventoryData()->PickUpItemToMouse(0);
    // Only the primary window's deactivation opens the menu.
    GameWindow(1)->OnWindowDeactivated();  // the second window is not asked
    EXPECT_EQ(game->DialogIngameMenu, nullptr);
    GameWindow(0)->OnWindowDeactivated();
    ASSERT_NE(game->DialogIngameMenu, nullptr);
    // Shown at once, without a fade.
    EXPECT_EQ(game->DialogIngameMenu->FadeData.FadeInRequested, false);
    EXPECT_EQ(Pauses(), 1);
    EXPECT_FALSE(OInventory::G()->HoldsItem());
    // The held key goes back to the main inventory at this fixed return position.
    EXPECT_EQ(OInventory::G()->Items[0]->Start, OVector2(683, 427 + 116));
    // The ability bar held nothing here, so nothing is marked as returned there.
    EXPECT_FALSE(OAbility::G()->MouseItemReturned);
    EXPECT_FALSE(OSpiritHOManager::G()->GetInventoryData()->MouseItem->IsValid());
    // The spirit scene's item goes back to its own bar, dropping in from kStartDrop above it.
    EXPECT_EQ(OSpiritHOManager::G()->GetInventoryData()->Items[0]->Start.y, 884.0f + OItemBar::kStartDrop);
    // A click on the menu goes on.
    EXPECT_TRUE(Raise(GAME_EVENT_INGAME_MENU_CONTINUE));
    EXPECT_EQ(game->DialogIngameMenu, nullptr);
    EXPECT_EQ(Pauses(), 0);
}

// The save taken on closing never holds an item on the cursor.
TEST_F(RunningGamePlay, ClosingTheProgramGivesHeldItemsBackFromTheBarsRow) {
    OAbility::G()->AddItem("crystal", OVector2());
    OAbility::G()->MouseItem->Name = "crystal";
    Home.Write("data/gui/layout.gui", "<gui><button id=\"cup\"/></gui>");
    OReverseHOManager::G()->Start("b", "layout");
    OReverseHOManager::G()->GetInventoryData()->PickUpItemToMouse(0);
    // OnClose runs the same give-back as losing the focus, but for the ability bar and the reverse
    // HO bar.
    game->OnClose();
    EXPECT_TRUE(OAbility::G()->MouseItemReturned);
    EXPECT_FALSE(OAbility::G()->MouseItem->IsValid());
    // The ability item returns to its row at this position.
    EXPECT_EQ(OAbility::G()->Items[0]->Start, OVector2(683, 884 + 116));
    EXPECT_FALSE(OReverseHOManager::G()->GetInventoryData()->MouseItem->IsValid());
    EXPECT_EQ(OReverseHOManager::G()->GetInventoryData()->Items[0]->Start.y, 884.0f + OItemBar::kStartDrop);
    EXPECT_EQ(OInventory::G()->MouseItemChanged, false) << "nothing was held";
    // Closing gives items back without opening any dialog.
    EXPECT_EQ(OpenDialogs(*game), "");
}

TEST_F(RunningGamePlay, LosingTheFocusDoesNothingWhileLoadingPausedInADialogOrACutscene) {
    const struct {
        const char* what;
        void (*set)(OGameManager&);
        void (*undo)(OGameManager&);
    } cases[] = {
        {"loading", [](OGameManager&) { OGame::G()->LoadGamePlay = true; },
         [](OGameManager&) { OGame::G()->LoadGamePlay = false; }},
        {"not created", [](OGameManager& g) { g.Created = false; }, [](OGameManager& g) { g.Created = true; }},
        {"modal dialog", [](OGameManager& g) { g.OnEvent(nullptr, nullptr, GAME_EVENT_MAP_OPEN, 0); },
         [](OGameManager& g) { g.OnEvent(nullptr, nullptr, GAME_EVENT_MAP_CLOSED, 0); }},
        {"paused", [](OGameManager& g) { g.SetPause(true); }, [](OGameManager& g) { g.SetPause(false); }},
        {"cut-scene", [](OGameManager& g) { g.GameMode = OGameManager::GAME_MODE_CUTSCENE; },
         [](OGameManager& g) { g.GameMode = OGameManager::GAME_MODE_ADVENTURE; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts the running game play into one state in which deactivation must be
        // ignored.
        c.set(*game);
        // Read after set, because the modal-dialog and paused cases already raise the counter
        // themselves.
        const int32_t pauses = Pauses();
        game->OnGameWindowDeactivated();
        EXPECT_EQ(game->DialogIngameMenu, nullptr);
        EXPECT_EQ(Pauses(), pauses);
        // Undone so that the next case starts from a plain running game play.
        c.undo(*game);
    }
}


// Each row runs after the one before it.
TEST_F(RunningGamePlay, EventsOpenAndCloseTheDialogsWithNestedPauses) {
    // Expected state after each event: the name of the open dialog ("" for none) and the pause
    // count.
    const struct {
        int32_t id;
        int32_t param;
        const char* open;
        int32_t pauses;
    } rows[] = {
        {GAME_EVENT_TROPHIES_OPEN, 0, "trophy", 1},       {GAME_EVENT_TROPHIES_CLOSED, 0, "", 0},
        {GAME_EVENT_GUIDE_OPEN, 0, "guide", 1},           {GAME_EVENT_GUIDE_REBUILD, 0, "guide", 1},
        {GAME_EVENT_GUIDE_CLOSED, 0, "", 0},              {GAME_EVENT_BOOK_OPEN, 0, "book", 1},
        {GAME_EVENT_BOOK_REBUILD, 0, "book", 1},          {GAME_EVENT_BOOK_CLOSED, 0, "", 0},
        {GAME_EVENT_MAP_OPEN, 0, "map", 1},               {GAME_EVENT_MAP_CLOSED, 0, "", 0},
        {GAME_EVENT_INGAME_MENU_OPEN, 0, "menu", 1},      {GAME_EVENT_INGAME_MENU_OPTIONS, 0, "options", 1},
        {GAME_EVENT_DIFFICULTY_OPEN, 0, "difficulty", 1}, {GAME_EVENT_DIFFICULTY_CLOSED, 0, "", 0},
        {GAME_EVENT_INGAME_MENU_OPEN, 0, "menu", 1},      {GAME_EVENT_INGAME_MENU_GUIDE, 0, "guide", 1},
        {GAME_EVENT_GUIDE_CLOSED, 0, "", 0},              {GAME_EVENT_INGAME_MENU_OPEN, 0, "menu", 1},
        {GAME_EVENT_INGAME_MENU_TROPHIES, 0, "trophy", 1}, {GAME_EVENT_TROPHIES_CLOSED, 0, "", 0},
        {GAME_EVENT_OPTIONS_OPEN, 0, "options", 1},       {GAME_EVENT_OPTIONS_CLOSED, 0, "", 0},
        {GAME_EVENT_INGAME_MENU_OPEN, 0, "menu", 1},      {GAME_EVENT_INGAME_MENU_EXIT, 0, "small", 1},
        {GAME_EVENT_EXIT_DIALOG_ANSWER, 2, "", 0},        {GAME_EVENT_SAVE_IF_POSSIBLE, 0, "", 0},
        {GAME_EVENT_FIXED_BUBBLE_CLOSED, 0, "", 0},       {GAME_EVENT_CUSTOM_BUBBLE_CLOSED, 0, "", 0},
    };
    // The rows share one game play, so a wrong count early on shows up again in every later row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(Raise(row.id, row.param));
        EXPECT_EQ(OpenDialogs(*game), row.open);
        EXPECT_EQ(Pauses(), row.pauses);
    }
    // Closing the guide is passed on to the script.
    EXPECT_NE(Heard().find("OnDialogStrategyGuideClosed 0;"), std::string::npos);
    // False tells the caller to pass the event on to the game window.
    EXPECT_FALSE(Raise(kUnknownEvent));  // not handled: on to the game window
}

// Only game play has the script system that hears the trophy page.
TEST_F(RunningGamePlay, TheTrophyPageTellsTheScriptWhenItHasOpenedAndWhenItCloses) {
    Raise(GAME_EVENT_TROPHIES_OPEN);
    ODialogTrophy* trophy = game->DialogTrophy;
    ASSERT_NE(trophy, nullptr);
    // Steps the clock and the primary window's message window by 10 per frame, stopping early once
    // the trophy dialog is gone.
    auto frames = [this](int count) {
        for (int i = 0; i < count && game->DialogTrophy; ++i) {
            now += 10;
            SetNow(now);
            GameWindow(0)->GetMessageWindow()->Update(10.0f);
        }
    };
    frames(30);
    // The script hears the opening only after the dialog's open animation has run.
    EXPECT_NE(Heard().find("OnDialogTrophyOpened 0;"), std::string::npos);
    // A button-up on the close button starts the close, and the script hears it at once, before
    // the dialog is removed.
    trophy->CloseButton.SendEvent(&trophy->CloseButton, WIDGET_EVENT_BUTTON_UP, 0);
    EXPECT_NE(Heard().find("OnDialogTrophyClosed 0;"), std::string::npos);
    frames(30);
    // The further frames let the closing finish, and only then is the pointer cleared and the
    // pause taken back.
    EXPECT_EQ(game->DialogTrophy, nullptr);
    EXPECT_EQ(Pauses(), 0);
}

TEST_F(RunningGamePlay, TheExtraChapterHasItsOwnJournal) {
    OGame::G()->ExtraChapter = true;
    for (int32_t id : {GAME_EVENT_BOOK_OPEN, GAME_EVENT_BOOK_REBUILD}) {
        Raise(id);
        // With ExtraChapter set, both open and rebuild show the extra chapter's journal, and
        // rebuilding does not add a pause.
        EXPECT_EQ(OpenDialogs(*game), "bookCE");
        EXPECT_EQ(Pauses(), 1);
    }
    Raise(GAME_EVENT_BOOK_CLOSED);
    EXPECT_EQ(OpenDialogs(*game), "");
    EXPECT_EQ(Pauses(), 0);
}

// Closing a journal that is not open takes back no other dialog's pause.
TEST_F(RunningGamePlay, AJournalClosedWhenNoneIsOpenWarnsAndKeepsThePause) {
    // The map's pause is the one a stray journal close must leave untouched.
    Raise(GAME_EVENT_MAP_OPEN);
    for (bool extra : {false, true}) {
        OGame::G()->ExtraChapter = extra;
        EXPECT_TRUE(Raise(GAME_EVENT_BOOK_CLOSED));
        EXPECT_EQ(Pauses(), 1);
    }
    // One warning per stray close, for each of the two chapter settings.
    EXPECT_EQ(setup.log.Warnings().size(), 2u);
    EXPECT_TRUE(setup.log.Contains("Book dialog closed but none is open"));
}

TEST_F(RunningGamePlay, TheMenuButtonSwitchedOffOpensNothingButIsHandled) {
    OVariables::G()->MenuButton = false;
    // Handled even though nothing opens, so the event is not passed on.
    EXPECT_TRUE(Raise(GAME_EVENT_INGAME_MENU_OPEN));
    EXPECT_EQ(OpenDialogs(*game), "");
    EXPECT_EQ(Pauses(), 0);
}

// The answer leaves the pause alone, and so does a close with no script
// dialog open.
TEST_F(RunningGamePlay, AScriptDialogsAnswerReachesTheScriptWithItsText) {
    // Paused beforehand, so the count shows that closing the script dialog does not take a pause
    // away.
    game->SetPause(true);
    for (int32_t answer : {1, 2}) {
        game->CreateDialogFromScript("ask", "YesNo");
        ASSERT_NE(game->DialogFromScript, nullptr);
        // The "YesNo" kind shows a second button.
        EXPECT_NE(game->DialogFromScript->SecondButton.GetParent(), nullptr);
        Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, answer);
        EXPECT_EQ(game->DialogFromScript, nullptr);
        EXPECT_EQ(Pauses(), 1);
    }
    // The answer number reaches the script as the parameter of OnDialogClosed_ event named after
    // the dialog id.
    EXPECT_NE(Heard().find("OnDialogClosed_ask 1;OnDialogClosed_ask 2;"), std::string::npos);
    // A close with no script dialog open is still handled and changes nothing.
    EXPECT_TRUE(Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1));
    EXPECT_EQ(Pauses(), 1);
    EXPECT_EQ(OpenDialogs(*game), "");
}

// Yes keeps the pause and fades to black; at the end game play saves and
// asks the game window to go back to the menu.
TEST_F(RunningGamePlay, YesToTheExitQuestionFadesOutAndLeaves) {
    Raise(GAME_EVENT_EXIT_DIALOG_OPEN);
    EXPECT_EQ(game->DialogSmall->Text.Rows.front().Text, MessageText("dialog_exit"));
    EXPECT_NE(game->DialogSmall->SecondButton.GetParent(), nullptr);  // yes and no
    // Answer 1 is yes: the pause from the dialog stays on while the game fades out.
    Raise(GAME_EVENT_EXIT_DIALOG_ANSWER, 1);
    EXPECT_EQ(OpenDialogs(*game), "");
    EXPECT_EQ(Pauses(), 1);
    ASSERT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_SAVE_AND_LEAVE);
    // The world and audio stop before the script hears OnFadeOutAndExit.
    EXPECT_NE(Heard().find("OnAudioStop_a 0;OnWorldStop_a 0;OnFadeOutAndExit 0;"), std::string::npos);
}

TEST_F(RunningGamePlay, AnUnhandledEventFromAnUnknownWindowIsFatal) {
    // An unknown event from a known game window is only reported as unhandled.
    EXPECT_FALSE(game->OnEvent(GameWindow(1), nullptr, kUnknownEvent, 0));
    testsupport::ScopedExitThrows exitThrows;
    // Without a window to pass the event on to, an unhandled event ends the process.
    EXPECT_THROW(game->OnEvent(nullptr, nullptr, kUnknownEvent, 0), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("Unknown GameWindow"));
}

// The hint as right after a use: no recharge timer until the next tick.
void SpendHint() {
    OHintManager* hints = OHintManager::G();
    // Deletes the hint recharge timer at the index the hint manager holds, so every case starts
    // with the hint spent.
    hints->Logic->GetTickTimer()->DeleteTimer(hints->RechargeTimerIdx);
}

TEST_F(RunningGamePlay, CheatKeysActOnlyInTheirModes) {
    const struct {
        int32_t mode;
        int32_t key;
        // Expected effects as 0 or 1: the hint made ready, the minigame skip timer valid, and the
        // minigame skipped.
        int32_t hints, skipsReady, skips;
    } cases[] = {
        {OGameManager::GAME_MODE_ADVENTURE, ENGINE_KEY_S, 0, 0, 0},
        {OGameManager::GAME_MODE_MINIGAME, ENGINE_KEY_S, 0, 0, 1},
        {OGameManager::GAME_MODE_CUTSCENE, ENGINE_KEY_H, 1, 1, 0},
        {OGameManager::GAME_MODE_HOG, ENGINE_KEY_RETURN, 0, 0, 0},
    };
    OSettings::G()->KeyboardShortcutsEnabled = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.key);
        SpendHint();
        OMinigameManager* minigames = OMinigameManager::G();
        // The skip timer is restarted and a minigame world is set, so a skip is seen as the world
        // id being cleared.
        minigames->RestartSkipTimer();
        minigames->MinigameWorldID = "a";
        game->GameMode = c.mode;
        game->GetActiveView()->OnKeyDown(c.key);
        // A recharge timer index other than -1 counts as the hint having been made ready.
        EXPECT_EQ(OHintManager::G()->RechargeTimerIdx != -1, c.hints == 1) << "made ready";
        EXPECT_EQ(minigames->SkipTimer.IsValid(), c.skipsReady == 1);
        EXPECT_EQ(minigames->MinigameWorldID.empty(), c.skips == 1);
    }
    // Not while the cheats are off or a dialog is modal.
    game->GameMode = OGameManager::GAME_MODE_ADVENTURE;
    SpendHint();
    OSettings::G()->KeyboardShortcutsEnabled = false;
    // Keys are still consumed by the view when shortcuts are off; they just do nothing.
    EXPECT_TRUE(game->GetActiveView()->OnKeyDown(ENGINE_KEY_H)) << "the view keeps every key";
    OSettings::G()->KeyboardShortcutsEnabled = true;
    Raise(GAME_EVENT_MAP_OPEN);
    game->GetActiveView()->OnKeyDown(ENGINE_KEY_H);
    // With the map open as a modal dialog, H does not make the hint ready.
    EXPECT_EQ(OHintManager::G()->RechargeTimerIdx, -1);
}

TEST_F(RunningGamePlay, ASwitchStopsTheOldWorldAtTheRequestAndStartsTheNewOneWhenBlack) {
    game->SetActiveWorld("b");
    // The old world and its audio stop as soon as the switch is requested, not when the screen is
    // black.
    EXPECT_TRUE(Heard().ends_with(";OnAudioStop_a 0;OnWorldStop_a 0;")) << Heard();
    EXPECT_EQ(game->PendingWorld.WorldID, "b");
    // A world switch fades without pausing.
    EXPECT_FALSE(game->IsPaused());
    game->SetActiveWorld("a");  // dropped while the first switch waits
    game->SetActiveHOGWorld("a", 3, "", "", "");
    // Both later requests are dropped while the first one waits, so the pending world is still
    // "b".
    EXPECT_EQ(game->PendingWorld.WorldID, "b");
    ASSERT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_WORLD_SWITCH);
    // Through black (the switch) and back (the overlay goes).
    FinishFade();
    FinishFade();
    // The new world is active only after both fades, when the overlay has gone.
    EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), "b");
    EXPECT_EQ(game->PendingWorld.WorldID, "");
    EXPECT_EQ(game->FadeWidget, nullptr);
    EXPECT_NE(Heard().find("OnWorldStop_a 0;OnAudioStart_b 0;OnWorldStart_b 0;"), std::string::npos);
    // The newly started world is not stopped again along the way.
    EXPECT_EQ(Heard().find("OnWorldStop_b"), std::string::npos);
}

TEST_F(RunningGamePlay, EachRequestWaitsWithItsModeAndTheSameWorldSkipsTheFade) {
    for (const auto& c : testsupport::kSwitchRequests) {
        SCOPED_TRACE(c.what);
        // Zoom is raised first, so a same-world switch that skips the fade shows that it resets
        // the zoom to 1.
        game->GetActiveView()->PinchZoom.Zoom = 2.0f;
        c.request(*game, "a");
        // Whether a request for the current world fades depends on the request kind.
        EXPECT_EQ(game->FadeWidget != nullptr, c.fadesForTheSameWorld);
        if (c.fadesForTheSameWorld) {
            EXPECT_EQ(game->PendingWorld.GameMode, c.mode);
            FinishFade();
            FinishFade();
        } else {
            EXPECT_EQ(game->GameMode, c.mode);
            EXPECT_EQ(game->GetActiveView()->PinchZoom.Zoom, 1.0f);
        }
        // Only requests of mode 5 record the world as the minigame world; the others leave it
        // empty.
        EXPECT_EQ(OMinigameManager::G()->MinigameWorldID, c.mode == 5 ? "a" : "");
        c.request(*game, "b");
        EXPECT_EQ(game->PendingWorld.WorldID, "b");
        EXPECT_EQ(game->PendingWorld.GameMode, c.mode);
        FinishFade();
        FinishFade();
        EXPECT_EQ(game->GameMode, c.mode);
        EXPECT_EQ(OMinigameManager::G()->MinigameWorldID, c.mode == 5 ? "b" : "");
        // Each case returns to "a" through a full fade, so the next case starts in the same world.
        game->SetActiveWorld("a");
        FinishFade();
        FinishFade();
    }
    // HOG data is kept per scene, so entering "a" and "b" gives two entries.
    EXPECT_EQ(OHOGManager::G()->HOGDatas.size(), 2u) << "a list for each scene entered";
}

TEST_F(RunningGamePlay, LeavingWithoutAPauseIsFatal) {
    testsupport::ScopedExitThrows exitThrows;
    // Leaving needs the game to be paused first; otherwise the process ends with the failed check
    // in the log.
    EXPECT_THROW(game->FadeOutAndExitGameplay(OGameManager::FADE_MODE_SAVE_AND_LEAVE), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("IsPaused()"));
}

// The script's own exit (2) leaves as the end of the story (3) does.
TEST_F(GamePlay, TheLeavingFadesEndAtTheGameWindowsWayBackToTheMenu) {
    for (int32_t mode : {0, 2, 3}) {
        SCOPED_TRACE(mode);
        Start();
        FinishFade();
        // Paused first, because FadeOutAndExitGameplay requires it.
        game->SetPause(true);
        game->FadeOutAndExitGameplay(mode);
        FinishFade();
        // At the end of the fade the manager deletes itself and a small loading screen takes over.
        EXPECT_FALSE(OGameManager::Exists());
        EXPECT_TRUE(OLoadingScreenSmall::Exists());
        // Deleted so the next mode's check for Exists starts with no loading screen.
        OLoadingScreenSmall::Delete();
    }
}

TEST_F(RunningGamePlay, TheEndOfTheStoryIsRecordedOnceAndNeverInTheExtraChapter) {
    const std::string progress = OFileSystem::MakeUserPath("data/00/progress.save");
    // Removed so that the saved-progress check can only pass on a new write.
    std::filesystem::remove(progress);
    game->ExitFromScriptGameFinished();
    // Autosave is switched off so that nothing saves over the finished state on the way out.
    EXPECT_FALSE(game->AutoSaveEnabled);
    EXPECT_TRUE(OGame::G()->StoryFinished);
    EXPECT_TRUE(OProfile::G()->StoryProgress.StoryFinished);
    EXPECT_TRUE(testsupport::SavedProgress().StoryFinished);
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
    EXPECT_EQ(Pauses(), 1);
    // Asked again on the way out: the first leave stands and takes no more.
    const OFadeWidget* leave = game->FadeWidget;
    game->ExitFromScriptGameFinished();
    // A second call keeps the same overlay and adds no pause.
    EXPECT_EQ(game->FadeWidget, leave);
    EXPECT_EQ(Pauses(), 1);

    // A later game play of the finished story only leaves.
    OGame::G()->StoryFinished = false;
    std::filesystem::remove(progress);
    // The profile still records the story as finished, so this call writes no progress file.
    Restart();
    game->ExitFromScriptGameFinished();
    EXPECT_FALSE(OGame::G()->StoryFinished);
    EXPECT_FALSE(std::filesystem::exists(progress)) << "nothing new to write";
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
    EXPECT_EQ(Pauses(), 1);

    OProfile::G()->StoryProgress.StoryFinished = false;
    // In the extra chapter the story's end is recorded neither in the game nor in the profile, yet
    // the game still leaves the same way.
    OGame::G()->ExtraChapter = true;
    Restart();
    game->ExitFromScriptGameFinished();
    EXPECT_FALSE(OGame::G()->StoryFinished || OProfile::G()->StoryProgress.StoryFinished);
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
}

TEST_F(RunningGamePlay, TheNookAndCameraRequestsGoToTheActiveView) {
    OGameView* view = game->GetActiveView();
    game->SetActiveNook("n");
    EXPECT_EQ(std::string(game->GetLogic()->GetActiveNookID()), "n");
    // A non-empty nook id shows the view's nook panel on the nook world; an empty id hides it
    // again.
    EXPECT_TRUE(view->GameViewNook->IsVisible());
    EXPECT_EQ(view->GameViewNook->World, game->GetLogic()->GetActiveNook());
    game->SetActiveNook("");
    EXPECT_EQ(std::string(game->GetLogic()->GetActiveNookID()), "");
    EXPECT_FALSE(view->GameViewNook->IsVisible());
    const OVector2 pos = view->GetPos();
    const OVector2 offset = view->ViewPort->GetOffset();
    game->MoveCameraToShowWorldPos(500.0f, 700.0f);
    // The view's x position and viewport offset stay as they were after the camera move.
    EXPECT_EQ(view->GetPos().x, pos.x);
    EXPECT_EQ(view->ViewPort->GetOffset(), offset);
}

TEST_F(GamePlay, WithoutAViewThereIsNoActiveView) {
    // New creates the manager without starting it, so no game view exists yet.
    OGameManager::New();
    testsupport::ScopedExitThrows exitThrows;
    EXPECT_THROW(OGameManager::G()->GetActiveView(), testsupport::ProcessExit);
    // The fatal check that fails here is the one that requires at least one view in the primary
    // window.
    EXPECT_TRUE(setup.log.Contains("GameViewsPrimaryWindow.size() > 0"));
}
