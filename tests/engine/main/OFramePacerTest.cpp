#include "engine/main/OFramePacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FakeClock.h"

namespace {

using testsupport::FakeClock;

// The wait moves the fake clock instead of sleeping.
class OFramePacerTest : public ::testing::Test {
protected:
    static inline std::vector<uint32_t> Sleeps;
    static void FakeSleep(uint32_t ms) {
        Sleeps.push_back(ms);
        FakeClock::Advance(ms);
    }
    void SetUp() override {
        Sleeps.clear();
        OFramePacer::sleep = FakeSleep;
    }
    void TearDown() override { OFramePacer::sleep = Saved; }

    // Runs frames that take the given work times; returns the clock at the
    // start of each frame, after the pacer's wait.
    std::vector<uint32_t> Run(OFramePacer& pacer, bool verticalSync, const std::vector<uint32_t>& workMs) {
        std::vector<uint32_t> starts;
        for (uint32_t work : workMs) {
            pacer.WaitForFrame(verticalSync);
            starts.push_back(FakeClock::Now());
            FakeClock::Advance(work);
        }
        return starts;
    }

    FakeClock Clock{0xFFFFFF00u};  // the run crosses the wrap of the 32-bit clock
    OFramePacer::SleepFunction Saved = OFramePacer::sleep;
};

TEST_F(OFramePacerTest, WithoutSyncFramesStartAtLeastSixteenMsApart) {
    OFramePacer pacer;
    // Idle frames, busy ones, and one longer than a frame.
    const std::vector<uint32_t> work = {0, 0, 5, 16, 17, 40, 0, 1, 0, 0, 3, 0};
    const std::vector<uint32_t> starts = Run(pacer, false, work);
    for (size_t i = 1; i < starts.size(); ++i) {
        const uint32_t gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 16u) << "frame " << i;
        // Never later than the frame's work or its time require.
        EXPECT_LE(gap, std::max<uint32_t>(work[i - 1], 17)) << "frame " << i;
    }
}

TEST_F(OFramePacerTest, IdleFramesRunAtSixtyASecond) {
    OFramePacer pacer;
    const std::vector<uint32_t> starts = Run(pacer, false, std::vector<uint32_t>(61, 0));
    EXPECT_EQ(starts.back() - starts.front(), 1000u);
}

TEST_F(OFramePacerTest, WithSyncNoFrameWaits) {
    OFramePacer pacer;
    const std::vector<uint32_t> starts = Run(pacer, true, {0, 2, 0, 1});
    EXPECT_TRUE(Sleeps.empty());
    EXPECT_EQ(starts.back() - starts.front(), 2u);  // the work alone

    // Sync lost later: the first frame without it starts at once.
    pacer.WaitForFrame(false);
    EXPECT_TRUE(Sleeps.empty());
    pacer.WaitForFrame(false);
    EXPECT_EQ(Sleeps, std::vector<uint32_t>{16});
}

}  // namespace
