#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/widget/OFadeWidget.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogSmall.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OEntity.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"
#include "game/world/IWorld.h"
#include "tests/game/play/LeaveWatch.h"
#include "tests/game/play/ScriptEventTable.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/Death.h"
#include "tests/support/ModelDataFolder.h"

// The steps a sequence of the engine takes once a script event inside it has
// asked for a leave: the sequence stops at its next step (no switch, fade,
// dialog or event of its own follows), the leave starts where the outermost
// sequence ends, from the state it left, and the first leave asked stands.
// The table of script events checks where each request ends; these are the
// steps on the way there.

namespace {

namespace fs = std::filesystem;

using testsupport::ScriptEventTable;

constexpr int32_t kExit = OGameManager::FADE_MODE_EXIT_FROM_SCRIPT;
constexpr int32_t kStoryEnd = OGameManager::FADE_MODE_LEAVE_GAME_FINISHED;

// The map script's record of the events it hears, each one also shown to
// the test as it is heard.
constexpr char kHearingScript[] = R"(
heard = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 2) ~= 'On' then return nil end
    return function()
        heard = heard .. name .. ' ' .. event.IntValue .. ';'
        if seen then seen() end
    end
end})
armed = true
)";

// Lua making the event answer once with the request; `asked` tells the test.
std::string Answer(const char* event, const std::string& request) {
    return scripttest::AlsoOn(event, "if armed then armed = false " + request + " asked() end") + "\n";
}

// The names of the events in the script's record, from the first `from` on.
std::string NamesFrom(const std::string& heard, const std::string& from) {
    std::string names;
    bool on = false;
    std::istringstream events(heard);
    for (std::string event; std::getline(events, event, ';');) {
        const std::string name = event.substr(0, event.find(' '));
        on = on || name == from;
        if (on) names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

// Whether `top` is drawn over `below`: children draw from the oldest to the
// newest.
bool DrawnOver(OWidget* top, OWidget* below) {
    if (!top || !below || top->GetParent() != below->GetParent()) return false;
    for (OWidget* newer = below->GetNewerSibling(); newer; newer = newer->GetNewerSibling())
        if (newer == top) return true;
    return false;
}

// The script's bubbles and widgets, by id, each passed to `each` with its
// widget.
template <typename Each>
std::string ScriptWidgets(const OGameManager& g, Each each) {
    std::string ids;
    const auto note = [&](const std::string& id, OWidget* widget) {
        ids += (ids.empty() ? "" : " ") + id;
        each(widget);
    };
    for (const auto& record : g.CustomBubbles) note(record->BubbleID, record->Bubble);
    if (g.FixedBubbleFromScript) note("fixed", g.FixedBubbleFromScript);
    for (const auto& [id, record] : g.WidgetsFromScript) note(id, record->Widget);
    return ids;
}

// Whether the overlay is drawn over each of the script's bubbles and widgets.
bool OverlayOnTop(const OGameManager& g) {
    bool onTop = true;
    ScriptWidgets(g, [&](OWidget* widget) { onTop = onTop && DrawnOver(g.FadeWidget, widget); });
    return onTop;
}

// The event table's game play with each script event shown to the test as
// it is heard, and the moment each leave starts (its "OnFadeOutAndExit")
// seen: every new game play is hooked as its scripts load, so a leave that
// its making starts is seen too. World "b" can hold the hidden red item
// "key" of a hidden-object scene.
class ScriptEventLeaveSteps : public ScriptEventTable {
public:
    void FramesUntilAsked() {
        for (int32_t i = 0; i < 100 && OGameManager::Exists() && !asked; ++i) Frame();
    }
protected:
    // What stood as the leave started.
    struct sAtLeave {
        bool created = false;
        std::string world;  // the active one
        std::string up;     // the script's bubbles and widgets, by id
    };

    ScriptEventLeaveSteps() {
        Home.Write("data/images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        Home.Write("data/images/square.png",
                   testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
        Model("gem", Sprite("base", 20) + Sprite("found", 20) +
                         "<pixel_map id=\"selection\" image=\"images/square.png\"/>");
        Model("dot", Sprite("base", 1));
        OProtoCatalog::New();
        Proto<OHiddenObjectProto>("OHiddenObjectProto", "key", "gem", 2);
        for (const char* decoration : testsupport::kGlintAndHintDecorations)
            Proto<ODumbProto>("ODumbProto", decoration, "dot", 3);
        WriteFoundFade();
        Current = this;
        OScriptSystem::CreatedHook = [](OScriptSystem& system) { Current->HookGamePlay(system); };
    }
    ~ScriptEventLeaveSteps() override {
        OScriptSystem::CreatedHook = nullptr;
        Current = nullptr;
        // The worlds' entities hold their prototypes.
        if (OGameManager::Exists()) OGameManager::Delete();
        OProtoCatalog::Delete();
    }

    // The map script from the next game play on: the record, then `handlers`.
    void UseScript(const std::string& handlers) {
        Home.Write("data/maps/demo.script", std::string(kHearingScript) + handlers);
    }
    // No game play, the story unfinished, nothing seen yet.
    void Fresh() {
        if (OGameManager::Exists()) OGameManager::Delete();
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
        OGame::G()->StoryFinished = false;
        OProfile::G()->StoryProgress.StoryFinished = false;
        leaves.Clear();
        heard.clear();
        asked = false;
        fadeAtRequest = 0;
        switchFadeAfterRequest = false;
        atLeave = sAtLeave{};
    }
    // Follows the leave to the menu, `each` after every frame of game play;
    // then game play went once, in that mode, with nothing on it but its
    // pause, and the story is finished by the story's end only.
    template <typename Each>
    void ExpectLeft(int32_t mode, Each each) {
        leaves.ExpectLeftAlone(mode, [&] {
            Frame();
            if (OGameManager::Exists()) each();
        });
        const bool finished = mode == kStoryEnd;
        EXPECT_EQ(OGame::G()->StoryFinished, finished);
        EXPECT_EQ(OProfile::G()->StoryProgress.StoryFinished, finished);
    }
    void ExpectLeft(int32_t mode) {
        ExpectLeft(mode, [] {});
    }
    // The close-up "n" of "a" open, then what `more` adds, and the game
    // saved.
    template <typename More>
    void SaveWithTheCloseUpOpen(More more) {
        UseScript("");
        Play();
        RunScript("_SetActiveNook('n')");
        Frames(30);
        ASSERT_NE(game->GetLogic()->GetActiveNook(), nullptr);
        more();
        game->SaveGamePlayRoot();
        ASSERT_TRUE(fs::exists(SavePath()));
    }

    testsupport::LeaveWatch leaves;
    // The script's record as of the last event heard: it goes with its game
    // play.
    std::string heard;
    bool asked = false;
    // The overlay when the request was made (its registration, 0 for none),
    // and whether a switch's fade other than that one showed after it.
    uint64_t fadeAtRequest = 0;
    bool switchFadeAfterRequest = false;
    sAtLeave atLeave;

private:
    void HookGamePlay(OScriptSystem& system) {
        leaves.Hook();
        scripttest::SetCallback<ScriptEventLeaveSteps, &ScriptEventLeaveSteps::Seen>(system, "seen", this);
        scripttest::SetCallback<ScriptEventLeaveSteps, &ScriptEventLeaveSteps::Asked>(system, "asked", this);
        scripttest::SetCallback<ScriptEventLeaveSteps, &ScriptEventLeaveSteps::LeaveStarts>(system, "leaveSeen", this);
        system.GetLuaState()->runString(scripttest::AlsoOn(script_event::kOnFadeOutAndExit, "leaveSeen()").c_str());
    }
    static uint64_t Overlay(const OGameManager& g) { return g.FadeWidget ? g.FadeWidget->GetRegistrationSerial() : 0; }
    void Seen() {
        heard = Heard();
        const OGameManager& g = *OGameManager::G();
        if (asked && g.FadeWidget && g.FadeWidget->FadeInParam == OGameManager::FADE_MODE_WORLD_SWITCH &&
            Overlay(g) != fadeAtRequest)
            switchFadeAfterRequest = true;
    }
    void Asked() {
        asked = true;
        fadeAtRequest = Overlay(*OGameManager::G());
    }
    void LeaveStarts() {
        OGameManager& g = *OGameManager::G();
        atLeave.created = g.Created;
        atLeave.world = g.GetLogic()->GetActiveWorldID();
        atLeave.up = ScriptWidgets(g, [](OWidget*) {});
    }

    static inline ScriptEventLeaveSteps* Current = nullptr;
};

// From "a": a switch to "b", and a hidden-object scene in "b" whose list
// shows its hidden red item "key".
void StartTheSwitch(ScriptEventLeaveSteps& t) {
    t.Play();
    t.game->SetActiveWorld("b");
}
void StartTheScene(ScriptEventLeaveSteps& t) {
    t.Play();
    testsupport::Make(t, "b", "key", "key", ENTITY_STATE_NOT_CLICKABLE, 0, true);
    t.RunScript("_SetActiveHOGWorld('b', 2, 'key', 'key', 'key')");
}

// Runs a case's steps; a fatal end of the program fails the case instead.
template <typename Steps>
bool RunsThrough(Steps steps) {
    testsupport::ScopedExitThrows exits;
    try {
        steps();
    } catch (const testsupport::ProcessExit&) {
        ADD_FAILURE() << "the program ended";
        return false;
    }
    return true;
}

}  // namespace

// The load reopens the close-up that was open when the game was saved, and
// that close-up's start leaves: the leave begins once game play is made,
// with the save's bubbles and widgets back under its overlay, and a switch
// the save holds does not complete under it.
TEST_F(ScriptEventLeaveSteps, ALeaveTheLoadAsksForStartsOnceGamePlayIsMadeFromTheStateTheSaveLeft) {
    const struct {
        const char* what;
        void (*saved)(OGameManager&);
        int32_t mode;
        const char* up;
    } kCases[] = {
        {"a custom bubble and a widget",
         [](OGameManager& g) {
             g.CreateCustomBubbleFromScript("cb", "mono", 10, 20, 300, ALIGN_LEFT | ALIGN_TOP, false, false);
             g.CreateWidgetFromScript(testsupport::kScriptGuiFile, "w", "pic", 40, 50, ALIGN_LEFT | ALIGN_TOP);
         },
         kExit, "cb w"},
        {"a fixed bubble and a widget",
         [](OGameManager& g) {
             g.CreateFixedBubbleFromScript("message_bubble_normal", "fixed_open", true, false);
             g.CreateWidgetFromScript(testsupport::kScriptGuiFile, "w", "pic", 40, 50, ALIGN_LEFT | ALIGN_TOP);
         },
         kStoryEnd, "fixed w"},
        {"a switch to b under way",
         [](OGameManager& g) {
             g.SetActiveWorld("b");
             ASSERT_EQ(g.PendingWorld.WorldID, "b");
         },
         kExit, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SaveWithTheCloseUpOpen([&] { c.saved(*game); });
        UseScript(Answer("OnNookStart_n", c.mode == kExit ? "_ExitFromScript()" : "_ExitFromScriptGameFinished()"));
        const bool through = RunsThrough([&] {
            ASSERT_TRUE(Continue());
            ASSERT_TRUE(asked) << "the load did not reopen the close-up";
            EXPECT_TRUE(atLeave.created) << "the leave began before game play was made";
            EXPECT_EQ(atLeave.up, c.up) << "the save's bubbles and widgets as the leave began";
            EXPECT_EQ(atLeave.world, "a") << "the save's switch completed under the leave";
            EXPECT_EQ(ScriptWidgets(*game, [](OWidget*) {}), c.up);
            EXPECT_TRUE(OverlayOnTop(*game)) << "the leave's overlay is not drawn over the save's bubbles";
            bool stayed = true;
            ExpectLeft(c.mode, [&] {
                stayed = stayed && std::string(game->GetLogic()->GetActiveWorldID()) == "a" && OverlayOnTop(*game);
            });
            EXPECT_TRUE(stayed) << "another world, or something over the overlay, during the leave";
        });
        if (!through) return;
    }
}

// Inside one sequence the script asks for its exit and then for the story's
// end: the first one stands, alone.
TEST_F(ScriptEventLeaveSteps, OfTwoLeavesAskedInsideOneSequenceTheFirstStandsAndTheStoryGoesOn) {
    const struct {
        const char* what;
        const char* event;
        void (*start)(ScriptEventLeaveSteps&);
    } kCases[] = {
        {"a switch's start", "OnAudioStop_a",
         &StartTheSwitch},
        {"a hidden-object scene's start", "OnRedItemAppearInList_key",
         &StartTheScene},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        UseScript(Answer(c.event, "_ExitFromScript() _ExitFromScriptGameFinished()"));
        const bool through = RunsThrough([&] {
            c.start(*this);
            ASSERT_TRUE(asked);
            ExpectLeft(kExit);
        });
        if (!through) return;
    }
}

// From a leave's request on, its sequence raises no event of its own and
// starts no switch: what is heard after the request is the leave's own.
TEST_F(ScriptEventLeaveSteps, AfterALeavesRequestTheSequenceRaisesNoEventOfItsOwn) {
    const struct {
        const char* what;
        const char* event;
        void (*start)(ScriptEventLeaveSteps&);
        const char* heardFromTheRequest;
    } kCases[] = {
        {"a switch's completion", "OnAudioStart_b",
         [](ScriptEventLeaveSteps& t) {
             t.Play();
             t.game->SetActiveWorld("b");
             t.FramesUntilAsked();
         },
         "OnAudioStart_b OnAudioStop_b OnWorldStop_b OnFadeOutAndExit"},
        {"a new game's first world", "OnAudioStart_a", [](ScriptEventLeaveSteps& t) { t.Start(); },
         "OnAudioStart_a OnAudioStop_a OnWorldStop_a OnFadeOutAndExit"},
        // The first stop is the switch's, the rest the leave's.
        {"a switch's start", "OnAudioStop_a",
         &StartTheSwitch,
         "OnAudioStop_a OnAudioStop_a OnWorldStop_a OnFadeOutAndExit"},
        // The list shows its red item in both of its slots.
        {"a hidden-object scene's start", "OnRedItemAppearInList_key",
         &StartTheScene,
         "OnRedItemAppearInList_key OnRedItemAppearInList_key OnAudioStop_a OnWorldStop_a OnFadeOutAndExit"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        UseScript(Answer(c.event, "_ExitFromScript()"));
        const bool through = RunsThrough([&] {
            c.start(*this);
            ASSERT_TRUE(asked);
            ExpectLeft(kExit);
            EXPECT_EQ(NamesFrom(heard, c.event), c.heardFromTheRequest);
            EXPECT_FALSE(switchFadeAfterRequest) << "a switch's fade began after the request";
        });
        if (!through) return;
    }
}

// The load asks for a leave as it reopens the close-up, then fails at a
// damaged section after the logic: the new game play that takes its place
// does not take that leave with it, and runs.
TEST_F(ScriptEventLeaveSteps, ALeaveAskedByALoadThatFailsGoesWithTheSave) {
    for (const char* request : {"_ExitFromScript()", "_ExitFromScriptGameFinished()"}) {
        SCOPED_TRACE(request);
        Fresh();
        SaveWithTheCloseUpOpen([] {});
        // Without the music section's closing marker and the save's own.
        std::string bytes = testsupport::ReadFile(SavePath());
        for (int32_t cut = 0; cut < 2; ++cut) bytes.erase(bytes.rfind("\r\n", bytes.size() - 3) + 2);
        testsupport::WriteFile(SavePath(), bytes);
        UseScript(Answer("OnNookStart_n", request));
        const bool through = RunsThrough([&] {
            EXPECT_FALSE(Continue());
            ASSERT_TRUE(asked) << "the load did not reopen the close-up";
            EXPECT_EQ(leaves.Modes, "") << "the failed load's leave began";
            EXPECT_FALSE(OGame::G()->StoryFinished);
            EXPECT_FALSE(OProfile::G()->StoryProgress.StoryFinished);
            ASSERT_EQ(Notice(), "dialog_corrupt_save_file");
            EXPECT_TRUE(Raise(GAME_EVENT_NOTICE_CLOSED));
            const uint64_t ticks = game->GetTickCount();
            Frames(100);
            ASSERT_TRUE(OGameManager::Exists()) << "game play left";
            EXPECT_EQ(game->Pause, 0);
            EXPECT_FALSE(game->LeaveAsked());
            EXPECT_GT(game->GetTickCount(), ticks + 50);
            EXPECT_EQ(leaves.Modes, "");
            EXPECT_FALSE(OGame::G()->StoryFinished);
        });
        fs::remove(SavePath() + ".bad");
        fs::remove(ScriptStatePath() + ".bad");
        if (!through) return;
    }
}

// The notice of an unusable save waits for the dialog the start-up script
// opened; a leave that comes with that dialog's close takes the notice with
// it: no notice opens until game play is gone. The player's answer may ask
// for the leave, or a script timer's leave may close the dialog, and then
// the tick that ran the timer goes on to the notice's turn.
TEST_F(ScriptEventLeaveSteps, TheNoticeWaitingForTheStartUpDialogNeverOpensUnderALeave) {
    const struct {
        const char* what;
        const char* handlers;
        int32_t mode;
        bool answered;
    } kCases[] = {
        {"the dialog's answer ending the story",
         "function OnWorldStart_a() _CreateDialog('Ok', 'hello') end "
         "function OnDialogClosed_hello() _ExitFromScriptGameFinished() end",
         kStoryEnd, true},
        {"a script timer's exit closing the dialog",
         "function OnWorldStart_a() _CreateDialog('Ok', 'hello') _CreateTimer('t', 0, 0.1) end "
         "function OnTimerEnded_t() _ExitFromScript() end",
         kExit, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        UseScript(c.handlers);
        testsupport::WriteFile(SavePath(), "damaged\r\n");
        const bool through = RunsThrough([&] {
            EXPECT_FALSE(Continue());
            ASSERT_EQ(game->LoadFailureNotice, "dialog_corrupt_save_file");
            ASSERT_NE(game->DialogFromScript, nullptr);
            if (c.answered) {
                EXPECT_TRUE(Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, ODialogSmall::ANSWER_YES));
            }
            for (int32_t i = 0; i < 100 && OGameManager::Exists() && !game->LeavingGameplay; ++i) Frame();
            ASSERT_TRUE(OGameManager::Exists() && game->LeavingGameplay) << "no leave began";
            EXPECT_EQ(game->DialogSmall, nullptr);
            bool noticed = false;
            ExpectLeft(c.mode, [&] { noticed = noticed || game->DialogSmall; });
            EXPECT_FALSE(noticed) << "the notice opened under the leave";
        });
        fs::remove(SavePath() + ".bad");
        if (!through) return;
    }
}
