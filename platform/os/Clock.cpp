/*
 * Millisecond clock and sleep, with a replaceable clock source.
 */
#include "platform/os/Clock.h"

#include <time.h>

namespace os {
namespace {
ClockSource gClockSource = nullptr;
}

uint32_t GetMilliseconds() {
    if (gClockSource) return gClockSource();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Truncation to 32 bits wraps about every 49.7 days.
    return static_cast<uint32_t>(ms);
}

void SetClockSource(ClockSource source) { gClockSource = source; }

void SleepMilliseconds(uint32_t milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted sleep resumes with the remaining time nanosleep wrote back into wait.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

}  // namespace os
