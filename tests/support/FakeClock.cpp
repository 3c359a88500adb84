/*
 * Keeps one atomic millisecond counter shared by every FakeClock. The constructor seeds it and
 * installs Read as the os clock source, Set and Advance change it, and destruction uninstalls the
 * source.
 */
#include "tests/support/FakeClock.h"

#include <atomic>

#include "platform/os/Clock.h"

namespace testsupport {
namespace {
std::atomic<uint32_t> gNow{0};
uint32_t Read() { return gNow.load(); }
}  // namespace

FakeClock::FakeClock(uint32_t start) {
    gNow = start;
    os::SetClockSource(Read);
}
FakeClock::~FakeClock() { os::SetClockSource(nullptr); }
void FakeClock::Set(uint32_t ms) { gNow = ms; }
void FakeClock::Advance(uint32_t ms) { gNow += ms; }
uint32_t FakeClock::Now() { return gNow.load(); }

}  // namespace testsupport
