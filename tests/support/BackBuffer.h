#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The window's back buffer once the pending blits are drawn: rows top to
// bottom, one 0xRRGGBB value per pixel.
std::vector<uint32_t> ReadBackBuffer(int width, int height);

inline int Red(uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }
inline int Green(uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFF); }
inline int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

}  // namespace testsupport
