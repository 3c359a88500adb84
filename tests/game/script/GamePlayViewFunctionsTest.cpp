/*
 * Runs the view-side script functions inside a freshly started game play and checks what each
 * leaves in the game manager, its message queue, the script variables and the log. A row table
 * pairs a script chunk with a check, a warning expectation and an optional preparation. Every row
 * restarts the game so rows never see each other. Chunks run as the body of an event handler, so a
 * bad argument ends the event with a logged error. Further tests cover the random wrong-item text,
 * the end of a cutscene, the camera height, the journal's page, its refusal over modal dialogs,
 * and saving and leaving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OProfile.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/OVariables.h"
#include "game/script/GamePlayViewFunctions.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"
#include "tests/game/play/SavedGamePlayFixture.h"

namespace {

// The running game play on "a" (nook "n"; camera at 0, so the default) with
// "b" placed at camera 300, and a layout with the picture "pic". Script chunks
// run as the body of an event, as the map's handlers do.
class ViewFunctions : public testsupport::SavedGamePlayFixture {
protected:
    // World b is written with camera_pos_y 300 so the camera test can tell it from a's default,
    // and the layout gives the widget rows their sprite pic.
    ViewFunctions() {
        Home.Write("data/maps/b.world",
                   R"(<world><parameters steps_sound_id="" camera_pos_y="300"/><entities/></world>)");
        Home.Write(
            "data/gui/view.gui",
            R"(<gui><sprite id="pic" image="images/p.png" x="0" y="0" offset_x="0" offset_y="0" w="60" h="30"/></gui>)");
        // The fonts the rows give the bubbles.
        UseMonoFonts({"mono", "message_bubble_normal", "bubble_style", "font_a", "font_b", "font_c", "f"});
        Restart();
    }
    // Any existing manager is deleted so Start builds a new one, and the opening fade is finished
    // before a chunk runs.
    void Restart() {
        if (OGameManager::Exists()) OGameManager::Delete();
        Start();
        FinishFade();
    }
    // Hides the fixture's Run: the chunk becomes the body of ViewRow and is called as an event.
    // Errors therefore go to the log instead of being returned, which is why the rows search the
    // log for them.
    void Run(const std::string& chunk) {
        RunScript(("function ViewRow() " + chunk + " end").c_str());
        OScriptSystem::G()->CallEventFunction("ViewRow");
    }
    // Reads a global of the game-play script system as text, "nil" when it is unset.
    std::string Get(const char* name) { return scripttest::Global(*OScriptSystem::G(), name); }
    // The main message ids of the queued messages, in queue order.
    std::vector<std::string> Queue() const {
        std::vector<std::string> ids;
        for (const auto& message : game->MessageQueue.Messages) ids.push_back(message.MainMessage);
        return ids;
    }
    OVariables::sScriptVariables& Variables() { return OVariables::G()->ScriptVariables; }
    size_t Warnings() { return setup.log.Warnings().size(); }
};

// warns says whether the row must add at least one warning; prepare, when set, runs after the
// restart and before the chunk.
struct sRow {
    const char* chunk;
    std::function<void(OGameManager&)> check;
    bool warns = false;
    std::function<void(OGameManager&)> prepare = nullptr;
};

// What each function leaves in the module, a fresh game play per row.
class ViewFunctionRows : public ViewFunctions {
protected:
    // Every row restarts the game so state from one row never reaches the next, and warnings are
    // counted from just before the chunk.
    void RunRows(const std::vector<sRow>& rows) {
        for (const sRow& row : rows) {
            SCOPED_TRACE(row.chunk);
            Restart();
            if (row.prepare) row.prepare(*game);
            const size_t warnings = Warnings();
            Run(row.chunk);
            row.check(*game);
            // Only whether any warning was added is compared, not how many.
            EXPECT_EQ(Warnings() > warnings, row.warns) << setup.log.Text();
        }
    }
};

// Text, style, at top, close on click.
std::string FixedBubble(const OGameManager& g) {
    // Bools print as 0 or 1 through %d, so "fixed bubble_style 1 0" reads as at top and not closed
    // on click.
    const OGameManager::sFixedBubbleParameters& p = g.FixedBubbleFromScriptDataToSave;
    return String_Format("%s %s %d %d", p.TextID.c_str(), p.StyleID.c_str(), p.AtTop, p.CloseOnClick);
}

// A world switch is only pending: the manager records the world and the mode and starts a fade,
// and the switch waits for that fade.
void ExpectPending(OGameManager& g, const char* world, int32_t mode) {
    EXPECT_EQ(g.PendingWorld.WorldID, world);
    EXPECT_EQ(g.PendingWorld.GameMode, mode);
    ASSERT_NE(g.FadeWidget, nullptr);
}

}  // namespace

// Each switch records its own mode number for the pending world, and a HOG switch also names its
// world in the HOG manager at once. The nook opens straight away. Closing a nook only leaves a
// request with its delay in the script variables.
TEST_F(ViewFunctionRows, SwitchesWaitWithTheirModeAndNookRequestsReachTheLogicAndVariables) {
    RunRows({
        {"_SetActiveWorld('b')", [](OGameManager& g) { ExpectPending(g, "b", 1); }},
        {"_SetActiveHOGWorld('b', 3, 'r1', 'r2', 'f')",
         [](OGameManager& g) {
             ExpectPending(g, "b", 2);
             EXPECT_EQ(OHOGManager::G()->CurrentHOGWorldID, "b");
         }},
        // Without a layout "gui/l.gui" the bars stay empty, with a warning.
        {"_SetActiveSpiritHOWorld('b', 'l')", [](OGameManager& g) { ExpectPending(g, "b", 4); }, true},
        {"_SetActiveReverseHOWorld('b', 'l')", [](OGameManager& g) { ExpectPending(g, "b", 3); }, true},
        {"_SetActiveMinigameWorld('b')", [](OGameManager& g) { ExpectPending(g, "b", 5); }},
        {"_SetActiveCutsceneWorld('b')", [](OGameManager& g) { ExpectPending(g, "b", 7); }},
        {"_SetActiveNook('n')",
         [](OGameManager& g) {
             EXPECT_EQ(std::string(g.GetLogic()->GetActiveNookID()), "n");
             EXPECT_TRUE(g.GetActiveView()->GameViewNook->IsVisible());
         }},
        {"_CloseActiveNook('n', 1.5)",
         [this](OGameManager&) {
             EXPECT_TRUE(Variables().CloseNookRequest);
             EXPECT_EQ(Variables().CloseNookWorldID, "n");
             EXPECT_FLOAT_EQ(Variables().CloseNookDelay, 1.5f);
         }},
    });
}

TEST_F(ViewFunctionRows, MessagesDialogsBubblesAndWidgetsReachTheModuleWithTheirArgumentsInOrder) {
    RunRows({
        {"_CreateMessageBubble('m1') _CreateMessageBubble('m2') "
         "_AddToHistory('h1')",
         [this](OGameManager& g) {
             // Bubbles queue in call order, and the history receives the text id.
             EXPECT_EQ(Queue(), (std::vector<std::string>{"m1", "m2"}));
             EXPECT_EQ(g.MessageHistory.back(), "h1");
         }},
        {"_CreateMessageBubble('m1') _DeleteMessageBubble()",
         [this](OGameManager& g) {
             // Deleting asks the bubble to close and empties the queue.
             EXPECT_TRUE(g.MessageBubbleCloseRequested);
             EXPECT_TRUE(Queue().empty());
         }},
        {"before = _IsDialogCreateForbidden() _CreateDialog('YesNo', 'ask') "
         "after = _IsDialogCreateForbidden()",
         [this](OGameManager& g) {
             ASSERT_NE(g.DialogFromScript, nullptr);
             EXPECT_EQ(g.DialogFromScript->LocTextID, "ask");
             // YesNo gives the second button a parent; Ok and unknown types leave it without one.
             EXPECT_NE(g.DialogFromScript->SecondButton.GetParent(), nullptr);
             // The first call answers false, and the created dialog makes the second answer true.
             EXPECT_EQ(Get("before") + " " + Get("after"), "false true");
         }},
        {"_CreateDialog('Ok', 'ask')",
         [](OGameManager& g) {
             ASSERT_NE(g.DialogFromScript, nullptr);
             EXPECT_EQ(g.DialogFromScript->SecondButton.GetParent(), nullptr);
         }},
        {"_CreateDialog('Maybe', 'ask')",
         [this](OGameManager& g) {
             ASSERT_NE(g.DialogFromScript, nullptr);
             EXPECT_EQ(g.DialogFromScript->SecondButton.GetParent(), nullptr);
             // An unknown type still opens a one-button dialog, and it warns.
             EXPECT_TRUE(setup.log.Contains("CreateDialogFromScript - Unknown typeID: Maybe"));
         },
         true},
        // The player's menu is up when the script asks.
        {"_CreateDialog('Ok', 'ask') forbidden = _IsDialogCreateForbidden()",
         [this](OGameManager& g) {
             // With the in-game menu open, the dialog is refused with a logged line and the check
             // reports forbidden.
             EXPECT_EQ(g.DialogFromScript, nullptr);
             EXPECT_EQ(Get("forbidden"), "true");
             EXPECT_TRUE(setup.log.Contains("a modal dialog is open, 'ask' not shown"));
         },
         true,
         [](OGameManager& g) { g.GetActiveView()->SendEvent(g.GetActiveView(), GAME_EVENT_INGAME_MENU_OPEN, 0); }},
        {"_CreateFixedBubble('fixed', false, true)",
         [](OGameManager& g) { EXPECT_EQ(FixedBubble(g), "fixed message_bubble_normal 0 1"); }},
        {"_CreateFixedBubbleWithFontID('fixed', 'bubble_style', true, false) "
         "_DeleteFixedBubble()",
         [](OGameManager& g) {
             // Deleting the fixed bubble starts its fade-out, and its saved parameters stay as
             // they were.
             EXPECT_EQ(FixedBubble(g), "fixed bubble_style 1 0");
             ASSERT_NE(g.FixedBubbleFromScript, nullptr);
             EXPECT_TRUE(g.FixedBubbleFromScript->FadeData.FadeOutRequested);
         }},
        // Numbers are truncated toward zero.
        {"_CreateCustomBubble('b1', 'font_a', 10.9, -20.9, 300, 9, true)"
         "_CreateCustomBubbleSubtitleV2('b2', 'font_b', 11, 21, 301, 10, true)"
         "_CreateCustomBubbleSubtitle('b3', 'font_c', 12, 22, 302, 12)"
         "_DeleteCustomBubble('b2')",
         [this](OGameManager& g) {
             // 10.9 and -20.9 become 10 and -20. Only the subtitle functions set Subtitle, and the
             // plain subtitle function takes no close flag, so it gives 0. Deleting b2 starts its
             // fade-out while it stays listed.
             ASSERT_EQ(BubbleIDs(), (std::vector<std::string>{"b1", "b2", "b3"}));
             std::vector<std::string> seen;
             for (const auto& r : g.CustomBubbles)
                 seen.push_back(String_Format("%s %g %g %d %d %d %d %d", r->TextID.c_str(), r->Pos.x, r->Pos.y,
                                              r->Width, r->Align, r->CloseOnClick, r->Subtitle,
                                              r->Bubble->FadeData.FadeOutRequested));
             EXPECT_EQ(seen, (std::vector<std::string>{"font_a 10 -20 300 9 1 0 0", "font_b 11 21 301 10 1 1 1",
                                                       "font_c 12 22 302 12 0 1 0"}));
         }},
        {"_CreateCustomBubble('b1', 'f', 1, 2, 300, 9, false) "
         "_DeleteAllCustomBubbles()",
         [this](OGameManager&) {
             // Deleting all removes the bubbles at once and tells the script OnBubbleClosed_ for
             // each one.
             EXPECT_TRUE(BubbleIDs().empty());
             EXPECT_NE(Heard().find("OnBubbleClosed_b1 0;"), std::string::npos);
         }},
        {"_CreateWidget('w', 'pic', 'gui/view.gui', 100, 200, 9)"
         "_CreateWidget('w', 'pic', 'gui/view.gui', 1, 2, 9)"
         "_CreateWidget('v', 'pic', 'gui/view.gui', 5, 6, 9)",
         [](OGameManager& g) {
             // A second widget with the id w replaces the first, so two widgets remain and w holds
             // the later position 1, 2.
             ASSERT_EQ(g.WidgetsFromScript.size(), 2u);
             const auto& w = *g.WidgetsFromScript.at("w");
             EXPECT_EQ(w.WidgetID + " " + w.GuiFile, "pic gui/view.gui");
             EXPECT_EQ(w.Pos, OVector2(1, 2));
             EXPECT_EQ(w.Align, 9);
         }},
        {"_CreateWidget('u', 'nope', 'gui/view.gui', 1, 2, 9)",
         [this](OGameManager& g) {
             // An id missing from the gui file creates nothing and warns with both the id and the
             // file.
             EXPECT_TRUE(g.WidgetsFromScript.empty());
             EXPECT_TRUE(setup.log.Contains("Unknown widgetID: nope in gui file: gui/view.gui"));
         },
         true},
        {"_CreateWidget('w', 'pic', 'gui/view.gui', 1, 2, 9) _CreateWidget('v', "
         "'pic', 'gui/view.gui', 1, 2, 9)"
         "_DeleteWidget('w')",
         [](OGameManager& g) {
             // Deleting w leaves v alone.
             ASSERT_EQ(g.WidgetsFromScript.size(), 1u);
             EXPECT_EQ(g.WidgetsFromScript.count("v"), 1u);
         }},
        {"_CreateWidget('w', 'pic', 'gui/view.gui', 1, 2, 9) _DeleteAllWidgets()",
         [](OGameManager& g) { EXPECT_TRUE(g.WidgetsFromScript.empty()); }},
    });
}

TEST_F(ViewFunctionRows, ModesMeasuresSavingAndLeaving) {
    RunRows({
        {"_SetMonologMode(true)",
         [](OGameManager& g) {
             // Monolog mode sets mode 6 and resets the pinch zoom to 1; the next row shows that
             // turning it off goes back to mode 1.
             EXPECT_EQ(g.GameMode, 6);
             EXPECT_EQ(g.GetActiveView()->PinchZoom.Zoom, 1.0f);
         }},
        {"_SetMonologMode(true) _SetMonologMode(false)", [](OGameManager& g) { EXPECT_EQ(g.GameMode, 1); }},
        {"_CreateMessageBubble('m') _CreateFixedBubble('fixed', true, false) "
         "_SetCutsceneMode(true)",
         [this](OGameManager& g) {
             // Entering cutscene mode closes the message bubble, empties the queue and fades out
             // the fixed bubble.
             EXPECT_EQ(g.GameMode, 7);
             EXPECT_EQ(g.GetActiveView()->PinchZoom.Zoom, 1.0f);
             EXPECT_TRUE(g.MessageBubbleCloseRequested);
             EXPECT_TRUE(Queue().empty());
             ASSERT_NE(g.FixedBubbleFromScript, nullptr);
             EXPECT_TRUE(g.FixedBubbleFromScript->FadeData.FadeOutRequested);
         }},
        {"_SetCutsceneModeSpiritHO(true) _SetCutsceneModeSpiritHO(false)",
         [](OGameManager& g) { EXPECT_EQ(g.GameMode, 4); }},
        {"_SetCutsceneModeReverseHO(true) _SetCutsceneModeReverseHO(false)",
         [](OGameManager& g) { EXPECT_EQ(g.GameMode, 3); }},
        {"values = table.concat({_GetWorldCameraPosY(), _GetGameViewNookPosX(), "
         "_GetGameViewNookPosY(),"
         " _GetGameViewNookPosDeltaY(), _GetWindowWidth(), _GetWindowHeight(), "
         "tostring(_IsWideScreenDevice()),"
         " tostring(_IsSmallDisplayDevice())}, ' ')",
         [this](OGameManager&) { EXPECT_EQ(Get("values"), "85 427 120 85 1366 854 true false"); }},
        {"_ExitFromScriptGameFinished()",
         [](OGameManager& g) {
             // Finishing the game from script marks the story finished and leaves through a fade
             // with its own mode.
             EXPECT_TRUE(OGame::G()->StoryFinished);
             ASSERT_NE(g.FadeWidget, nullptr);
             EXPECT_EQ(g.FadeWidget->FadeInParam, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
         }},
        // A wrong type ends the event before the call.
        {"_SetActiveWorld({})",
         [this](OGameManager& g) {
             // No world is pending, and the log names the argument position and the function.
             EXPECT_EQ(g.PendingWorld.WorldID, "");
             EXPECT_TRUE(setup.log.Contains("bad argument #1 to '_SetActiveWorld'"));
         },
         true},
        {"_CreateCustomBubble('b', 't', 'x', 2, 3, 9, false)",
         [this](OGameManager&) {
             // A string where a number belongs stops the call in the same way, so no bubble
             // exists.
             EXPECT_TRUE(BubbleIDs().empty());
             EXPECT_TRUE(setup.log.Contains("bad argument #3 to '_CreateCustomBubble'"));
         },
         true},
    });
}

// A fixed seed makes the 500 draws repeatable. Each call queues exactly one message, and all five
// ids turn up.
TEST_F(ViewFunctions, TheWrongItemMessageIsOneOfFiveTexts) {
    Random::Seed(62);
    Run("for i = 1, 500 do _ShowWrongItemUsedMessage() end");
    std::map<std::string, int> counts;
    for (const std::string& id : Queue()) ++counts[id];
    std::vector<std::string> ids;
    for (const auto& [id, count] : counts) ids.push_back(id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"actuation_wrong_item_01", "actuation_wrong_item_02", "actuation_wrong_item_03",
                                        "actuation_wrong_item_04", "actuation_wrong_item_05"}));
    EXPECT_EQ(Queue().size(), 500u);
}

// Ending the cutscene returns to mode 1 and clears both the skip-cutscene button and the cutscene
// id. It also closes the custom bubbles in creation order, with OnBubbleClosed_ for each one.
TEST_F(ViewFunctions, TheEndOfACutsceneClearsWhatTheSceneSetEvenTheSkipButton) {
    Run("_SetCutsceneMode(true) "
        " _CreateCustomBubble('c1', 'f', 1, 2, 3, 9, false) "
        "_CreateCustomBubble('c2', 'f', 1, 2, 3, 9, false)");
    OVariables::G()->SkipCutsceneButton = true;
    Variables().ActiveCutsceneID = "scene";
    Run("_SetCutsceneMode(false)");
    EXPECT_EQ(game->GameMode, 1);
    EXPECT_FALSE(OVariables::G()->SkipCutsceneButton);
    EXPECT_EQ(Variables().ActiveCutsceneID, "");
    EXPECT_TRUE(BubbleIDs().empty());
    EXPECT_TRUE(Heard().ends_with("OnBubbleClosed_c1 0;OnBubbleClosed_c2 0;")) << Heard();
}

// a has no camera_pos_y and answers the default 85; two finished fades complete the switch to b,
// which answers its 300.
TEST_F(ViewFunctions, TheCameraHeightIsTheActiveWorldsOrTheDefault) {
    Run("here = _GetWorldCameraPosY() _SetActiveWorld('b')");
    FinishFade();
    FinishFade();
    Run("there = _GetWorldCameraPosY()");
    EXPECT_EQ(Get("here") + " " + Get("there"), "85 300");
}

// Pages outside the running chapter's stories keep the page the book had.
TEST_F(ViewFunctions, TheBookOpensOnTheAskedPageOfTheRunningChapter) {
    // Trace: in the story, pages 1 and 5 give indexes 0 and 4, while pages 0 and 6 warn and keep
    // the preset 3. In the extra chapter, page 2 gives 1 and page 3 warns. The highlight request
    // and the book dialog come either way.
    const struct {
        bool extra;
        int32_t page;
        int32_t pageIdx;
        bool warns;
    } cases[] = {{false, 1, 0, false}, {false, 5, 4, false}, {false, 0, 3, true},
                 {false, 6, 3, true},  {true, 2, 1, false},  {true, 3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extra << " " << c.page);
        OGame::G()->ExtraChapter = c.extra;
        Restart();
        // A reference to the running chapter's page index, preset to 3 so an out-of-range page is
        // seen to leave it unchanged.
        int32_t& pageIdx = c.extra ? OBookManagerCE::G()->PageIdx : OBookManager::G()->PageIdx;
        pageIdx = 3;
        Run(String_Format("_CreateDialogBook(%d)", c.page));
        EXPECT_EQ(pageIdx, c.pageIdx);
        EXPECT_EQ(setup.log.Contains(String_Format("_CreateDialogBook: page %d out of range", c.page)), c.warns);
        EXPECT_TRUE(Variables().JournalHighlightRequest);
        EXPECT_NE(c.extra ? static_cast<void*>(game->DialogBookCE) : static_cast<void*>(game->DialogBook), nullptr);
    }
}

// Neither the script nor the journal button opens the journal over another
// modal dialog: the request is logged and nothing changes.
TEST_F(ViewFunctions, TheJournalDoesNotOpenOverAnotherModalDialog) {
    // Every pairing of a modal dialog and an opener is tried on a fresh game. An open journal
    // counts as a modal dialog too, so asking for it again leaves the same dialog.
    const struct {
        const char* open;  // the dialog up first
        std::function<void(OGameManager&)> up;
    } dialogs[] = {
        {"script dialog", [this](OGameManager&) { Run("_CreateDialog('Ok', 'ask')"); }},
        {"journal", [](OGameManager& g) { g.CreateDialogBook(); }},
        {"in-game menu", [](OGameManager& g) { g.OnEvent(nullptr, nullptr, GAME_EVENT_INGAME_MENU_OPEN, 0); }},
    };
    const struct {
        const char* name;
        std::function<void()> ask;
    } openers[] = {
        {"script", [this] { Run("_CreateDialogBook(2)"); }},
        {"journal button", [this] { Raise(GAME_EVENT_BOOK_OPEN); }},
    };
    for (const auto& dialog : dialogs) {
        for (const auto& opener : openers) {
            SCOPED_TRACE(std::string(dialog.open) + ", " + opener.name);
            Restart();
            dialog.up(*game);
            ODialogBook* book = game->DialogBook;
            // Pause, page, highlight and the dialog pointer are recorded so the refusal is seen to
            // change none of them while adding exactly one warning.
            const int32_t pauses = game->Pause;
            Variables().JournalHighlightRequest = false;
            OBookManager::G()->PageIdx = 3;
            const size_t warnings = Warnings();
            opener.ask();
            EXPECT_EQ(game->DialogBook, book);
            EXPECT_EQ(game->Pause, pauses);
            EXPECT_EQ(OBookManager::G()->PageIdx, 3);
            EXPECT_FALSE(Variables().JournalHighlightRequest);
            EXPECT_EQ(Warnings(), warnings + 1);
            EXPECT_TRUE(setup.log.Contains("CreateDialogBook - a modal dialog is open, the journal not shown"));
        }
    }
}

TEST_F(ViewFunctions, SavingContinuesAndTheScriptsExitLeavesWithoutASave) {
    // The file appears only once the message window has updated, and three updates are enough. The
    // game is left unpaused with autosave still on.
    Run("_Save()");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // after the running update
    for (int32_t frame = 0; frame < 3; ++frame) GameWindow(0)->GetMessageWindow()->Update(10.0f);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(game->AutoSaveEnabled);

    std::filesystem::remove(SavePath());
    // Leaving from script turns autosave off and pauses before its fade, and no save is written.
    // Once the fade ends, the manager is gone and the small loading screen exists; the test
    // deletes it at the end.
    Run("_ExitFromScript()");
    EXPECT_FALSE(game->AutoSaveEnabled);
    EXPECT_TRUE(game->IsPaused());
    ASSERT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_EXIT_FROM_SCRIPT);
    FinishFade();
    EXPECT_FALSE(OGameManager::Exists());
    EXPECT_TRUE(OLoadingScreenSmall::Exists());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    OLoadingScreenSmall::Delete();
}
