#pragma once

#include <cstdint>
#include <limits>

namespace Sorvik {

// Descriptor numbers are any 32-bit values, so their sums and products are
// taken in 64 bits and brought back into range here.
inline int SaturateToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A float or double channel times 255, truncated; out-of-range values stop
// at the int range instead of converting undefined.
inline int SaturateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Sorvik
