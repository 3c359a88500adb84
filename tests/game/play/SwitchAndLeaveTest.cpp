#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OGameManager.h"
#include "tests/game/play/LeaveWatch.h"
#include "tests/game/play/SavedGamePlayFixture.h"
#include "tests/support/Death.h"

// One table for the whole of a world switch and of leaving game play: each
// phase of them against everything that can arrive in it, and a second one
// against every dialog already open while it runs on. A leave started
// anywhere reaches the menu once, without a panic or a warning, and keeps the
// story's end where it finishes the game; from its start to the menu no
// dialog is open and the pause is the leave's own; a switch completes or is
// refused and never stays pending; the pause counter comes back to where it
// was, and game play ticks again wherever it goes on.

namespace {

class SwitchAndLeaveFixture;

// What arrives in a phase: a script's switch request (one of the six, to the
// world active then or to the other one), a leave, a custom bubble whose
// closed event asks for a switch or a leave, or a dialog's opener.
struct sArrival {
    enum KIND { SWITCH, LEAVE, BUBBLE_SWITCH, BUBBLE_LEAVE, DIALOG };
    std::string what;
    KIND kind = SWITCH;
    const testsupport::sSwitchRequest* request = nullptr;
    bool toActive = false;
    int32_t leaveMode = -1;
    // The dialog's opener and the way the player closes it again; the names
    // of the dialogs it opens and whether it pauses.
    std::function<void(SwitchAndLeaveFixture&)> open;
    std::function<void(SwitchAndLeaveFixture&)> close;
    const char* opens = "";
    bool pauses = true;
};

// A phase of the switch or the leave. `start` runs the sequence up to the
// arrival and, in the phases that a frame reaches, calls it; the others
// have the map script call it from the event named by `hook`.
struct sPhase {
    const char* what;
    const char* hook;
    void (*start)(SwitchAndLeaveFixture&);
    // What stands when the arrival comes.
    const char* active;
    const char* pending;
    int32_t leaving;       // the leave's fade mode; -1 when game play is not leaving
    // The phase's own switch is being asked: it stands whole, and a switch
    // arriving goes with a warning.
    bool requestRuns;
    int32_t sceneMode;     // the game mode game play leaves from
};

// Where a case ends: at the menu, after a leave of that mode, or (mode -1)
// playing in that world and game mode.
struct sOutcome {
    int32_t leaveMode = -1;
    std::string world;
    int32_t gameMode = 0;
};

constexpr const char* kUp = "up";  // the bubble and the widget up as game play leaves

// A phase's words as a test's name.
std::string TestName(const char* what) {
    std::string name;
    bool upper = true;
    for (const char c : std::string(what)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

// The game play, the arrivals and the steps of the tables.
class SwitchAndLeaveFixture : public testsupport::SavedGamePlayFixture {
public:
    using testsupport::GamePlayFixture::game;
    using testsupport::GamePlayFixture::Raise;
    using testsupport::SavedGamePlayFixture::BubbleIDs;
    using testsupport::SavedGamePlayFixture::RunScript;

    // Frames of the primary window, 10 ms each, while game play lasts.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count && OGameManager::Exists(); ++i) Frame();
    }
    // Every fade run to its end: the switches completed and revealed, or
    // game play gone after its leave.
    void FinishFades() {
        for (int32_t i = 0; i < 8 && OGameManager::Exists() && game->FadeWidget; ++i) FinishFade();
    }
    void Arrive() { Deliver(*this, *Arrival); }
    // Frames until the switch has completed, its screen still black.
    void FramesUntilSwitched() {
        for (int32_t i = 0; i < 100 && !game->PendingWorld.WorldID.empty(); ++i) Frames(1);
    }
    // Frames until the script has called the arrival.
    void FramesUntilArrival() {
        for (int32_t i = 0; i < 100 && !arrived; ++i) Frames(1);
    }
    void Bubble(const char* id, bool closeOnClick = false) {
        game->CreateCustomBubbleFromScript(id, "mono", 10, 20, 300, ALIGN_LEFT | ALIGN_TOP, closeOnClick, false);
    }
    // The leaves as their callers ask: the exit question's yes, the
    // script's exit and its end of the story.
    void Leave(int32_t mode) {
        if (mode == OGameManager::FADE_MODE_SAVE_AND_LEAVE) {
            Raise(GAME_EVENT_EXIT_DIALOG_OPEN);
            // Refused, the question has no answer to give.
            if (game->DialogSmall) Raise(GAME_EVENT_EXIT_DIALOG_ANSWER, 1);
        } else {
            RunScript(mode == OGameManager::FADE_MODE_EXIT_FROM_SCRIPT ? "_ExitFromScript()"
                                                                     : "_ExitFromScriptGameFinished()");
        }
    }
    // Into world "b" in that game mode, with a custom bubble and a widget of
    // the script up.
    void EnterScene(int32_t mode) {
        for (const auto& request : testsupport::kSwitchRequests)
            if (request.mode == mode) request.request(*game, "b");
        FinishFades();
        Bubble(kUp);
        game->CreateWidgetFromScript("gui/up.gui", kUp, "pic", 100, 200, ALIGN_LEFT | ALIGN_TOP);
    }

    // The leave's fade and what the script had up when the arrival came.
    void MarkLeave() {
        leaveFade = game->FadeWidget;
        bubblesBefore = BubbleIDs();
        widgetsBefore = game->WidgetsFromScript.size();
    }

    const sArrival* Arrival = nullptr;
    bool arrived = false;
    // The phase of the first table; none in the others.
    const sPhase* Phase = nullptr;

protected:
    void SetUp() override {
        Home.Write("data/gui/up.gui",
                   "<gui><sprite id=\"pic\" image=\"images/map/map_legend.png\" x=\"0\" y=\"0\" w=\"30\" "
                   "h=\"20\" offset_x=\"0\" offset_y=\"0\"/></gui>");
        // The bar of the reverse and spirit scenes.
        Home.Write("data/gui/l.gui",
                   "<gui><button id=\"apple\" world=\"b\"><parameters blit_x=\"0\" blit_y=\"0\" align_x=\"left\" "
                   "align_y=\"top\" type=\"rect\" rect_width=\"83\" rect_height=\"87\"/><data><sprite "
                   "id=\"normal\" image=\"images/items/apple.png\" x=\"0\" y=\"0\" w=\"96\" h=\"96\" "
                   "offset_x=\"0\" offset_y=\"0\"/></data></button></gui>");
        for (const auto& request : testsupport::kSwitchRequests)
            for (const bool toActive : {true, false}) {
                sArrival arrival;
                arrival.what = std::string(request.what) + (toActive ? " to the active world" : " to the other");
                arrival.request = &request;
                arrival.toActive = toActive;
                arrivals.push_back(arrival);
            }
        for (const int32_t mode : {0, 2, 3}) {
            sArrival arrival;
            arrival.what = "a leave of mode " + std::to_string(mode);
            arrival.kind = sArrival::LEAVE;
            arrival.leaveMode = mode;
            arrivals.push_back(arrival);
        }
        for (const auto kind : {sArrival::BUBBLE_SWITCH, sArrival::BUBBLE_LEAVE}) {
            sArrival arrival;
            arrival.what = kind == sArrival::BUBBLE_SWITCH ? "a bubble's closed event asking for a switch"
                                                           : "a bubble's closed event ending the story";
            arrival.kind = kind;
            arrivals.push_back(arrival);
        }
        const auto raise = [](int32_t id, int32_t param = 0) {
            return [id, param](SwitchAndLeaveFixture& t) { t.Raise(id, param); };
        };
        const auto menuChoice = [](int32_t choice) {
            return [choice](SwitchAndLeaveFixture& t) {
                t.Raise(GAME_EVENT_INGAME_MENU_OPEN);
                t.Raise(choice);
            };
        };
        const struct {
            const char* what;
            std::function<void(SwitchAndLeaveFixture&)> open;
            std::function<void(SwitchAndLeaveFixture&)> close;
            const char* opens;
            bool pauses;
        } kDialogs[] = {
            {"the in-game menu", raise(GAME_EVENT_INGAME_MENU_OPEN), raise(GAME_EVENT_INGAME_MENU_CONTINUE), "menu",
             true},
            {"the in-game menu on losing the focus",
             [](SwitchAndLeaveFixture& t) { t.game->OnGameWindowDeactivated(); },
             raise(GAME_EVENT_INGAME_MENU_CONTINUE), "menu", true},
            {"the exit question", raise(GAME_EVENT_EXIT_DIALOG_OPEN), raise(GAME_EVENT_EXIT_DIALOG_ANSWER, 2), "small",
             true},
            {"options", raise(GAME_EVENT_OPTIONS_OPEN), raise(GAME_EVENT_OPTIONS_CLOSED), "options", true},
            {"difficulty",
             [](SwitchAndLeaveFixture& t) {
                 t.Raise(GAME_EVENT_OPTIONS_OPEN);
                 t.Raise(GAME_EVENT_DIFFICULTY_OPEN);
             },
             raise(GAME_EVENT_DIFFICULTY_CLOSED), "difficulty", true},
            {"the guide", raise(GAME_EVENT_GUIDE_OPEN), raise(GAME_EVENT_GUIDE_CLOSED), "guide", true},
            // The trophy and story notices open these two as their buttons do.
            {"the trophies", raise(GAME_EVENT_TROPHIES_OPEN), raise(GAME_EVENT_TROPHIES_CLOSED), "trophy", true},
            {"the journal", raise(GAME_EVENT_BOOK_OPEN), raise(GAME_EVENT_BOOK_CLOSED), "book", true},
            {"the map", raise(GAME_EVENT_MAP_OPEN), raise(GAME_EVENT_MAP_CLOSED), "map", true},
            {"a script's dialog", [](SwitchAndLeaveFixture& t) { t.RunScript("_CreateDialog('Ok', 'ask')"); },
             raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1), "script", false},
            {"a script's journal", [](SwitchAndLeaveFixture& t) { t.RunScript("_CreateDialogBook(1)"); },
             raise(GAME_EVENT_BOOK_CLOSED), "book", true},
            // The in-game menu's choices: the menu goes, the dialog chosen
            // opens in its place.
            {"the in-game menu's guide", menuChoice(GAME_EVENT_INGAME_MENU_GUIDE), raise(GAME_EVENT_GUIDE_CLOSED),
             "guide", true},
            {"the in-game menu's trophies", menuChoice(GAME_EVENT_INGAME_MENU_TROPHIES),
             raise(GAME_EVENT_TROPHIES_CLOSED), "trophy", true},
            {"the in-game menu's options", menuChoice(GAME_EVENT_INGAME_MENU_OPTIONS),
             raise(GAME_EVENT_OPTIONS_CLOSED), "options", true},
            {"the in-game menu's exit", menuChoice(GAME_EVENT_INGAME_MENU_EXIT),
             raise(GAME_EVENT_EXIT_DIALOG_ANSWER, 2), "small", true},
        };
        for (const auto& dialog : kDialogs) {
            sArrival arrival;
            arrival.what = dialog.what;
            arrival.kind = sArrival::DIALOG;
            arrival.open = dialog.open;
            arrival.close = dialog.close;
            arrival.opens = dialog.opens;
            arrival.pauses = dialog.pauses;
            arrivals.push_back(arrival);
        }
    }

    static std::string Other(const std::string& world) { return world == "a" ? "b" : "a"; }

    // Where the case must end, as the switch and the leave are meant to go:
    // once game play leaves nothing else counts; while a switch waits or is
    // being asked every other request goes; otherwise each request is taken.
    static sOutcome Expected(const sPhase& phase, const sArrival& arrival) {
        sOutcome outcome;
        if (phase.leaving >= 0) {
            outcome.leaveMode = phase.leaving;
            return outcome;
        }
        outcome.world = "b";
        outcome.gameMode = OGameManager::GAME_MODE_ADVENTURE;
        const std::string pending = phase.pending;
        switch (arrival.kind) {
            case sArrival::LEAVE:
            case sArrival::BUBBLE_LEAVE:
                outcome.leaveMode = arrival.kind == sArrival::LEAVE ? arrival.leaveMode : 3;
                return outcome;
            case sArrival::SWITCH:
            case sArrival::BUBBLE_SWITCH: {
                if (!pending.empty() || phase.requestRuns) return outcome;
                const testsupport::sSwitchRequest& request =
                    arrival.kind == sArrival::SWITCH ? *arrival.request : testsupport::kSwitchRequests[0];
                const std::string target = arrival.toActive ? phase.active : Other(phase.active);
                if (target == phase.active && !request.fadesForTheSameWorld) {
                    // At once, without a fade.
                    outcome.world = phase.active;
                    outcome.gameMode = request.mode;
                    return outcome;
                }
                outcome.world = target;
                outcome.gameMode = request.mode;
                return outcome;
            }
            case sArrival::DIALOG:
                return outcome;
        }
        return outcome;
    }

    // The request, the leave, the bubble or the opener, as it comes.
    static void Deliver(SwitchAndLeaveFixture& t, const sArrival& arrival) {
        t.arrived = true;
        if (t.Phase && t.Phase->leaving >= 0) t.MarkLeave();
        const std::string active = t.game->GetLogic()->GetActiveWorldID();
        switch (arrival.kind) {
            case sArrival::SWITCH:
                arrival.request->request(*t.game, (arrival.toActive ? active : Other(active)).c_str());
                break;
            case sArrival::LEAVE:
                t.Leave(arrival.leaveMode);
                break;
            case sArrival::BUBBLE_SWITCH:
            case sArrival::BUBBLE_LEAVE:
                t.RunScript((arrival.kind == sArrival::BUBBLE_SWITCH
                                 ? "function OnBubbleClosed_asks() _SetActiveWorld('" + Other(active) + "') end"
                                 : std::string("function OnBubbleClosed_asks() _ExitFromScriptGameFinished() end"))
                                .c_str());
                t.Bubble("asks");
                t.RunScript("_DeleteAllCustomBubbles()");
                break;
            case sArrival::DIALOG:
                arrival.open(t);
                break;
        }
    }

    // A fresh game play on "a", the opening fade over, the arrival hooked to
    // that script event (to none where it is empty), its leave watched.
    void Begin(const char* hook, const sArrival& arrival) {
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
        arrived = false;
        OGame::G()->StoryFinished = false;
        OProfile::G()->StoryProgress.StoryFinished = false;
        Restart();
        Arrival = &arrival;
        scripttest::SetCallback<SwitchAndLeaveFixture, &SwitchAndLeaveFixture::Arrive>(*OScriptSystem::G(),
                                                                                       "arrive", this);
        if (*hook) Hook(hook, "if not arrived then arrived = true arrive() end");
        watch.Clear();
        watch.Hook();
    }
    // The script event, still heard, runs that code too.
    void Hook(const char* event, const std::string& code) { RunScript(scripttest::AlsoOn(event, code).c_str()); }

    // The body of one case; false when the program ended in it, which the
    // log does not survive. Warnings fail the case, but for `refusals`
    // switches refused as asked while another one's request ran: exactly
    // that many.
    bool Guarded(const std::function<void()>& body, size_t refusals = 0) {
        const size_t logFrom = setup.log.Text().size();
        const size_t warnings = setup.log.Warnings().size();
        testsupport::ScopedExitThrows exits;
        try {
            body();
        } catch (const testsupport::ProcessExit&) {
            ADD_FAILURE() << "the program ended:\n" << setup.log.Text().substr(logFrom);
            return false;
        }
        EXPECT_EQ(testsupport::FailWarningsButRefusals(setup.log.Warnings(), warnings, refusals), refusals)
            << "a switch asked during another one's request was not refused";
        return true;
    }

    // The watched leave to the menu, and the story finished only by its end.
    void ExpectLeftAlone(int32_t mode) {
        watch.ExpectLeftAlone(mode, [this] { Frames(1); });
        EXPECT_EQ(OGame::G()->StoryFinished, mode == OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
        // A second way to the menu would have found its loading screen
        // made, which ends the program.
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
    }

    static size_t Count(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    // One case; a panic ends the run.
    void RunCase(const sPhase& phase, const sArrival& arrival) {
        SCOPED_TRACE(arrival.what);
        const sOutcome expected = Expected(phase, arrival);
        panicked = !Guarded([&] {
            Begin(phase.hook, arrival);
            phase.start(*this);
            if (!OGameManager::Exists()) {
                ADD_FAILURE() << "game play left before its fade";
                return;
            }
            ExpectRightAfter(phase, arrival);
            if (arrival.kind == sArrival::DIALOG && phase.leaving < 0) {
                arrival.close(*this);
                EXPECT_EQ(testsupport::OpenDialogs(*game), "");
            }
            if (expected.leaveMode >= 0) {
                ASSERT_NE(game->FadeWidget, nullptr) << "no fade to leave by";
                EXPECT_EQ(game->FadeWidget->FadeInParam, expected.leaveMode);
                EXPECT_EQ(game->Pause, 1);
                ExpectLeftAlone(expected.leaveMode);
            } else {
                FinishFades();
                ASSERT_TRUE(OGameManager::Exists());
                EXPECT_EQ(game->FadeWidget, nullptr);
                EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), expected.world);
                EXPECT_EQ(game->GameMode, expected.gameMode);
                EXPECT_EQ(game->PendingWorld.WorldID, "") << "a switch left pending";
                EXPECT_EQ(game->Pause, 0);
                const uint64_t ticks = game->GetTickCount();
                RunTicks(ticks + 30);
            }
        }, phase.requestRuns && IsSwitch(arrival) ? 1 : 0);
    }
    static bool IsSwitch(const sArrival& arrival) {
        return arrival.kind == sArrival::SWITCH || arrival.kind == sArrival::BUBBLE_SWITCH;
    }

    // What holds as soon as the arrival has been dealt with.
    void ExpectRightAfter(const sPhase& phase, const sArrival& arrival) {
        if (phase.leaving >= 0) {
            // Nothing changes: the leave's fade and its pause, the scene's
            // mode, what the script put up.
            ASSERT_NE(game->FadeWidget, nullptr);
            EXPECT_EQ(game->FadeWidget, leaveFade);
            EXPECT_EQ(game->FadeWidget->FadeInParam, phase.leaving);
            EXPECT_EQ(game->PendingWorld.WorldID, "");
            EXPECT_EQ(game->GameMode, phase.sceneMode);
            EXPECT_EQ(testsupport::OpenDialogs(*game), "");
            EXPECT_EQ(game->Pause, 1);
            if (arrival.kind != sArrival::BUBBLE_SWITCH && arrival.kind != sArrival::BUBBLE_LEAVE) {
                EXPECT_EQ(BubbleIDs(), bubblesBefore);
                EXPECT_EQ(game->WidgetsFromScript.size(), widgetsBefore);
                EXPECT_EQ(Heard().find("OnBubbleClosed"), std::string::npos);
            }
            return;
        }
        if (arrival.kind == sArrival::DIALOG) {
            EXPECT_EQ(testsupport::OpenDialogs(*game), arrival.opens);
            EXPECT_EQ(game->Pause, arrival.pauses ? 1 : 0);
        }
        // A bubble closed by the switch asked for a switch of its own: the
        // switch under way stands, and the old world stopped once.
        if (phase.requestRuns && IsSwitch(arrival)) {
            EXPECT_EQ(game->PendingWorld.WorldID, "b");
            EXPECT_EQ(game->PendingWorld.GameMode, OGameManager::GAME_MODE_ADVENTURE);
            ASSERT_NE(game->FadeWidget, nullptr);
            EXPECT_EQ(game->FadeWidget->FadeInParam, OGameManager::FADE_MODE_WORLD_SWITCH);
            EXPECT_EQ(Count(Heard(), "OnWorldStop_a"), 1u);
        }
    }

    std::vector<sArrival> arrivals;
    bool panicked = false;
    const OFadeWidget* leaveFade = nullptr;
    std::vector<std::string> bubblesBefore;
    size_t widgetsBefore = 0;
    testsupport::LeaveWatch watch;
};

class SwitchAndLeave : public SwitchAndLeaveFixture, public testing::WithParamInterface<sPhase> {
protected:
    SwitchAndLeave() { Phase = &GetParam(); }
};

// A leave of that mode from a scene of that game mode, with a bubble and a
// widget up, its fade under way when the arrival comes.
template <int32_t kMode, int32_t kScene>
void LeaveFromAScene(SwitchAndLeaveFixture& t) {
    t.EnterScene(kScene);
    t.Leave(kMode);
    t.Frames(4);
    t.Arrive();
}

const sPhase kPhases[] = {
    {"a switch darkening the screen", "",
     [](SwitchAndLeaveFixture& t) {
         t.game->SetActiveWorld("b");
         t.Frames(4);
         t.Arrive();
     },
     "a", "b", -1, false, 1},
    {"the switch closing the script's bubbles", "OnBubbleClosed_old",
     [](SwitchAndLeaveFixture& t) {
         t.Bubble("old");
         t.game->SetActiveWorld("b");
     },
     "a", "", -1, true, 1},
    {"the old world's stop events", "OnWorldStop_a",
     [](SwitchAndLeaveFixture& t) { t.game->SetActiveWorld("b"); }, "a", "b", -1, false, 1},
    {"the new world's start events", "OnWorldStart_b",
     [](SwitchAndLeaveFixture& t) {
         t.game->SetActiveWorld("b");
         t.FramesUntilArrival();
     },
     "b", "", -1, false, 1},
    {"the new world's audio start", "OnAudioStart_b",
     [](SwitchAndLeaveFixture& t) {
         t.game->SetActiveWorld("b");
         t.FramesUntilArrival();
     },
     "b", "", -1, false, 1},
    {"the switch brightening the screen", "",
     [](SwitchAndLeaveFixture& t) {
         t.game->SetActiveWorld("b");
         t.FramesUntilSwitched();
         t.Frames(4);
         t.Arrive();
     },
     "b", "", -1, false, 1},
    {"a save and leave from a mini-game", "", &LeaveFromAScene<0, OGameManager::GAME_MODE_MINIGAME>, "b", "", 0,
     false, OGameManager::GAME_MODE_MINIGAME},
    {"the script's exit from a hidden-object scene", "", &LeaveFromAScene<2, OGameManager::GAME_MODE_HOG>, "b", "",
     2, false, OGameManager::GAME_MODE_HOG},
    {"the story's end from a reverse scene", "", &LeaveFromAScene<3, OGameManager::GAME_MODE_REVERSE_HO>, "b", "", 3,
     false, OGameManager::GAME_MODE_REVERSE_HO},
    {"the leave's own events", "OnFadeOutAndExit",
     [](SwitchAndLeaveFixture& t) { t.Leave(3); },
     "a", "", 3, false, 1},
};

}  // namespace

TEST_P(SwitchAndLeave, EachArrivalEndsAsTheSwitchOrTheLeaveMeans) {
    for (const sArrival& arrival : arrivals) {
        RunCase(GetParam(), arrival);
        if (panicked) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, SwitchAndLeave, testing::ValuesIn(kPhases),
                         [](const testing::TestParamInfo<sPhase>& info) { return TestName(info.param.what); });

namespace {

// A sequence that runs on under a dialog opened in it and held open: a
// switch completing, or a clicked bubble fading to its end. The script event
// that ends it (the new world's start, the bubble's closed event) asks for
// what `asks` runs: nothing, a leave of each mode (mode 0 as the exit
// question's yes leaves), or a switch of its own.
struct sHeldPhase {
    const char* what;
    const char* event;
    const char* asks;
    // Runs the sequence until the dialog opens (the arrival), its end still
    // to come.
    void (*start)(SwitchAndLeaveFixture&);
    sOutcome outcome;
};

void UnderASwitch(SwitchAndLeaveFixture& t) {
    t.game->SetActiveWorld("b");
    t.Frames(4);
    t.Arrive();
}

void UnderAClickedBubble(SwitchAndLeaveFixture& t) {
    t.Bubble("asks", true);
    t.Frames(30);
    ASSERT_EQ(t.BubbleIDs(), std::vector<std::string>{"asks"});
    t.game->CustomBubbles.back()->Bubble->OnMouseDown(MOUSE_BUTTON_LEFT, 15.0f, 25.0f);
    t.Frames(2);
    t.Arrive();
}

class HeldDialog : public SwitchAndLeaveFixture, public testing::WithParamInterface<sHeldPhase> {
protected:
    // Where a leave starts, the dialog is gone with its pause as the leave
    // starts, and a save it writes continues with nothing open; where none
    // starts, the sequence ends under the dialog, which the player then
    // closes.
    void RunCase(const sHeldPhase& phase, const sArrival& arrival) {
        SCOPED_TRACE(arrival.what);
        const sOutcome& expected = phase.outcome;
        panicked = !Guarded([&] {
            Begin("", arrival);
            lua_register(OScriptSystem::G()->GetLuaState()->raw(), "saveAndLeave", [](lua_State*) {
                OGameManager* g = OGameManager::G();
                g->SetPause(true);
                g->FadeOutAndExitGameplay(OGameManager::FADE_MODE_SAVE_AND_LEAVE);
                return 0;
            });
            Hook(phase.event, std::string("if not asked then asked = true ") + phase.asks + " end");
            phase.start(*this);
            ASSERT_TRUE(OGameManager::Exists());
            ASSERT_FALSE(game->LeavingGameplay);
            EXPECT_EQ(testsupport::OpenDialogs(*game), arrival.opens);
            EXPECT_EQ(game->Pause, arrival.pauses ? 1 : 0);
            if (expected.leaveMode >= 0) {
                ExpectLeftAlone(expected.leaveMode);
                if (expected.leaveMode == OGameManager::FADE_MODE_SAVE_AND_LEAVE) {
                    EXPECT_TRUE(Continue());
                    FinishFade();
                    EXPECT_EQ(testsupport::OpenDialogs(*game), "");
                    EXPECT_EQ(game->Pause, 0);
                    EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), "b");
                }
                return;
            }
            for (int32_t i = 0; i < 100; ++i) Frames(1);
            EXPECT_EQ(watch.Modes, "");
            EXPECT_EQ(game->FadeWidget, nullptr);
            EXPECT_EQ(game->PendingWorld.WorldID, "") << "a switch left pending";
            EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), expected.world);
            EXPECT_EQ(game->GameMode, expected.gameMode);
            EXPECT_EQ(testsupport::OpenDialogs(*game), arrival.opens);
            EXPECT_EQ(game->Pause, arrival.pauses ? 1 : 0);
            arrival.close(*this);
            EXPECT_EQ(testsupport::OpenDialogs(*game), "");
            EXPECT_EQ(game->Pause, 0);
            RunTicks(game->GetTickCount() + 30);
        });
    }
};

constexpr int32_t kAdventure = OGameManager::GAME_MODE_ADVENTURE;

// Ends at the menu after a leave of that mode.
sOutcome Leaves(int32_t mode) { return {mode, "", 0}; }

const sHeldPhase kHeldPhases[] = {
    {"a switch completing", "OnWorldStart_b", "", &UnderASwitch, {-1, "b", kAdventure}},
    {"a switch whose new world saves and leaves", "OnWorldStart_b", "saveAndLeave()", &UnderASwitch, Leaves(0)},
    {"a switch whose new world exits", "OnWorldStart_b", "_ExitFromScript()", &UnderASwitch, Leaves(2)},
    {"a switch whose new world ends the story", "OnWorldStart_b", "_ExitFromScriptGameFinished()", &UnderASwitch,
     Leaves(3)},
    {"a switch whose new world switches on", "OnWorldStart_b", "_SetActiveWorld('a')", &UnderASwitch,
     {-1, "a", kAdventure}},
    {"a clicked bubble ending the story", "OnBubbleClosed_asks", "_ExitFromScriptGameFinished()",
     &UnderAClickedBubble, Leaves(3)},
    {"a clicked bubble switching", "OnBubbleClosed_asks", "_SetActiveWorld('b')", &UnderAClickedBubble,
     {-1, "b", kAdventure}},
};

}  // namespace

TEST_P(HeldDialog, EachDialogOpenWhenTheSequenceEndsEndsAsTheLeaveOrThePlayerMeans) {
    for (const sArrival& arrival : arrivals) {
        if (arrival.kind != sArrival::DIALOG) continue;
        RunCase(GetParam(), arrival);
        if (panicked) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, HeldDialog, testing::ValuesIn(kHeldPhases),
                         [](const testing::TestParamInfo<sHeldPhase>& info) { return TestName(info.param.what); });

namespace {

using DialogAndLeave = SwitchAndLeaveFixture;

}  // namespace

// A leave asked by a dialog's own event, or by the script that opened it in
// the same breath, closes it as it starts; a question is answered no. What
// the closed event of a dialog the leave closes asks for meets a game play
// already leaving: no second leave, no dialog, no switch.
TEST_F(DialogAndLeave, ADialogOpenWhenItsOwnEventOrItsOpenerLeavesClosesAsTheLeaveStarts) {
    const auto askAndExit = [](SwitchAndLeaveFixture& t) {
        t.RunScript("_CreateDialog('YesNo', 'ask') _ExitFromScript()");
    };
    const struct {
        const char* what;
        std::string script;
        std::function<void(SwitchAndLeaveFixture&)> run;
        int32_t mode;
        const char* heard;
    } kCases[] = {
        {"the trophies' opened event exiting", "function OnDialogTrophyOpened() _ExitFromScript() end",
         [](SwitchAndLeaveFixture& t) { t.Raise(GAME_EVENT_TROPHIES_OPEN); }, 2, ""},
        {"a script's journal and the story's end in one event", "",
         [](SwitchAndLeaveFixture& t) { t.RunScript("_CreateDialogBook(1) _ExitFromScriptGameFinished()"); }, 3, ""},
        {"a script's question and an exit in one event", "", askAndExit, 2, "OnDialogClosed_ask 2;"},
        {"the question's closed event ending the story",
         scripttest::AlsoOn("OnDialogClosed_ask", "_ExitFromScriptGameFinished()"), askAndExit, 2,
         "OnDialogClosed_ask 2;"},
        {"the question's closed event opening the journal",
         scripttest::AlsoOn("OnDialogClosed_ask", "_CreateDialogBook(1)"), askAndExit, 2, "OnDialogClosed_ask 2;"},
        {"the question's closed event switching", scripttest::AlsoOn("OnDialogClosed_ask", "_SetActiveWorld('b')"),
         askAndExit, 2, "OnDialogClosed_ask 2;"},
    };
    const sArrival none;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const bool ended = !Guarded([&] {
            Begin("", none);
            RunScript(c.script.c_str());
            c.run(*this);
            const std::string heard = Heard();
            if (*c.heard) {
                EXPECT_NE(heard.find(c.heard), std::string::npos) << heard;
            }
            EXPECT_EQ(game->PendingWorld.WorldID, "") << "a switch asked during the leave";
            ExpectLeftAlone(c.mode);
        });
        if (ended) return;
    }
}
