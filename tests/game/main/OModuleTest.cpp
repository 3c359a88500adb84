/*
 * Checks the module base class's game clock, pause counting, save format and event routing through
 * a recording subclass. ModuleClock makes one module with the precise clock over the fixture's two
 * game windows. Each frame sets the fake clock, updates the primary window's router and compares
 * the ticks the module got and LastGameTickTime. The ClockCase tables trace precise stepping
 * (anchor plus truncated multiples of 1000/60 ms) and integer 16 ms stepping, long gaps, clock
 * wraparound and pauses, each on a fresh module so no anchor carries over between cases.
 */
#include "game/main/OModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OGameSaver.h"
#include "game/gui/GameEvent.h"
#include "game/main/OModuleEventRouter.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/Death.h"
#include "tests/support/RecordingWidget.h"
#include "tests/support/TempDir.h"

using Ticks = std::vector<uint64_t>;

namespace {

// Records its ticks, its pause calls and the events it is handed.
class RecordingModule : public OModule {
public:
    // The base class passes 60 ticks per second to every tick.
    void Tick(uint64_t tick, int32_t tickFps) override {
        EXPECT_EQ(tickFps, 60);
        Ticked.push_back(tick);
    }
    void SetPauseDescendant(bool pause) override { Pauses.push_back(pause); }
    // The return value decides whether the event stops here or goes on to the game window.
    bool OnEvent(OGameWindow* window, OWidget* sender, int32_t id, int32_t param) override {
        Events.push_back({window, sender, id, param});
        return Handles;
    }

    struct sEvent {
        OGameWindow* window;
        OWidget* sender;
        int32_t id;
        int32_t param;
    };
    Ticks Ticked;
    std::vector<bool> Pauses;
    std::vector<sEvent> Events;
    bool Handles = false;
};

class ModuleClock : public moduletest::ModuleTest {
protected:
    // Create makes the routers on the game windows; the precise clock is switched on after
    // construction, which defaults to off.
    ModuleClock() {
        module.Create();
        module.UsePreciseClock = true;
    }

    // One frame through the primary router at that clock value; the ticks it
    // ran.
    Ticks FrameAt(uint32_t ms) {
        SetNow(ms);
        module.Ticked.clear();
        // Only the primary router drives the clock; the 10 ms frame time is not what sets the
        // ticks, the fake clock is.
        module.Routers[0]->Update(10.0f);
        return module.Ticked;
    }

    RecordingModule module;
};

// lastTickTime is the expected LastGameTickTime after the frame.
struct Frame {
    uint32_t at;
    int32_t pause;  // +1: SetPause(true) before the frame, -1: SetPause(false)
    Ticks ticks;
    uint64_t lastTickTime;
};
struct ClockCase {
    const char* what;
    bool precise;
    std::vector<Frame> frames;
};

}  // namespace

TEST_F(ModuleClock, ConstructionSetsTheStepsAndCreateTheRouters) {
    RecordingModule fresh;
    // 1000/60 ms as float, and its whole-millisecond part for the integer clock.
    EXPECT_FLOAT_EQ(fresh.PreciseStep, 16.666666f);
    EXPECT_EQ(fresh.FixedStep, 16u);
    EXPECT_FALSE(fresh.UsePreciseClock);
    EXPECT_EQ(fresh.Routers[0], nullptr);
    EXPECT_EQ(fresh.LastGameTickTime, 0u);

    ASSERT_NE(module.Routers[0], nullptr);
    ASSERT_NE(module.Routers[1], nullptr);
    EXPECT_EQ(module.Routers[0]->GetParent(), GameWindow(0));
    EXPECT_EQ(module.Routers[1]->GetParent(), GameWindow(1));
    EXPECT_EQ(module.Routers[1]->GetGameWindow(), GameWindow(1));
    EXPECT_EQ(module.Routers[0]->Module, &module);
}

// While paused, the recorded time follows the clock in whole 16 ms steps (1100 gives 1000 + 6 x 16
// = 1096) and jumps to the clock after a gap, so resuming does not run the missed ticks.
TEST_F(ModuleClock, FramesGiveTheTicksOfTheClockScript) {
    const ClockCase cases[] = {
        {"first update: exactly tick 0", true, {{1000, 0, {0}, 1000}, {1000, 0, {}, 1000}}},
        {"a step is due a whole float step after the anchor",
         true,
         {{1000, 0, {0}, 1000}, {1016, 0, {}, 1000}, {1017, 0, {1}, 1016}, {1050, 0, {2, 3}, 1049}}},
        {"150 ms after the anchor: anchor + trunc(k x step) for k = 1..9",
         true,
         {{1000, 0, {0}, 1000}, {1150, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1149}}},
        {"150 ms after a later step",
         true,
         {{1000, 0, {0}, 1000}, {1020, 0, {1}, 1016}, {1166, 0, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1166}}},
        {"250 ms: one tick and a new anchor",
         true,
         {{1000, 0, {0}, 1000}, {1250, 0, {1}, 1250}, {1267, 0, {2}, 1266}}},
        {"paused frames move the time only; no burst after the resume",
         true,
         {{1000, 0, {0}, 1000},
          {1100, +1, {}, 1096},
          {1500, 0, {}, 1500},
          {1510, -1, {}, 1500},
          {1517, 0, {1}, 1516},
          {1534, 0, {2}, 1533}}},
        {"nested pauses need as many resumes",
         true,
         {{1000, 0, {0}, 1000}, {1010, +1, {}, 1000}, {1020, +1, {}, 1016}, {1040, -1, {}, 1032},
          {1060, -1, {1}, 1048}}},
        {"the clock wraps: one tick, a new anchor, then ticking as usual",
         true,
         {{0xFFFFFFF0u, 0, {0}, 0xFFFFFFF0u}, {5, 0, {1}, 5}, {5, 0, {}, 5}, {22, 0, {2}, 21}, {38, 0, {3}, 38}}},
        {"the integer clock: 16 ms steps, one tick after a gap over 200 ms",
         false,
         {{1000, 0, {0}, 1000}, {1015, 0, {}, 1000}, {1020, 0, {1}, 1016}, {1050, 0, {2, 3}, 1048},
          {1300, 0, {4}, 1300}}},
    };
    // A fresh module per case starts with no anchor, so each case's first frame is tick 0.
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingModule fresh;
        fresh.Create();
        fresh.UsePreciseClock = c.precise;
        for (const Frame& frame : c.frames) {
            SCOPED_TRACE(frame.at);
            if (frame.pause) fresh.SetPause(frame.pause > 0);
            SetNow(frame.at);
            fresh.Ticked.clear();
            fresh.Routers[0]->Update(10.0f);
            EXPECT_EQ(fresh.Ticked, frame.ticks);
            EXPECT_EQ(fresh.LastGameTickTime, frame.lastTickTime);
        }
    }
}

TEST_F(ModuleClock, TenMillisecondFramesRunAHundredTicksPerAnchorPeriod) {
    FrameAt(1000);
    for (uint32_t at = 1010; at <= 2670; at += 10) EXPECT_LE(FrameAt(at).size(), 1u) << at;
    // 100 x 16.666666 truncates to 1666, so the 100th tick lands at 2666 and the anchor moves
    // there with the count back at 1.
    EXPECT_EQ(module.GetTickCount(), 101u);  // tick 0 set the anchor, 100 more
    EXPECT_EQ(module.LastGameTickTime, 2666u);
    EXPECT_EQ(module.PreciseBaseTime, 2666u);
    EXPECT_EQ(module.PreciseTicksSinceBase, 1);
}

// A tick may switch the game state, which deletes the module mid catch-up.
TEST_F(ModuleClock, ATickThatDeletesTheModuleEndsTheCatchUp) {
    // Deletes itself on tick 2, the second of the nine due at 1150, as a game-state switch would.
    struct SelfDeleting : RecordingModule {
        void Tick(uint64_t tick, int32_t tickFps) override {
            if (tick == 2) delete this;
        }
    };
    auto* doomed = new SelfDeleting;
    doomed->Create();
    doomed->UsePreciseClock = true;
    OModuleEventRouter* router = doomed->Routers[0];
    SetNow(1000);
    router->Update(10.0f);
    SetNow(1150);  // nine ticks due; the third ends it
    // Updated through the window, whose child list the deleted module's router must already have
    // left.
    GameWindow(0)->OWidget::Update(10.0f);
    EXPECT_EQ(GameWindow(0)->GetFirstChild(), module.Routers[0]);
}

// Frames on the secondary router deliver nothing and leave the clock unset, so the first primary
// frame still gives tick 0.
TEST_F(ModuleClock, TheSecondWindowsRouterLeavesTheClockAlone) {
    SetNow(1000);
    module.Routers[1]->Update(10.0f);
    EXPECT_TRUE(module.Ticked.empty());
    EXPECT_EQ(module.LastGameTickTime, 0u);
    EXPECT_EQ(FrameAt(1000), Ticks{0});
}

TEST_F(ModuleClock, PausesNestAndOneResumeTooManyIsFatal) {
    module.SetPause(true);
    module.SetPause(true);
    module.SetPause(false);
    EXPECT_TRUE(module.IsPaused());
    module.SetPause(false);
    EXPECT_FALSE(module.IsPaused());
    EXPECT_EQ(module.Pauses, (std::vector<bool>{true, true, false, false}));

    // Makes the fatal assertion catchable so the log can be inspected.
    testsupport::ScopedExitThrows exitThrows;
    EXPECT_THROW(module.SetPause(false), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("Assertion -> Pause >= 0 <- failed"));
}

TEST_F(ModuleClock, SaveAndLoadCarryOnlyTheTickCount) {
    testsupport::TempDir temp;
    const std::string path = temp / "module.save";
    FrameAt(1000);
    // 1000 + trunc(2 x 16.67) = 1033, so ticks 1 and 2 are due at 1034.
    FrameAt(1034);  // ticks 0..2
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        module.SaveGamePlay(saver);
        saver.Close();
    }

    RecordingModule loaded;
    loaded.Create();
    loaded.UsePreciseClock = true;
    // Pausing before the load shows the load leaves the pause count alone.
    loaded.SetPause(true);
    {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        loaded.LoadGamePlay(saver);
        saver.Close();
    }
    EXPECT_EQ(loaded.GetTickCount(), 3u);
    EXPECT_TRUE(loaded.IsPaused());
    // The clock is not restored, so the first frame after resuming anchors anew and runs tick 3.
    EXPECT_EQ(loaded.LastGameTickTime, 0u);
    loaded.SetPause(false);
    SetNow(5000);
    loaded.Routers[0]->Update(10.0f);
    EXPECT_EQ(loaded.Ticked, Ticks{3});

    // A tick count with no marker after it.
    const std::string wrong = temp.Write("wrong.save", "3\r\n");
    OGameSaver saver;
    saver.CreateToRead(wrong.c_str());
    std::string error;
    try {
        loaded.LoadGamePlay(saver);
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, "Missing marker");
    // Tick 3 left the count at 4, and the failed load is expected to leave it there.
    EXPECT_EQ(loaded.GetTickCount(), 4u);
}

TEST_F(ModuleClock, EventsFromTheViewsReachTheModuleThenTheGameWindow) {
    std::vector<std::string> log;
    auto* view = new testsupport::RecordingWidget("view", &log);
    view->Create(module.Routers[0]);
    struct Case {
        bool moduleHandles;
        bool quitRequested;  // the game window acted on the event
    };
    // The handled case runs first, before any quit has been requested, so the flag can only come
    // from the unhandled one.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.moduleHandles);
        module.Events.clear();
        module.Handles = c.moduleHandles;
        view->SendEvent(view, GAME_EVENT_QUIT, 7);
        ASSERT_EQ(module.Events.size(), 1u);
        EXPECT_EQ(module.Events[0].window, GameWindow(0));
        EXPECT_EQ(module.Events[0].sender, view);
        EXPECT_EQ(module.Events[0].id, GAME_EVENT_QUIT);
        EXPECT_EQ(module.Events[0].param, 7);
        EXPECT_EQ(gEngine->IsQuitRequested(), c.quitRequested);
    }
    delete view;
}
