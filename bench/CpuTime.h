#pragma once

// Processor time of the calling thread or of the whole process (the
// software renderer's threads included), in seconds: on a machine busy with
// other work it shows what a path costs where frame rates only wander.

#include <ctime>

namespace bench {

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
