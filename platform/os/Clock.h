#pragma once

#include <cstdint>

// The program's millisecond clock: CLOCK_MONOTONIC, kept as a 32-bit count
// that wraps like the Windows timer did. Tests install their own source.
namespace os {

using ClockSource = uint32_t (*)();

uint32_t GetMilliseconds();
void SetClockSource(ClockSource source);  // null restores the monotonic clock

// Sleeps the calling thread (real time; code under test should wait through
// its own injectable seam instead).
void SleepMilliseconds(uint32_t milliseconds);

}  // namespace os
