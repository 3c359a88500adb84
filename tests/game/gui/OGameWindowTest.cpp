/*
 * Drives OGameWindow's GUI tick clock from a fake clock, one frame at a time, and checks how many
 * ticks each frame runs and at which times. The fixture maps test-chosen times onto the program
 * clock through an offset and records a child widget's Tick and Render calls. The cases cover step
 * spacing, catch-up after a late frame, and rebasing on the hundredth tick, after a large gap and
 * after the clock wraps. They end with a fatal assertion for a tick earlier than the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/OGameWindow.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/GameWindowData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

using testsupport::FakeClock;
using testsupport::RecordingWidget;
using testsupport::WidgetTestWindow;
using Log = std::vector<std::string>;

namespace {

class GameWindowClock : public ::testing::Test {
protected:
    GameWindowClock() {
        // The program clock counts from its own start; tests name its values.
        Offset = FakeClock::Now() - KMiscTools::getMilliseconds();
        SetNow(1000);
        game = win.Adopt(new OGameWindow);
        game->Create(&win.Window);
        child = win.Make("child", game, 0, 0, 10, 10);
        child->RecordUpdates = true;
    }

    // With the offset taken at construction, SetNow(1000) makes the program clock read 1000.
    void SetNow(uint32_t ms) { FakeClock::Set(Offset + ms); }
    // Runs one frame at the given clock value; returns the ticks it ran.
    uint64_t FrameAt(uint32_t ms) {
        SetNow(ms);
        const uint64_t before = game->GuiTickCounter;
        win.Frame();
        // The counter's difference is the number of ticks this frame ran.
        return game->GuiTickCounter - before;
    }

    testsupport::LogCapture log;
    testsupport::FakeEngine engine;
    testsupport::GameWindowData data;
    // Members are built in declaration order, so the log capture, fake engine, data and clock
    // exist before the test window and outlive it.
    FakeClock Clock{5000};
    uint32_t Offset = 0;
    WidgetTestWindow win{false};
    OGameWindow* game = nullptr;
    RecordingWidget* child = nullptr;
};

}  // namespace

TEST_F(GameWindowClock, CreateMakesItTheGameWindowOfItsTree) {
    EXPECT_EQ(game->GetGameWindow(), game);
    EXPECT_EQ(child->GetGameWindow(), game);
    EXPECT_EQ(game->GetParent(), &win.Window);
    EXPECT_EQ(game->Width, 1366);
    EXPECT_EQ(game->Height, 854);
    EXPECT_GE(game->WidgetCollectionIdx, 0);
}

TEST_F(GameWindowClock, FirstFrameTicksOnceThenTheTreeUpdates) {
    win.TakeLog();
    EXPECT_EQ(FrameAt(1000), 1u);
    EXPECT_EQ(game->LastGuiTickTime, 1000u);
    EXPECT_EQ(game->GuiBaseTime, 1000u);
    EXPECT_EQ(game->GuiTicksSinceBase, 1);
    EXPECT_EQ(win.TakeLog(), (Log{"child.Tick(0,60)", "child.Render"}));
    // Same time again: nothing to run.
    EXPECT_EQ(FrameAt(1000), 0u);
}

TEST_F(GameWindowClock, TicksFallOnTruncatedMultiplesOfTheFloatStep) {
    FrameAt(1000);
    EXPECT_EQ(FrameAt(1016), 0u);  // a tick is due only a whole step after the last
    // The step is about 16.67 ms; tick times are the base plus whole steps, truncated, so tick 1
    // falls at 1016.
    EXPECT_EQ(FrameAt(1017), 1u);
    EXPECT_EQ(game->LastGuiTickTime, 1016u);
    EXPECT_EQ(FrameAt(1050), 2u);  // ticks 2 and 3: 1033, 1049 (not 1050)
    EXPECT_EQ(game->LastGuiTickTime, 1049u);
    EXPECT_EQ(FrameAt(1100), 3u);  // tick 6 at 1099
    EXPECT_EQ(game->LastGuiTickTime, 1099u);
    EXPECT_EQ(FrameAt(1115), 0u);  // 16 ms is a little short of a step
}

TEST_F(GameWindowClock, LateFrameCatchesUpBelowTheLimitAndRebasesAboveIt) {
    FrameAt(1000);
    // 150 ms late: nine steps fit, 9 × 16.67 truncates to 1149, and the base stays.
    EXPECT_EQ(FrameAt(1150), 9u);
    EXPECT_EQ(game->LastGuiTickTime, 1149u);
    EXPECT_EQ(game->GuiBaseTime, 1000u);

    EXPECT_EQ(FrameAt(1400), 1u);  // 251 ms behind: one tick and a new base
    EXPECT_EQ(game->LastGuiTickTime, 1400u);
    EXPECT_EQ(game->GuiBaseTime, 1400u);
    EXPECT_EQ(game->GuiTicksSinceBase, 1);
    EXPECT_EQ(FrameAt(1417), 1u);
    EXPECT_EQ(game->LastGuiTickTime, 1416u);
}

TEST_F(GameWindowClock, HundredthTickFromABaseBecomesTheNextBase) {
    FrameAt(1000);
    for (uint32_t t = 1100; t < 2666; t += 100) FrameAt(t);
    FrameAt(2666);
    // One tick at 1000 plus a hundred more; the hundredth lands at 1000 + 100 × 16.67, truncated
    // to 2666, and becomes the base.
    EXPECT_EQ(game->GuiTickCounter, 101u);
    EXPECT_EQ(game->LastGuiTickTime, 2666u);
    EXPECT_EQ(game->GuiBaseTime, 2666u);
    EXPECT_EQ(game->GuiTicksSinceBase, 1);
    EXPECT_EQ(FrameAt(2683), 1u);
    EXPECT_EQ(game->LastGuiTickTime, 2682u);
}

TEST_F(GameWindowClock, WrappedClockRebasesInsteadOfStopping) {
    FrameAt(0xFFFFFF00u);
    // 0x40 is 64 ms: three steps fit, and a fourth would need 66.7.
    EXPECT_EQ(FrameAt(0xFFFFFF40u), 3u);
    // The clock wrapped to 20, below the last tick time, so the window ticks once and rebases at
    // 20.
    EXPECT_EQ(FrameAt(20), 1u);
    EXPECT_EQ(game->LastGuiTickTime, 20u);
    EXPECT_EQ(game->GuiBaseTime, 20u);
    EXPECT_EQ(FrameAt(37), 1u);
}

TEST_F(GameWindowClock, TickNumbersCountEveryTick) {
    FrameAt(1000);
    // 34 ms after the first tick, two more ticks run, at 1016 and 1033.
    FrameAt(1034);
    Log ticks;
    for (const std::string& line : win.TakeLog()) {
        if (line.find(".Tick") != std::string::npos) ticks.push_back(line);
    }
    EXPECT_EQ(ticks, (Log{"child.Tick(0,60)", "child.Tick(1,60)", "child.Tick(2,60)"}));
}

TEST(OGameWindowDeathTest, TickBeforeTheLastIsFatal) {
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            testsupport::FakeEngine engine;
            testsupport::GameWindowData data;
            WidgetTestWindow win(false);
            auto* game = new OGameWindow;
            game->Create(&win.Window);
            game->UpdateGuiPreciseTick(500, true);
            game->UpdateGuiPreciseTick(499, false);
        },
        "Assertion -> guiTickTime >= LastGuiTickTime <- failed");
}
