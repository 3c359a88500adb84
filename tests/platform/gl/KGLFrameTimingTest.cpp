#include "platform/gl/KGLFrameTiming.h"

#include <gtest/gtest.h>

#include "platform/resource/KMiscTools.h"
#include "tests/support/FakeClock.h"

namespace {

using testsupport::FakeClock;

// The pacing wait moves the fake clock instead of sleeping.
class KGLFrameTimingTest : public ::testing::Test {
protected:
    static inline int Sleeps = 0;
    static void FakeSleep(uint32_t ms) {
        ++Sleeps;
        FakeClock::Advance(ms);
    }
    void SetUp() override {
        Sleeps = 0;
        KGLFrameTiming::sleep = FakeSleep;
    }
    void TearDown() override { KGLFrameTiming::sleep = Saved; }

    // One flip's timing on the program clock: pacing, then the frame time.
    void Flip(KGLFrameTiming& t) { t.record(t.pace(KMiscTools::getMilliseconds())); }

    FakeClock Clock{5000};
    KGLFrameTiming::SleepFunction Saved = KGLFrameTiming::sleep;
};

TEST_F(KGLFrameTimingTest, FirstFlipAnswersSixtyHertzThenAveragesEightFrames) {
    KGLFrameTiming t;
    Flip(t);
    EXPECT_EQ(t.meanFrameTime, 0);
    EXPECT_FLOAT_EQ(t.getFrameTimeMs(), 1000.0f / 60.0f);

    // The zero of the first flip counts until eight later frames push it out.
    FakeClock::Advance(20);
    Flip(t);
    EXPECT_DOUBLE_EQ(t.meanFrameTime, 10);
    for (int i = 0; i < 7; ++i) {
        FakeClock::Advance(20);
        Flip(t);
    }
    EXPECT_EQ(t.frameTimeCount, 8);
    EXPECT_FLOAT_EQ(t.getFrameTimeMs(), 20);
    FakeClock::Advance(36);
    Flip(t);
    EXPECT_FLOAT_EQ(t.getFrameTimeMs(), 22);
}

TEST_F(KGLFrameTimingTest, LongStallsAndClockStepsAreClamped) {
    KGLFrameTiming t;
    Flip(t);
    FakeClock::Advance(60000);
    Flip(t);
    EXPECT_EQ(t.frameTimes[7], 2000);
    FakeClock::Set(FakeClock::Now() - 500);  // a clock going backwards
    Flip(t);
    EXPECT_EQ(t.frameTimes[7], 0);
    // Across the 32-bit wrap of the program clock the frame still takes 16 ms.
    const uint32_t programStart = FakeClock::Now() - KMiscTools::getMilliseconds();
    FakeClock::Set(programStart + 0xFFFFFFF8u);
    t.lastFrameTime = static_cast<int32_t>(0xFFFFFFF8u - 16);
    Flip(t);
    EXPECT_EQ(t.frameTimes[7], 16);
    FakeClock::Advance(16);
    Flip(t);
    EXPECT_EQ(t.frameTimes[7], 16);
}

TEST_F(KGLFrameTimingTest, ResetStartsTheAverageAfresh) {
    KGLFrameTiming t;
    for (int i = 0; i < 9; ++i) {
        FakeClock::Advance(30);
        Flip(t);
    }
    t.reset();
    EXPECT_EQ(t.lastFrameTime, -1);
    Flip(t);
    FakeClock::Advance(10);
    Flip(t);
    // Only the frames after the reset count: (0 + 10) / 2.
    EXPECT_FLOAT_EQ(t.getFrameTimeMs(), 5);
}

TEST_F(KGLFrameTimingTest, PacingWaitsForThePeriodAndCarriesTheDifference) {
    KGLFrameTiming t;
    t.maxFrameRate = 60;
    Flip(t);  // no last frame yet: no wait
    EXPECT_EQ(Sleeps, 0);

    FakeClock::Advance(5);
    Flip(t);  // waits up to the truncated period of 16 ms
    EXPECT_EQ(t.frameTimes[7], 16);
    EXPECT_EQ(Sleeps, 11);
    EXPECT_NEAR(t.carry, 0.6667f, 1e-3);

    // A frame of 40 ms leaves about -23 ms to make up...
    FakeClock::Advance(40);
    Flip(t);
    EXPECT_NEAR(t.carry, -22.667f, 1e-3);
    // ...so the next fast frames do not wait until it is used up.
    Sleeps = 0;
    FakeClock::Advance(2);
    Flip(t);
    EXPECT_EQ(Sleeps, 0);
    EXPECT_NEAR(t.carry, -8.0f, 1e-3);
    FakeClock::Advance(2);
    Flip(t);
    EXPECT_EQ(t.frameTimes[7], 8);
    EXPECT_GT(Sleeps, 0);
}

TEST_F(KGLFrameTimingTest, NoPacingWithoutAFrameRate) {
    KGLFrameTiming t;
    Flip(t);
    FakeClock::Advance(1);
    Flip(t);
    EXPECT_EQ(Sleeps, 0);
    EXPECT_EQ(t.frameTimes[7], 1);
}

}  // namespace
