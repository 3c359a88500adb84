/*
 * Tests of the messages and on-screen elements that scripts create during game play: the queue of
 * messages, fixed and custom bubbles, widgets and dialogs made from script. They check the close
 * events these raise and what becomes of them across presses, world switches, leaves of game play
 * and saves. The fixture starts a saved game play, finishes its fade and registers two Lua
 * functions, so scripts under test can count and delete custom bubbles from inside their own
 * events. Frames moves the clock and the primary window's message window on together, which is
 * where the fades run. HeardSinceStart cuts the heard events down to those a test caused, and the
 * tests then read the game manager's fields directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "tests/game/play/SavedGamePlayFixture.h"

namespace {

class ScriptMessages : public testsupport::SavedGamePlayFixture {
protected:
    // Game play is started and its fade finished before anything is registered, so each test
    // begins in running game play with the Lua state of the script system at hand.
    ScriptMessages() {
        Start();
        FinishFade();
        lua_State* L = OScriptSystem::G()->GetLuaState()->raw();
        // What a script sees of the module while its events run.
        lua_register(L, "bubbles", [](lua_State* state) {
            // Pushes the number of custom bubbles as one integer result, so a script can see from
            // inside an event whether a bubble is already gone.
            lua_pushinteger(state, static_cast<lua_Integer>(OGameManager::G()->CustomBubbles.size()));
            return 1;
        });
        // Returns no results; a script calls it from inside a bubble's own mouse-down event to
        // delete bubbles while a press is still being walked over them.
        lua_register(L, "delete_all_bubbles", [](lua_State*) {
            OGameManager::G()->DeleteAllCustomBubblesFromScript();
            return 0;
        });
    }
    // Frames of the primary window, 10 ms each: fades run and end.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // The clock and the update advance by the same 10 ms, so 30 frames are 300 ms of both,
            // enough for the fades these tests wait on.
            now += 10;
            SetNow(now);
            GameWindow(0)->GetMessageWindow()->Update(10.0f);
        }
    }
    // The script events since the start, without the clock's.
    std::string HeardSinceStart() {
        std::string heard = Heard();
        const std::string start = "OnBeforeFirstTickAfter 0;";
        // Everything up to and including the first-tick event is cut, so the events of starting
        // game play never reach a test; for example "x;OnBeforeFirstTickAfter 0;OnBubbleClosed_a
        // 0;" becomes "OnBubbleClosed_a 0;".
        heard = heard.substr(heard.find(start) + start.size());
        const std::string second = "OnEverySecond 0;";
        // Each search starts again from the front after an erase, so every per-second event goes
        // wherever it falls and the other events keep their order, however many seconds passed.
        for (size_t at = heard.find(second); at != std::string::npos; at = heard.find(second))
            heard.erase(at, second.size());
        return heard;
    }
    static OMessageResources::sMessage Message(const char* text) {
        // Only the main text is set; every other field of the message keeps its default.
        OMessageResources::sMessage message;
        message.MainMessage = text;
        return message;
    }
    void Bubble(const char* id, bool closeOnClick = false) {
        // A custom bubble in style "mono" at (10, 20), 300 wide, aligned top-left; only the id and
        // whether a press closes it vary.
        game->CreateCustomBubbleFromScript(id, "mono", 10, 20, 300, ALIGN_LEFT | ALIGN_TOP, closeOnClick, false);
    }
    void Widget(const char* scriptID, const char* widgetID, int32_t align = ALIGN_LEFT | ALIGN_TOP) {
        // The element is read from the test's script GUI file and asked for at (100, 200).
        game->CreateWidgetFromScript(testsupport::kScriptGuiFile, scriptID, widgetID, 100, 200, align);
    }
};

}  // namespace

TEST_F(ScriptMessages, TheNewestMessageIsTakenAndTheOlderOnesDropped) {
    game->MessageQueue.Messages = {Message("one"), Message("two"), Message("three")};
    // Only the last of the three is returned, and the older two go with it.
    EXPECT_EQ(game->PopLastMessage().MainMessage, "three");
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    // An empty queue gives a message whose main text is empty rather than failing.
    EXPECT_EQ(game->PopLastMessage().MainMessage, "");
}

TEST_F(ScriptMessages, APressClosesTheMessageBubbleButNotAFixedBubbleThatStaysOnClick) {
    game->CreateFixedBubbleFromScript("message_bubble_normal", "fixed", true, false);
    game->MessageQueue.Messages = {Message("one")};
    // A press at (5, 5) with one message queued empties the queue and asks the message bubble to
    // close.
    game->OnMouseDown(OVector2(5, 5), 0);
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    EXPECT_TRUE(game->MessageBubbleCloseRequested);
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    // The fixed bubble was made with its last argument false and gets no fade-out from the press.
    EXPECT_FALSE(game->FixedBubbleFromScript->FadeData.FadeOutRequested);
    Frames(30);
    // Even after 300 ms of frames the fixed bubble is still standing.
    EXPECT_NE(game->FixedBubbleFromScript, nullptr);
}

// A second request waits for the first bubble's fade-out; a third replaces
// the waiting one.
TEST_F(ScriptMessages, FixedBubblesOpenOneAfterTheOther) {
    game->CreateFixedBubbleFromScript("message_bubble_normal", "first", true, true);
    game->CreateFixedBubbleFromScript("message_bubble_normal", "second", true, false);
    game->CreateFixedBubbleFromScript("mono", "third", false, false);
    EXPECT_EQ(game->FixedBubbleFromScriptDataToSave.TextID, "first");
    Frames(30);
    // Position 0 means the first bubble's close is the very first event since the start: the
    // second request faded it out without any press.
    EXPECT_EQ(HeardSinceStart().find("OnBubbleClosed_first 0;"), 0u);
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    // The third request took the waiting place of the second, so the second never opens.
    EXPECT_EQ(game->FixedBubbleFromScriptDataToSave.TextID, "third");
    EXPECT_EQ(game->FixedBubbleFromScriptDataToSave.StyleID, "mono");
    EXPECT_EQ(game->FixedBubbleFromScript->GetAlign(), ALIGN_LEFT | ALIGN_BOTTOM) << "at the bottom";
    // The waiting bubble was taken up, so nothing is left waiting.
    EXPECT_FALSE(game->NextFixedBubble.IsValid);
    // A press fades one that closes on click.
    game->CreateFixedBubbleFromScript("mono", "fourth", true, true);
    // The fourth request fades the third out; 30 frames later the fourth stands and the press can
    // reach it.
    Frames(30);
    game->OnMouseDown(OVector2(5, 5), 0);
    Frames(30);
    EXPECT_EQ(game->FixedBubbleFromScript, nullptr);
    EXPECT_FALSE(game->FixedBubbleFromScriptDataToSave.IsValid);
    // Both closes are heard in the order the bubbles closed, the third before the fourth.
    EXPECT_NE(HeardSinceStart().find("OnBubbleClosed_third 0;OnBubbleClosed_fourth 0;"), std::string::npos);
}

TEST_F(ScriptMessages, ABubbleOfTheSameIdIsClosedBeforeTheNewOneExists) {
    // The closed handler stores the bubble count at the moment the old "a" reports its close.
    RunScript("function OnBubbleClosed_a() seen = bubbles() end");
    Bubble("a");
    Bubble("b");
    Bubble("a");
    // The new "a" goes to the end of the list, behind "b".
    EXPECT_EQ(testsupport::SavedGamePlayFixture::BubbleIDs(), (std::vector<std::string>{"b", "a"}));
    // A count of 1 means only "b" was listed when the old "a" closed: the old one was already out
    // and the new one not yet in.
    EXPECT_EQ(scripttest::Global(*OScriptSystem::G(), "seen"), "1");
}

// The leave's black overlay lies over game play; a bubble made after it
// would show on top of it. A bubble that a leave was already under way for
// is the script's own wish and still opens.
TEST_F(ScriptMessages, ABubbleWhoseCloseEndsGamePlayHasNoSuccessor) {
    // Each case makes the bubble "old" close, and its closed handler ends game play;
    // successorOpens tells whether the bubble asked for after it still appears.
    const struct {
        const char* what;
        std::function<void()> run;
        bool successorOpens;
    } kCases[] = {
        {"the next fixed bubble",
         [this] {
             game->CreateFixedBubbleFromScript("mono", "old", true, true);
             game->CreateFixedBubbleFromScript("mono", "new", true, false);
             Frames(30);
         },
         false},
        {"a custom bubble of the same id",
         [this] {
             Bubble("old");
             Bubble("old");
         },
         false},
        {"a custom bubble of the same id while leaving",
         [this] {
             Bubble("old");
             RunScript("_ExitFromScript()");
             Bubble("old");
         },
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A loading screen left by the previous case's leave is removed, then game play is made
        // anew so every case starts alike.
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
        OGameManager::Delete();
        Start();
        FinishFade();
        RunScript("function OnBubbleClosed_old() _ExitFromScriptGameFinished() end");
        c.run();
        // Every case must have started the leave, or the check on the successor would prove
        // nothing.
        ASSERT_TRUE(game->LeavingGameplay);
        // A fixed bubble or any custom bubble counts as the successor.
        EXPECT_EQ(game->FixedBubbleFromScript || !game->CustomBubbles.empty(), c.successorOpens);
    }
    // The last case's leave also leaves a loading screen behind.
    if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
}

TEST_F(ScriptMessages, ADeletedBubbleReportsItsCloseOnlyAfterItsFadeOut) {
    Bubble("a");
    Bubble("b");
    // An id that names no bubble deletes nothing and raises nothing.
    game->DeleteCustomBubbleFromScript("unknown");
    game->DeleteCustomBubbleFromScript("b");
    // The deleted bubble stays listed while it fades out, and its close is not yet reported.
    EXPECT_EQ(BubbleIDs().size(), 2u);
    EXPECT_EQ(HeardSinceStart().find("OnBubbleClosed"), std::string::npos);
    Frames(30);
    // After 300 ms of frames only "a" is listed, and the close of "b" has been reported.
    EXPECT_EQ(BubbleIDs(), std::vector<std::string>{"a"});
    EXPECT_NE(HeardSinceStart().find("OnBubbleClosed_b 0;"), std::string::npos);
}

TEST_F(ScriptMessages, DeletingAllReportsEachInOrderOnlyWhileCreated) {
    Bubble("a");
    Bubble("b");
    // Deleting all removes the bubbles at once, with no fade, and reports each close in the order
    // the bubbles were made.
    game->DeleteAllCustomBubblesFromScript();
    EXPECT_TRUE(game->CustomBubbles.empty());
    EXPECT_EQ(HeardSinceStart(), "OnBubbleClosed_a 0;OnBubbleClosed_b 0;");
    Bubble("c");
    // With Created false the delete raises no event, so the heard events stay as they were.
    game->Created = false;
    game->DeleteAllCustomBubblesFromScript();
    EXPECT_EQ(HeardSinceStart(), "OnBubbleClosed_a 0;OnBubbleClosed_b 0;");
    game->Created = true;
    Bubble("d");
    OGameManager::Delete();  // destruction: no event reaches a script
}

// The first bubble's press deletes every bubble: the walk skips the rest.
TEST_F(ScriptMessages, AScriptDeletingAllBubblesOnAPressEndsTheWalkSafely) {
    // The handler of "a" deletes every bubble from inside the press.
    RunScript("function OnCustomBubbleMouseDown_a() delete_all_bubbles() end");
    Bubble("a", true);
    Bubble("b", true);
    Bubble("c");
    // "a" and "b" close on a press and "c" does not; the press reaches "a" first.
    game->OnMouseDown(OVector2(1, 1), 0);
    EXPECT_TRUE(game->CustomBubbles.empty());
    // The walk ended with the list emptied, so "b" never heard the press.
    EXPECT_EQ(HeardSinceStart().find("OnCustomBubbleMouseDown_b"), std::string::npos);
    // "c" still reports its close, because the delete-all from the handler reports it.
    EXPECT_NE(HeardSinceStart().find("OnBubbleClosed_c 0;"), std::string::npos);
}

// A script event that ends game play while a switch starts, the closed
// event of a bubble that the switch closes or the old world's stop: the
// leave goes on to the menu with the one pause it took, and no switch, that
// one or any asked while the screen darkens, takes its fade.
TEST_F(ScriptMessages, AGameEndedByAnEventOfASwitchLeavesAndNoSwitchUndoesIt) {
    // Each ending pairs a script that ends game play from an event with the switch request that
    // raises that event.
    const struct {
        const char* what;
        const char* script;
        bool bubble;
        void (*request)(OGameManager&);
    } kEndings[] = {
        {"a bubble closed by the switch", "function OnBubbleClosed_end() _ExitFromScriptGameFinished() end", true,
         [](OGameManager& g) { g.SetActiveWorld("b"); }},
        // The leave stops the old world again.
        {"the old world's stop at a scene's switch",
         "function OnWorldStop_a() if not ended then ended = true _ExitFromScriptGameFinished() end end", false,
         [](OGameManager& g) { g.SetActiveHOGWorld("b", 3, "", "", "f"); }},
    };
    for (const auto& ending : kEndings) {
        SCOPED_TRACE(ending.what);
        // The previous ending's leave deleted the game manager, so a new game play is started
        // before the next ending.
        if (!OGameManager::Exists()) {
            Start();
            FinishFade();
        }
        RunScript(ending.script);
        if (ending.bubble) Bubble("end", true);
        // The switch raises the script's event, and that event starts the leave.
        ending.request(*game);
        EXPECT_TRUE(game->CustomBubbles.empty());
        // The fade of the leave, kept so each later request can be checked against it.
        const OFadeWidget* leave = game->FadeWidget;
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->FadeInParam, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
        EXPECT_EQ(game->Pause, 1);
        // Scenes are cleared so that any scene a later request starts would show up at the check
        // below.
        OHOGManager::G()->HOGDatas.clear();
        // The pending world as the leave left it, checked against every later request.
        const std::string pending = game->PendingWorld.WorldID;
        RunScript("_SetActiveWorld('b')");
        // Each shared switch request is made toward both worlds while the screen darkens; none may
        // replace the leave's fade, move the pending world or change the mode.
        for (const auto& request : testsupport::kSwitchRequests) {
            for (const char* id : {"a", "b"}) {
                SCOPED_TRACE(testing::Message() << request.what << " to " << id);
                request.request(*game, id);
                EXPECT_EQ(game->FadeWidget, leave);
                EXPECT_EQ(game->PendingWorld.WorldID, pending);
                EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_ADVENTURE);
            }
        }
        EXPECT_TRUE(OHOGManager::G()->HOGDatas.empty()) << "no scene started";
        // The active world is still "a": no switch took place.
        EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), "a");
        EXPECT_EQ(game->Pause, 1);
        // The end of the leave's fade deletes game play and leaves a loading screen, which is
        // removed before the next ending.
        FinishFade();
        EXPECT_FALSE(OGameManager::Exists());
        EXPECT_TRUE(OLoadingScreenSmall::Exists());
        OLoadingScreenSmall::Delete();
    }
}

TEST_F(ScriptMessages, APressFadesTheBubblesThatCloseOnClick) {
    Bubble("a", true);
    Bubble("b");
    // "a" closes on a press and "b" does not.
    game->OnMouseDown(OVector2(1, 1), 0);
    // Both bubbles hear the press, in the order they were made, whether or not it closes them.
    EXPECT_EQ(HeardSinceStart(), "OnCustomBubbleMouseDown_a 0;OnCustomBubbleMouseDown_b 0;");
    Frames(30);
    // After the fade only "b" remains.
    EXPECT_EQ(BubbleIDs(), std::vector<std::string>{"b"});
}

// Where each kind stands for a script's (100, 200), aligned at the centre.
TEST_F(ScriptMessages, EachElementKindIsPlacedAsItsKindWants) {
    const int32_t centre = ALIGN_HCENTER | ALIGN_VCENTER;
    const struct {
        const char* id;
        OVector2 corner;  // GetPos: the top-left corner
        int32_t align;
    } cases[] = {
        {"btn", OVector2(100, 200), ALIGN_LEFT | ALIGN_TOP},  // no offset, no align
        {"pic", OVector2(80, 205), centre},                   // (110, 220) is the centre of 60 x 30
        {"label", OVector2(102, 203), ALIGN_LEFT | ALIGN_TOP},
        {"fx", OVector2(105, 206), centre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Script id and widget id are the same here, and every kind is asked to centre.
        game->CreateWidgetFromScript(testsupport::kScriptGuiFile, c.id, c.id, 100, 200, centre);
        ASSERT_EQ(game->WidgetsFromScript.count(c.id), 1u);
        OWidget* widget = game->WidgetsFromScript[c.id]->Widget;
        // The button and the label keep top-left whatever alignment the script asked for; the
        // picture and the effect take the centre.
        EXPECT_EQ(widget->GetAlign(), c.align);
        EXPECT_EQ(widget->Pos, c.corner);
    }
    // Each id yields its own widget class.
    EXPECT_NE(dynamic_cast<OButton*>(game->WidgetsFromScript["btn"]->Widget), nullptr);
    EXPECT_NE(dynamic_cast<OPicture*>(game->WidgetsFromScript["pic"]->Widget), nullptr);
    EXPECT_NE(dynamic_cast<OTextWidget*>(game->WidgetsFromScript["label"]->Widget), nullptr);
    EXPECT_NE(dynamic_cast<OEffectWidget*>(game->WidgetsFromScript["fx"]->Widget), nullptr);
}

TEST_F(ScriptMessages, UnknownIdsAndKindsWarnAndCreateNothing) {
    // "nothing" names no element of the GUI file, and "slide" is a slider, which has no handler.
    Widget("w", "nothing");
    Widget("w", "slide");
    EXPECT_TRUE(game->WidgetsFromScript.empty());
    const std::vector<std::string> warnings = setup.log.Warnings();
    // The two warnings are the last two logged, in the order of the calls.
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_NE(warnings[warnings.size() - 2].find("Unknown widgetID: nothing in gui file: gui/script.gui"),
              std::string::npos);
    EXPECT_NE(warnings.back().find("Unhandled widget type: slider, widgetID: slide in gui file: gui/script.gui"),
              std::string::npos);
    // Nothing was created, so the flag still says no widget from script is shown.
    EXPECT_TRUE(OVariables::G()->ScriptVariables.NoScriptWidget);
}

TEST_F(ScriptMessages, AScriptIdHoldsOneWidgetAndTheFlagSaysWhetherAnyIsShown) {
    // Each widget from script resets the zoom.
    game->GetActiveView()->PinchZoom.Zoom = 2.0f;
    Widget("w", "pic");
    EXPECT_EQ(game->GetActiveView()->PinchZoom.Zoom, 1.0f);
    game->GetActiveView()->PinchZoom.Zoom = 2.0f;
    // A second widget under the same script id replaces the first, so the map keeps one entry.
    Widget("w", "label");
    ASSERT_EQ(game->WidgetsFromScript.size(), 1u);
    EXPECT_EQ(game->WidgetsFromScript["w"]->WidgetID, "label");
    EXPECT_EQ(game->GetActiveView()->PinchZoom.Zoom, 1.0f);
    EXPECT_FALSE(OVariables::G()->ScriptVariables.NoScriptWidget);
    Widget("x", "pic");
    game->DeleteWidgetFromScript("w");
    // An unknown script id is ignored, and "x" keeps the flag false.
    game->DeleteWidgetFromScript("unknown");
    EXPECT_FALSE(OVariables::G()->ScriptVariables.NoScriptWidget);
    game->DeleteWidgetFromScript("x");
    // The flag turns true only once the last widget is deleted.
    EXPECT_TRUE(OVariables::G()->ScriptVariables.NoScriptWidget);
    Widget("y", "btn");
    game->DeleteAllWidgetsFromScript();
    EXPECT_TRUE(game->WidgetsFromScript.empty());
    EXPECT_TRUE(OVariables::G()->ScriptVariables.NoScriptWidget);
}

// The layout goes back to the cache after each create, which deletes it as
// nothing else holds it: the widgets keep what they draw from (the
// sanitizer watches).
TEST_F(ScriptMessages, WidgetsOutliveTheirLayout) {
    Widget("b", "btn");
    Widget("p", "pic");
    Widget("t", "label");
    for (const char* id : {"b", "p", "t"}) {
        OWidget* widget = game->WidgetsFromScript[id]->Widget;
        // Ticking and rendering after the layout was released touch whatever each widget draws
        // from.
        widget->Tick(1, 60);
        widget->Render();
    }
    Frames(2);
}

TEST_F(ScriptMessages, ScriptDialogsTakeTheirKindFromTheType) {
    const struct {
        const char* type;
        int32_t kind;
        bool warns;
    } cases[] = {{"Ok", 1, false}, {"YesNo", 0, false}, {"Maybe", 1, true}, {"yesno", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const size_t warnings = setup.log.Warnings().size();
        game->CreateDialogFromScript("ask", c.type);
        ASSERT_NE(game->DialogFromScript, nullptr);
        // The second button has a parent only in the yes-no kind.
        EXPECT_EQ(game->DialogFromScript->SecondButton.GetParent() != nullptr, c.kind == ODialogSmall::KIND_YES_NO);
        EXPECT_EQ(game->DialogFromScript->LocTextID, "ask");
        // A script dialog leaves game play running.
        EXPECT_FALSE(game->IsPaused());
        EXPECT_EQ(setup.log.Warnings().size() > warnings, c.warns);
        // Raising the dialog's closed event with an answer closes it before the next case.
        Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1);
    }
}

TEST_F(ScriptMessages, ASecondScriptDialogReplacesTheFirstWithoutAnEvent) {
    game->CreateDialogFromScript("first", "Ok");
    game->CreateDialogFromScript("second", "YesNo");
    EXPECT_EQ(game->DialogFromScript->LocTextID, "second");
    // The replacement is logged with both text ids.
    EXPECT_TRUE(setup.log.Contains("Previous DialogFromScript has not been closed yet!"));
    EXPECT_TRUE(setup.log.Contains("Prev locTextID: 'first', new locTextID: 'second'"));
    // The first dialog is dropped without raising a closed event for it.
    EXPECT_EQ(HeardSinceStart().find("OnDialogClosed"), std::string::npos);
    EXPECT_TRUE(game->IsActiveDialog());
}

// The player's pause menu is up when the script asks: nothing opens.
TEST_F(ScriptMessages, AScriptDialogOverAModalDialogIsNotShown) {
    // Opening the pause menu puts a modal dialog up first.
    Raise(GAME_EVENT_INGAME_MENU_OPEN);
    ASSERT_TRUE(game->IsActiveDialog());
    game->CreateDialogFromScript("ask", "Ok");
    // The request is dropped, not queued: no dialog from script exists.
    EXPECT_EQ(game->DialogFromScript, nullptr);
    EXPECT_TRUE(setup.log.Contains("CreateDialogFromScript - a modal dialog is open, 'ask' not shown"));
}

// Only a switch to another adventure world takes away what the script put
// on the screen, each bubble reporting its close; every switch that fades
// drops the waiting messages.
TEST_F(ScriptMessages, OnlyASwitchToAnotherAdventureWorldClearsTheScriptsWidgetsAndBubbles) {
    const struct {
        const char* what;
        void (*request)(OGameManager&);
        bool clears;
        bool dropsMessages;
    } cases[] = {
        {"the same adventure world", [](OGameManager& g) { g.SetActiveWorld("a"); }, false, false},
        {"adventure", [](OGameManager& g) { g.SetActiveWorld("b"); }, true, true},
        {"hidden objects", [](OGameManager& g) { g.SetActiveHOGWorld("b", 3, "", "", "f"); }, false, true},
        {"reverse", [](OGameManager& g) { g.SetActiveReverseHOWorld("b", "l"); }, false, true},
        {"spirit", [](OGameManager& g) { g.SetActiveSpiritHOWorld("b", "l"); }, false, true},
        {"mini-game", [](OGameManager& g) { g.SetActiveMinigameWorld("b"); }, false, true},
        {"cut-scene", [](OGameManager& g) { g.SetActiveCutsceneWorld("b"); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Widget("w", "pic");
        Bubble("tip");
        // A queued message with the close request cleared, so the checks below show what the
        // switch itself did.
        game->MessageQueue.Messages = {Message("one")};
        game->MessageBubbleCloseRequested = false;
        // Only events heard after this point count for this case.
        const size_t heard = HeardSinceStart().size();
        c.request(*game);
        // Only a switch to another adventure world empties both widgets and bubbles; the same
        // world keeps them, and so does every other mode.
        EXPECT_EQ(game->WidgetsFromScript.empty(), c.clears);
        EXPECT_EQ(game->CustomBubbles.empty(), c.clears);
        EXPECT_EQ(HeardSinceStart().find("OnBubbleClosed_tip 0;", heard) != std::string::npos, c.clears);
        // Every case but the same world drops the queued messages and asks the message bubble to
        // close.
        EXPECT_EQ(game->MessageQueue.Messages.empty(), c.dropsMessages);
        EXPECT_EQ(game->MessageBubbleCloseRequested, c.dropsMessages);
        // The switch's fades are finished, and a case that left "a" goes back to it the same way,
        // so each case starts alike.
        FinishFade();
        FinishFade();
        if (std::string(game->GetLogic()->GetActiveWorldID()) != "a") {
            game->SetActiveWorld("a");
            FinishFade();
            FinishFade();
        }
    }
}

// A game saved while a bubble closes: one that the player's press is closing
// is saved as it stood, so that the continued game does not raise its closed
// event on its own (its script still waits on it) and the player closes it
// again; one that the script is closing comes back closing, as the script
// asked.
TEST_F(ScriptMessages, ABubbleSavedWhileAPressClosesItComesBackStanding) {
    // pressed tells whether the player's press or the script closes the bubble; fixed picks the
    // fixed bubble or a custom one.
    const struct {
        const char* what;
        bool fixed;
        bool pressed;  // else the script closes it
    } kCases[] = {
        {"a custom bubble pressed", false, true},
        {"a fixed bubble pressed", true, true},
        {"a custom bubble the script deletes", false, false},
        {"a fixed bubble the script deletes", true, false},
    };
    // The bubble under test, or null once it is gone.
    const auto bubble = [this](bool fixed) -> OWidget* {
        if (fixed) return game->FixedBubbleFromScript;
        return game->CustomBubbles.empty() ? nullptr : game->CustomBubbles.front()->Bubble;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Either kind is made so that a press closes it.
        if (c.fixed)
            game->CreateFixedBubbleFromScript("message_bubble_normal", "told", true, true);
        else
            Bubble("told", true);
        // 30 frames let the opening fade end before the close starts.
        Frames(30);
        if (c.pressed)
            game->OnMouseDown(OVector2(15, 25), 0);
        else
            RunScript(c.fixed ? "_DeleteFixedBubble()" : "_DeleteCustomBubble('told')");
        // Well inside the closing fade; a second press changes nothing.
        Frames(4);
        if (c.pressed) game->OnMouseDown(OVector2(15, 25), 0);
        Frames(4);
        ASSERT_NE(bubble(c.fixed), nullptr);
        // Eight frames in, the bubble is still there and fading out when the game is saved.
        ASSERT_EQ(bubble(c.fixed)->FadeData.FadeState, OWidget::FADE_STATE_OUT);
        game->SaveGamePlayRoot();
        ASSERT_TRUE(Continue());
        FinishFade();
        Frames(30);
        // A bubble the script closed comes back closing: after the fade it is gone and its close
        // is reported.
        if (!c.pressed) {
            EXPECT_EQ(bubble(c.fixed), nullptr);
            EXPECT_NE(Heard().find("OnBubbleClosed_told 0;"), std::string::npos);
            continue;
        }
        ASSERT_NE(bubble(c.fixed), nullptr) << "the bubble closed on its own";
        EXPECT_EQ(bubble(c.fixed)->FadeData.FadeState, OWidget::FADE_STATE_NONE);
        // A pressed bubble comes back fully shown, not fading, and without its close reported.
        EXPECT_EQ(bubble(c.fixed)->FadeData.Alpha, 1.0f);
        EXPECT_EQ(Heard().find("OnBubbleClosed"), std::string::npos);
        // Pressed in the continued game, it closes as the first time.
        game->OnMouseDown(OVector2(15, 25), 0);
        Frames(30);
        // The second press in the continued game fades it out and reports its close.
        EXPECT_EQ(bubble(c.fixed), nullptr);
        EXPECT_NE(Heard().find("OnBubbleClosed_told 0;"), std::string::npos);
    }
}
