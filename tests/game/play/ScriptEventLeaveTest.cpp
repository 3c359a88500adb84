#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/bubble/OCustomBubble.h"
#include "game/gui/GameEvent.h"
#include "game/play/OGameManager.h"
#include "tests/game/play/ScriptEventTable.h"

// Every script event of game play, raised from each place where the engine
// raises it, may ask for the script's exit, the story's end or a switch:
// the leave reaches the menu once in its mode with nothing on game play but
// its pause, the switch completes and play runs on. The rows of objects,
// scenes, bars, hints, the ability and the view are in the files beside.

namespace {

using testsupport::ScriptEventTable;
using testsupport::sEventRow;

using ScriptEventLeave = ScriptEventTable;

void Start(ScriptEventTable& t) { t.Start(); }

void SwitchToB(ScriptEventTable& t) {
    t.Play();
    t.game->SetActiveWorld("b");
}

void SwitchToBUntilHeard(ScriptEventTable& t) {
    SwitchToB(t);
    t.FramesUntilHeard();
}

// The player's exit: the question answered yes saves and leaves.
void SaveAndLeave(ScriptEventTable& t) {
    t.Play();
    t.Raise(GAME_EVENT_EXIT_DIALOG_OPEN);
    t.Raise(GAME_EVENT_EXIT_DIALOG_ANSWER, 1);
}

constexpr int32_t kSaveAndLeave = OGameManager::FADE_MODE_SAVE_AND_LEAVE;
constexpr int32_t kExit = OGameManager::FADE_MODE_EXIT_FROM_SCRIPT;

// A world once started, then stopped for the switch to "b".
constexpr char kAThenB[] = "OnAudioStart_a OnWorldStart_a OnAudioStop_a OnWorldStop_a OnAudioStart_b OnWorldStart_b";
// And "b" the same way for the switch back to "a".
constexpr char kAThenBThenA[] =
    "OnAudioStart_a OnWorldStart_a OnAudioStop_a OnWorldStop_a OnAudioStart_b OnWorldStart_b OnAudioStop_b "
    "OnWorldStop_b OnAudioStart_a OnWorldStart_a";

const sEventRow kWorldRows[] = {
    // Before the first world has started, a switch takes its place.
    {.event = script_event::kOnBeforeFirstTick, .place = "game play's making", .heard = "OnBeforeFirstTick",
     .raise = &Start, .worldsHeard = "OnAudioStart_b OnWorldStart_b"},
    // Asked in a world's start, the switch's stop waits for the end of it.
    {.event = script_event::kOnAudioStart, .place = "the first world's start in game play's making",
     .heard = "OnAudioStart_a", .raise = &Start, .worldsHeard = kAThenB},
    {.event = script_event::kOnWorldStart, .place = "the first world's start in game play's making",
     .heard = "OnWorldStart_a", .raise = &Start, .worldsHeard = kAThenB},
    {.event = script_event::kOnBeforeFirstTickAfter, .place = "game play's making",
     .heard = "OnBeforeFirstTickAfter", .raise = &Start, .worldsHeard = kAThenB},
    // Asked while a switch waits, a switch goes: the one under way completes.
    {script_event::kOnAudioStop, "a switch's start", "OnAudioStop_a", &SwitchToB, "a", "b"},
    {script_event::kOnWorldStop, "a switch's start", "OnWorldStop_a", &SwitchToB, "a", "b"},
    {.event = script_event::kOnAudioStart, .place = "a switch's completion", .heard = "OnAudioStart_b",
     .raise = &SwitchToBUntilHeard, .switchTo = "a", .worldsHeard = kAThenBThenA},
    {.event = script_event::kOnWorldStart, .place = "a switch's completion", .heard = "OnWorldStart_b",
     .raise = &SwitchToBUntilHeard, .switchTo = "a", .worldsHeard = kAThenBThenA},
    // A leave's own events: the leave under way stands.
    {script_event::kOnAudioStop, "a leave's start", "OnAudioStop_a", &SaveAndLeave, "b", nullptr, kSaveAndLeave},
    {script_event::kOnWorldStop, "a leave's start", "OnWorldStop_a", &SaveAndLeave, "b", nullptr, kSaveAndLeave},
    {script_event::kOnFadeOutAndExit, "a leave's start", "OnFadeOutAndExit", &SaveAndLeave, "b", nullptr,
     kSaveAndLeave},
    {script_event::kOnEverySecond, "a tick", "OnEverySecond",
     [](ScriptEventTable& t) {
         t.Start();
         t.FramesUntilHeard();
     }},
    {script_event::kOnTimerEnded, "a script timer", "OnTimerEnded_t",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateTimer('t', 0, 0.1)");
         t.FramesUntilHeard();
     }},
};
const testsupport::sEventRowsRegistered kWorldRowsRegistered(kWorldRows);

// The close-up "n" of "a" open and the game saved; the load reopens it.
void ContinueWithTheCloseUpOpen(ScriptEventTable& t) {
    t.Play();
    t.Disarm();
    t.RunScript("_SetActiveNook('n')");
    t.Frames(30);
    t.game->SaveGamePlayRoot();
    ASSERT_TRUE(t.Continue());
}

// A hidden-object scene's start has its row with the scenes' (its list
// needs hidden objects in the world).
const sEventRow kSceneRows[] = {
    // The scene asked first stands whole; a scene asked in its start goes.
    {.event = script_event::kOnSpiritHOItemShadeVisible, .place = "a spirit scene's start",
     .heard = "OnSpiritHOItemShadeVisible_apple",
     .raise =
         [](ScriptEventTable& t) {
             t.WriteBar("l", {"apple"});
             t.Play();
             t.RunScript("_SetActiveSpiritHOWorld('b', 'l')");
         },
     .switchEnds = "b", .switchCall = testsupport::kSceneInA, .switchRefused = true,
     .switchEndsInMode = OGameManager::GAME_MODE_SPIRIT_HO},
    {script_event::kOnNookStart, "a close-up opened", "OnNookStart_n",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_SetActiveNook('n')");
     }},
    {script_event::kOnNookStart, "a close-up reopened by a load", "OnNookStart_n", &ContinueWithTheCloseUpOpen},
};
const testsupport::sEventRowsRegistered kSceneRowsRegistered(kSceneRows);

void ClickBubble(ScriptEventTable& t) {
    t.Frames(30);
    ASSERT_FALSE(t.game->CustomBubbles.empty());
    t.game->CustomBubbles.back()->Bubble->OnMouseDown(MOUSE_BUTTON_LEFT, 15.0f, 25.0f);
}

void CloseScriptDialog(ScriptEventTable& t) {
    if (t.game->DialogFromScript) t.Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1);
}

const sEventRow kMessageRows[] = {
    {script_event::kOnBubbleClosed, "a fixed bubble clicked away", "OnBubbleClosed_fixed",
     [](ScriptEventTable& t) {
         t.Play();
         t.game->CreateFixedBubbleFromScript("message_bubble_normal", "fixed", true, true);
         t.Frames(30);
         t.game->OnMouseDown(OVector2(5, 5), 0);
         t.FramesUntilHeard();
     }},
    {script_event::kOnBubbleClosed, "a custom bubble clicked away", "OnBubbleClosed_x",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, true)");
         ClickBubble(t);
         t.FramesUntilHeard();
     }},
    {script_event::kOnBubbleClosed, "a custom bubble deleted by the script", "OnBubbleClosed_x",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
         t.Frames(30);
         t.RunScript("_DeleteCustomBubble('x')");
         t.FramesUntilHeard();
     }},
    {script_event::kOnBubbleClosed, "a custom bubble replaced by one of its id", "OnBubbleClosed_x",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
     }},
    {script_event::kOnBubbleClosed, "every custom bubble deleted by the script", "OnBubbleClosed_x",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
         t.RunScript("_DeleteAllCustomBubbles()");
     }},
    // The switch under way stands; one asked as it closes the bubbles goes.
    {.event = script_event::kOnBubbleClosed, .place = "a switch closing the custom bubbles",
     .heard = "OnBubbleClosed_x",
     .raise =
         [](ScriptEventTable& t) {
             t.Play();
             t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
             t.game->SetActiveWorld("b");
         },
     .switchTo = "a", .switchEnds = "b", .switchRefused = true},
    {script_event::kOnCustomBubbleMouseDown, "a custom bubble pressed", "OnCustomBubbleMouseDown_x",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateCustomBubble('x', 'mono', 10, 20, 300, 9, false)");
         ClickBubble(t);
     }},
    {script_event::kOnDialogClosed, "a script's dialog answered", "OnDialogClosed_ask",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateDialog('Ok', 'ask')");
         t.Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1);
     }},
    // The leave closes the question as the player's no would: the leave
    // under way stands.
    {script_event::kOnDialogClosed, "a script's dialog closed by a leave", "OnDialogClosed_ask",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_CreateDialog('YesNo', 'ask') _ExitFromScript()");
     },
     "b", nullptr, kExit, &CloseScriptDialog},
    {script_event::kOnDialogStrategyGuideClosed, "the guide closed", "OnDialogStrategyGuideClosed",
     [](ScriptEventTable& t) {
         t.Play();
         t.Raise(GAME_EVENT_GUIDE_OPEN);
         t.Raise(GAME_EVENT_GUIDE_CLOSED);
     }},
};
const testsupport::sEventRowsRegistered kMessageRowsRegistered(kMessageRows);

}  // namespace

TEST_F(ScriptEventLeave, EachEventOfTheWorldsAndTheSwitchesMayLeaveOrSwitch) { RunRows(kWorldRows); }

TEST_F(ScriptEventLeave, EachEventOfAScenesStartOrACloseUpMayLeaveOrSwitch) { RunRows(kSceneRows); }

TEST_F(ScriptEventLeave, EachEventOfTheBubblesAndTheDialogsMayLeaveOrSwitch) { RunRows(kMessageRows); }

namespace {

// Events raised into the menu's and the cut-scenes' scripts, whose API has
// no leave and no switch of game play.
const char* const kNotGamePlay[] = {
    script_event::kOnMusicMenuStart, script_event::kOnMusicMenuStop, script_event::kOnMenuStop,
    script_event::kOnStageStart, script_event::kOnStageStop,
};

// The map's and the trophies' events have their rows in the map dialog's
// table (MapDialog.EachScriptEventOfTheMapOrTheTrophiesMayLeaveOrSwitch).
const char* const kInTheMapsTable[] = {
    script_event::kOnDialogMapOpened,  script_event::kOnDialogMapClosed,  script_event::kOnDialogMapFastTravelFrom,
    script_event::kOnDialogMapTabButtonPressed, script_event::kOnDialogTrophyOpened,
    script_event::kOnDialogTrophyClosed,
};

// The event names the program has, read from their header.
std::set<std::string> EventNames() {
    std::ifstream file(PROJECT_SOURCE_DIR "/game/script/ScriptEventNames.h");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    const std::regex constant(R"re(inline constexpr char k\w+\[\] = "([^"]+)";)re");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), constant); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

}  // namespace

// An event added to game play later needs a row too.
TEST(ScriptEventTableRows, EveryEventOfGamePlayHasARow) {
    const std::set<std::string> names = EventNames();
    ASSERT_GT(names.size(), 50u);
    std::set<std::string> covered;
    for (const sEventRow* row : testsupport::AllEventRows()) {
        covered.insert(row->event);
        // The name raised is the format's.
        const std::string format = row->event;
        const std::string head = format.substr(0, format.find('%'));
        EXPECT_EQ(std::string(row->heard).substr(0, head.size()), head) << row->heard;
    }
    for (const char* name : kInTheMapsTable) covered.insert(name);
    for (const char* name : kNotGamePlay) covered.insert(name);
    for (const std::string& name : names) EXPECT_TRUE(covered.count(name)) << name << " has no row";
    for (const std::string& name : covered) EXPECT_TRUE(names.count(name)) << name << " is no event";
}
