/*
 * Checks that two threads run the same function to the end, that the lock keeps their shared count
 * exact, and that start succeeds only once.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/KSysLock.h"
#include "platform/KSysThread.h"

namespace {

struct Shared {
    KSysLock lock;
    long counter = 0;
    std::atomic<int> lastArgument{0};
};

// Each call adds 20000 under the lock, so two threads must leave exactly 40000.
void CountUnderLock(void* user, int32_t argument) {
    auto* shared = static_cast<Shared*>(user);
    for (int i = 0; i < 20000; ++i) {
        shared->lock.enter();
        ++shared->counter;
        shared->lock.leave();
    }
    // Atomic because both threads write it at about the same time.
    shared->lastArgument = argument;
}

TEST(KSysThread, RunsTheFunctionWithItsArgumentsAndWaitsForIt) {
    Shared shared;
    {
        KSysThread first(CountUnderLock, &shared, 7);
        KSysThread second(CountUnderLock, &shared, 7);
        EXPECT_FALSE(first.isStarted());
        ASSERT_TRUE(first.start(true));  // a refused priority raise still runs
        ASSERT_TRUE(second.start());
        EXPECT_FALSE(first.start());  // once only
        first.wait();
        EXPECT_TRUE(first.isFinished());
    }  // the destructor waits for the second
    EXPECT_EQ(shared.counter, 40000);
    EXPECT_EQ(shared.lastArgument.load(), 7);
}

}  // namespace
