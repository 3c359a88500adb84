/*
 * Drives the per-system script timer from Lua and from C++. _CreateTimer and _DeleteTimer queue
 * timers as created or deleted. Each RefreshScriptTimers call moves the queued changes into the
 * running map, steps every running timer one tick, and fires OnTimerEnded_<name> for each timer
 * that reaches its end. The fixture loads the kRecorder script together with a case's setup, then
 * refreshes a given number of times, setting the Lua refresh counter and running its at-hook
 * before each refresh. Other tests read the running, created and deleted maps directly, round-trip
 * them through OGameSaver, and check the failures for bad arguments, a wrong save marker and a
 * refresh before Create.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/OGameSaver.h"
#include "tests/game/script/ScriptFixture.h"

using scripttest::Global;
using scripttest::ScriptTest;

namespace {

// Every timer end appends "<name>@<refresh>" to `log`; `at[n]` runs before
// refresh n, as module scripts run before that tick's refresh; `onEnd[name]`
// runs inside the end event.
const char kRecorder[] =
    "log = '' refresh = 0 at = {} onEnd = {}\n"
    "for _, n in ipairs({'a', 'b', 'c'}) do\n"
    "  _G['OnTimerEnded_' .. n] = function()\n"
    "    log = log .. n .. '@' .. refresh .. ' '\n"
    "    if onEnd[n] then onEnd[n]() end\n"
    "  end\n"
    "end\n";

class OScriptTimerTest : public ScriptTest {
protected:
    // kRecorder is prepended so that the setup code can use log, at and onEnd; Create runs the
    // whole script, so setup timers exist before refresh 1.
    void Load(const std::string& setup) {
        Script("maps/m.script", std::string(kRecorder) + setup);
        OScriptSystem::New()->Create();
    }
    // Refreshes are numbered from 1, and Lua's refresh is set before the timers step, so a timer
    // ending during refresh i logs "@i".
    void Refresh(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string tick =
                "refresh = " + std::to_string(i) + " if at[refresh] then at[refresh]() end";
            // A failing hook returns from Refresh only, which skips the refreshes that remain.
            ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(tick.c_str()), 0);
            OScriptSystem::G()->GetScriptTimer().RefreshScriptTimers();
        }
    }
    OScriptTimer& Timer() { return OScriptSystem::G()->GetScriptTimer(); }
};

// Seconds become ticks at 60 a second, truncated toward zero, and a timer steps +1 or -1 toward
// its end.
TEST_F(OScriptTimerTest, TimersEndAtTheirTickInNameOrder) {
    struct Case {
        const char* title;
        const char* setup;  // runs while the scripts load, before refresh 1
        int refreshes;
        const char* log;
    };
    // Worked cases: 'a', 0, 2 runs from 0 to 120 and ends at refresh 120; 5, 2 counts 300 down to
    // 120, which is 180 steps; 0.01 s truncates to 0 ticks, equal to the start, so that timer
    // never ends; -0.5 s gives -30, ending after 30 steps. A timer restarted before refresh 30
    // steps during refreshes 30 to 89, which is 60 ticks. One created inside refresh 60 waits for
    // refresh 61 and ends at 90. Deletions apply at the next refresh, so a 'b' deleted in a's end
    // event still fires in that refresh.
    const Case kCases[] = {
        {"two seconds up", "_CreateTimer('a', 0, 2)", 200, "a@120 "},
        {"counting down", "_CreateTimer('a', 5, 2)", 300, "a@180 "},
        {"equal ticks never end", "_CreateTimer('a', 0, 0) _CreateTimer('b', 0, 0.01)", 400, ""},
        {"negatives truncate toward zero",
         "_CreateTimer('a', -0.5, 0) _CreateTimer('b', 1, -0.01)", 100, "a@30 b@60 "},
        {"delete then create keeps the new timer",
         "_CreateTimer('a', 0, 1) _DeleteTimer('a') _CreateTimer('a', 0, 0.5)", 100, "a@30 "},
        {"create then delete leaves none", "_CreateTimer('a', 0, 1) _DeleteTimer('a')", 100, ""},
        {"a running timer is deleted at the next refresh",
         "_CreateTimer('a', 0, 1) at[10] = function() _DeleteTimer('a') end", 100, ""},
        {"deleting an unknown name does nothing", "_DeleteTimer('z') _CreateTimer('a', 0, 0.5)", 40,
         "a@30 "},
        {"the same name restarts a running timer",
         "_CreateTimer('a', 0, 1) at[30] = function() _CreateTimer('a', 0, 1) end", 200, "a@89 "},
        {"ending together fires in name order, a deleted second one too",
         "_CreateTimer('b', 0, 1) _CreateTimer('a', 0, 1)\n"
         "onEnd.a = function() _DeleteTimer('b') end",
         100, "a@60 b@60 "},
        {"one made in an end event steps from the next refresh",
         "_CreateTimer('a', 0, 1) onEnd.a = function() _CreateTimer('b', 0, 0.5) end", 100,
         "a@60 b@90 "},
        {"an end event that fails leaves the walk going",
         "_CreateTimer('a', 0, 1) _CreateTimer('b', 0, 1) onEnd.a = function() error('x') end", 100,
         "a@60 b@60 "},
    };
    // Each case builds a fresh system from its own setup.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        Load(c.setup);
        Refresh(c.refreshes);
        EXPECT_EQ(Global(*OScriptSystem::G(), "log"), c.log);
        // Deleting the system lets the next case's Load call New again.
        OScriptSystem::Delete();
    }
}

// Timers made while the script loads stay in the created map until the first refresh, so the
// values read here are the results of truncation: 5 s gives 300 ticks and 2 s gives 120, stepping
// -1; -0.5 s gives -30 and -0.01 s gives 0, stepping +1.
TEST_F(OScriptTimerTest, CreateTruncatesSecondsToTicks) {
    Load("_CreateTimer('a', 5, 2) _CreateTimer('b', -0.5, -0.01) _CreateTimer('c', 1e30, 0)");
    const OScriptTimer::TimerMap& created = Timer().GetCreatedScriptTimers();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created.at("a").Current, 300);
    EXPECT_EQ(created.at("a").End, 120);
    EXPECT_EQ(created.at("a").Step, -1);
    EXPECT_EQ(created.at("b").Current, -30);
    EXPECT_EQ(created.at("b").End, 0);
    EXPECT_EQ(created.at("b").Step, 1);
    // Beyond int32 the value is what the x86 conversion gave.
    EXPECT_EQ(created.at("c").Current, INT32_MIN);
}

// Each system owns its timer: the game-play created map holds only "game", although the menu and
// cut-scene scripts created theirs afterwards.
TEST_F(OScriptTimerTest, EachSystemRunsItsOwnTimers) {
    Script("menu.script", "_CreateTimer('menu', 0, 1)");
    Script("cutscenes_m/cutscene_00.script", "_CreateTimer('cut', 0, 1)");
    Load("_CreateTimer('game', 0, 1)");
    OScriptSystemMenu::New()->Create();
    OScriptSystemCutscene::New()->Create();
    EXPECT_EQ(Timer().GetCreatedScriptTimers().count("game"), 1u);
    EXPECT_EQ(OScriptSystemMenu::G()->GetScriptTimer().GetCreatedScriptTimers().count("menu"), 1u);
    EXPECT_EQ(OScriptSystemCutscene::G()->GetScriptTimer().GetCreatedScriptTimers().count("cut"),
              1u);
    EXPECT_EQ(Timer().GetCreatedScriptTimers().size(), 1u);
}

// A string in place of the seconds and a number in place of the name both fail the argument
// checks, so pcall yields false and neither map records anything.
TEST_F(OScriptTimerTest, ArgumentsAreTypedLikeEveryScriptFunction) {
    Load("ok = pcall(_CreateTimer, 'a', '1', 2)\n"
         "ok2 = pcall(_DeleteTimer, 3)\n");
    EXPECT_EQ(Global(*OScriptSystem::G(), "ok"), "false");
    EXPECT_EQ(Global(*OScriptSystem::G(), "ok2"), "false");
    EXPECT_TRUE(Timer().GetCreatedScriptTimers().empty());
    EXPECT_TRUE(Timer().GetDeletedScriptTimers().empty());
}

// After 10 refreshes, a has stepped from 0 to 10 and b from 300 down to 290; c, a and z are
// changed from C++ and so stay queued in the created and deleted maps.
TEST_F(OScriptTimerTest, SaveAndLoadKeepAllThreeLists) {
    Load("_CreateTimer('a', 0, 1) _CreateTimer('b', 5, 2)");
    Refresh(10);
    Timer().CreateTimer("c", 0, 3);
    Timer().DeleteTimer("a");
    Timer().DeleteTimer("z");
    const std::string path = Home / "timers.save";
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        Timer().SaveGamePlay(saver);
        saver.Close();
    }
    // Written running, then created, then deleted, one value per CRLF line, each timer as name,
    // current, end and step; the deleted list keeps 'z', although no such timer exists.
    EXPECT_EQ(testsupport::ReadFile(path),
              ")\r\n2\r\n[\r\na\r\n10\r\n60\r\n1\r\nb\r\n290\r\n120\r\n-1\r\n"
              "]\r\n1\r\n{\r\nc\r\n0\r\n180\r\n1\r\n"
              "}\r\n2\r\n(\r\na\r\nz\r\n");

    OScriptTimer loaded;
    // The stale timer must not survive the load; the size check in `same` would catch it.
    loaded.CreateTimer("stale", 0, 1);
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    loaded.LoadGamePlay(saver);
    // Compares two maps by name and by Current, End and Step.
    auto same = [](const OScriptTimer::TimerMap& x, const OScriptTimer::TimerMap& y) {
        if (x.size() != y.size()) return false;
        for (const auto& [name, t] : x) {
            auto it = y.find(name);
            if (it == y.end() || it->second.Current != t.Current || it->second.End != t.End ||
                it->second.Step != t.Step)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(same(loaded.GetScriptTimers(), Timer().GetScriptTimers()));
    EXPECT_TRUE(same(loaded.GetCreatedScriptTimers(), Timer().GetCreatedScriptTimers()));
    EXPECT_EQ(loaded.GetDeletedScriptTimers(), Timer().GetDeletedScriptTimers());
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();
}

// The file opens with a marker other than the first one the reader expects, so LoadGamePlay throws
// a C string.
TEST_F(OScriptTimerTest, AWrongMarkerThrows) {
    // A section that begins with another marker than the stream's next one.
    const std::string path = Home.Write("timers.save", "[\r\n0\r\n]\r\n");
    OScriptTimer loaded;
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    try {
        loaded.LoadGamePlay(saver);
        FAIL() << "loaded";
    } catch (const char* error) {
        EXPECT_STREQ(error, "Missing marker");
    }
}

// The system is made with New but never created. Sixty refreshes bring timer a, 0 to 60 ticks, to
// its end, and firing the end event there must panic with a message naming ScriptSystemBase.
TEST_F(OScriptTimerTest, ARefreshBeforeCreateIsFatal) {
    OScriptSystem* system = OScriptSystem::New();
    system->GetScriptTimer().CreateTimer("a", 0, 1);
    auto refresh = [system] {
        for (int i = 0; i < 60; ++i) system->GetScriptTimer().RefreshScriptTimers();
    };
    EXPECT_PANIC(refresh(), "ScriptSystemBase");
}

}  // namespace
