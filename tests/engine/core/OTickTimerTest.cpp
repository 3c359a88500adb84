/*
 * Tests OTickTimer, a set of integer timers kept in slots addressed by OIdx. TickAll moves every
 * timer that is not manual one step toward its end value, while a manual timer moves only on Tick,
 * and neither ever passes the end. SaveGamePlay writes a marker, the slot count, and then each
 * slot, with freed and not-saved timers written as free. LoadGamePlay rebuilds the same slots, so
 * saved indices stay valid. Also checks the cubic Bezier point from OSpline and the assertions
 * that guard misuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/core/OSpline.h"
#include "engine/core/OTickTimer.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using testsupport::LogCapture;
using testsupport::TempDirTest;

namespace {

// The values a timer takes over the given number of TickAll calls.
std::string TickValues(OTickTimer& timers, OIdx idx, int ticks) {
    // The starting value is included, so the text holds ticks + 1 numbers.
    std::string values = std::to_string(timers.GetTimerValue(idx));
    for (int i = 0; i < ticks; ++i) {
        timers.TickAll();
        values += " " + std::to_string(timers.GetTimerValue(idx));
    }
    return values;
}

TEST(OTickTimer, CountsTowardsTheEndAndStops) {
    struct Case {
        int32_t start, end, step;  // step 0: the plain form
        int ticks;
        const char* values;
    } cases[] = {
        {0, 3, 0, 5, "0 1 2 3 3 3"},
        {10, 0, 0, 11, "10 9 8 7 6 5 4 3 2 1 0 0"},
        {5, 5, 0, 2, "5 5 5"},
        {0, 10, 4, 4, "0 4 8 10 10"},
        {7, 0, -5, 2, "7 2 0"},
    };
    for (const Case& c : cases) {
        OTickTimer timers;
        OIdx idx =
            c.step ? timers.AddTimer(c.start, c.end, c.step) : timers.AddTimer(c.start, c.end);
        EXPECT_EQ(TickValues(timers, idx, c.ticks), c.values) << c.start << " -> " << c.end;
        EXPECT_TRUE(timers.IsTimerFinished(idx));
        EXPECT_EQ(timers.GetTimerEndValue(idx), c.end);
    }
}

TEST(OTickTimer, ManualTimersMoveOnlyOnTick) {
    OTickTimer timers;
    OIdx manual = timers.AddTimer(0, 2);
    OIdx automatic = timers.AddTimer(0, 2);
    // The manual timer is now skipped by TickAll.
    timers.SetTimerManualTick(manual);
    timers.TickAll();
    EXPECT_EQ(timers.GetTimerValue(manual), 0);
    EXPECT_EQ(timers.GetTimerValue(automatic), 1);
    timers.Tick(manual);
    timers.Tick(manual);
    // The third Tick would reach 3, beyond the end of 2, so the value stays at 2.
    timers.Tick(manual);
    EXPECT_EQ(timers.GetTimerValue(manual), 2);
    EXPECT_EQ(timers.GetTimerValue(automatic), 1);
}

TEST(OTickTimer, DeletingResetsTheIndexAndWarnsWhenInvalid) {
    LogCapture capture;
    OTickTimer timers;
    OIdx idx = timers.AddTimer(0, 1);
    // DeleteTimer takes the index by reference and sets it to -1.
    timers.DeleteTimer(idx);
    EXPECT_EQ(static_cast<int32_t>(idx), -1);
    EXPECT_FALSE(capture.Contains("Invalid timerIdx"));
    OIdx stale = 0;
    // Slot 0 is already free, so this logs a warning, yet the index is still reset.
    timers.DeleteTimer(stale);
    EXPECT_EQ(static_cast<int32_t>(stale), -1);
    EXPECT_TRUE(capture.Contains("Invalid timerIdx"));
}

using OTickTimerSaveTest = TempDirTest;

TEST_F(OTickTimerSaveTest, LoadingKeepsEveryTimerOnItsIndex) {
    std::string path = Temp / "timers.save";
    {
        OTickTimer timers;
        timers.AddTimer(0, 3);
        OIdx freed = timers.AddTimer(1, 1);
        OIdx manual = timers.AddTimer(10, 0);
        timers.SetTimerManualTick(manual);
        // Timer 0 goes to 1. Timer 1 (1 to 1) stays where it is. The manual timer stays at 10.
        timers.TickAll();
        timers.DeleteTimer(freed);
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        timers.SaveGamePlay(saver);
        saver.Close();
    }
    // After the marker and the slot count 3, each slot begins with 1 if it is live, followed by
    // its value, end, step and manual flag. Slot 0 is 1 1 3 1 0, freed slot 1 is a lone 0, and
    // slot 2 is 1 10 0 -1 1.
    EXPECT_EQ(testsupport::ReadFile(path),
              ")\r\n3\r\n1\r\n1\r\n3\r\n1\r\n0\r\n0\r\n1\r\n10\r\n0\r\n-1\r\n1\r\n");

    OTickTimer loaded;
    // A timer that exists before the load is replaced by the slots from the file.
    loaded.AddTimer(4, 4);  // replaced by the load
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    loaded.LoadGamePlay(saver);
    EXPECT_EQ(loaded.GetTimerValue(0), 1);
    EXPECT_EQ(loaded.GetTimerEndValue(0), 3);
    EXPECT_EQ(loaded.GetTimerValue(2), 10);
    loaded.TickAll();
    // The manual flag survives the load, so TickAll leaves slot 2 alone.
    EXPECT_EQ(loaded.GetTimerValue(2), 10) << "still manual";
    loaded.Tick(2);
    EXPECT_EQ(loaded.GetTimerValue(2), 9);
    // Freed slot 1 is filled before a new slot 3 is appended.
    EXPECT_EQ(static_cast<int32_t>(loaded.AddTimer(0, 1)), 1) << "the free slot is reused first";
    EXPECT_EQ(static_cast<int32_t>(loaded.AddTimer(0, 1)), 3);
}

// A timer whose holder saves no index goes into the file as a free slot.
TEST_F(OTickTimerSaveTest, ATimerNotSavedIsWrittenAsAFreeSlot) {
    std::string path = Temp / "timers.save";
    {
        OTickTimer timers;
        timers.SetTimerNotSaved(timers.AddTimer(0, 3));
        timers.AddTimer(5, 9);
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        // There is no Close: the saver commits when it leaves this scope.
        timers.SaveGamePlay(saver);
    }
    // Slot 0 is written as the lone free flag 0, and slot 1 as live: 5, 9, step 1, not manual.
    EXPECT_EQ(testsupport::ReadFile(path), ")\r\n2\r\n0\r\n1\r\n5\r\n9\r\n1\r\n0\r\n");
    OTickTimer loaded;
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    loaded.LoadGamePlay(saver);
    EXPECT_FALSE(loaded.HasTimer(0));
    EXPECT_EQ(loaded.GetTimerValue(1), 5);
}

TEST_F(OTickTimerSaveTest, DamagedTimerDataIsRejected) {
    struct Case {
        const char* bytes;
        const char* error;
    } cases[] = {
        // A live timer with a zero step would be taken for a free slot.
        {")\n2\n1\n0\n5\n0\n0\n0\n", "Loading error #1"},
        {")\n3\n1\n0\n5\n1\n0\n", "Savegame read error"},
        {"(\n0\n", "Missing marker"},
    };
    for (const Case& c : cases) {
        std::string file = Temp.Write("bad.save", c.bytes);
        OTickTimer timers;
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        std::string error;
        try {
            timers.LoadGamePlay(saver);
        } catch (const char* text) {
            error = text;
        }
        EXPECT_EQ(error, c.error) << c.bytes;
    }
}

TEST(OTickTimerDeathTest, MisuseIsFatal) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            OTickTimer timers;
            timers.IsTimerFinished(0);
        },
        "OTickTimer::IsTimerFinished\\(\\) - Assertion -> Timers.IsValid\\(timerIdx\\) <- failed");
    // Tick on a timer that is not manual is fatal.
    EXPECT_PANIC(
        {
            LogCapture capture;
            OTickTimer timers;
            timers.Tick(timers.AddTimer(0, 1));
        },
        "Assertion -> Timers\\[timerIdx\\].ManualTick <- failed");
    // A zero step is refused when the timer is added.
    EXPECT_PANIC(
        {
            LogCapture capture;
            OTickTimer timers;
            timers.AddTimer(0, 1, 0);
        },
        "Assertion -> step != 0 <- failed");
}

TEST(OSpline, RunsFromStartToEndAlongTheControlPoints) {
    OVector2 start(0, 0), end(4, 0), c1(0, 4), c2(4, 4);
    // Note the argument order: start, end, then the two control points.
    EXPECT_EQ(OSpline::GetPointOnCubicBezierCurve(start, end, c1, c2, 0.0f), start);
    EXPECT_EQ(OSpline::GetPointOnCubicBezierCurve(start, end, c1, c2, 1.0f), end);
    // s = t = 0.5: 1/8 start + 3/8 c1 + 3/8 c2 + 1/8 end.
    EXPECT_EQ(OSpline::GetPointOnCubicBezierCurve(start, end, c1, c2, 0.5f), OVector2(2, 3));
}

TEST(OSplineDeathTest, TOutsideZeroToOneIsFatal) {
    // NaN fails the check as well, since every comparison with NaN is false.
    for (float t : {1.0001f, -0.5f, std::nanf("")}) {
        EXPECT_PANIC(
            {
                LogCapture capture;
                OSpline::GetPointOnCubicBezierCurve({}, {}, {}, {}, t);
            },
            "Assertion -> 0 <= t && t<= 1.0f <- failed");
    }
}

}  // namespace
