#pragma once

#include <cstdint>

namespace testsupport {

// Installs a hand-driven millisecond clock for the object's lifetime.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 1000);
    ~FakeClock();
    static void Set(uint32_t ms);
    static void Advance(uint32_t ms);
    static uint32_t Now();
};

}  // namespace testsupport
