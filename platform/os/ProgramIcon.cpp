/*
 * Draws the 32 by 32 program icon into a static buffer on first use and returns the same pixels on
 * every later call. Each pixel's distance from the centre picks its colour: an amber disc out to
 * 11.5 pixels, a dark ring out to 15, transparent beyond.
 */
#include "platform/os/ProgramIcon.h"

#include <cmath>

namespace os {

namespace {

// Red is the lowest byte, so on a little-endian machine the bytes in memory run red, green, blue,
// alpha.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

}  // namespace

// A warm amber disc in a dark ring on a transparent ground.
const uint32_t* GetProgramIcon() {
    static uint32_t pixels[kProgramIconSize * kProgramIconSize];
    static bool drawn = false;
    if (!drawn) {
        // The centre, 15.5, lies between the middle four pixels.
        const float centre = (kProgramIconSize - 1) / 2.0f;
        for (int y = 0; y < kProgramIconSize; ++y) {
            for (int x = 0; x < kProgramIconSize; ++x) {
                const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
                uint32_t colour = 0;
                if (d <= 11.5f) {
                    // The disc dims towards its edge: at d = 10, red is 195 and green 100.
                    const uint32_t glow = static_cast<uint32_t>(255 - 6 * d);
                    colour = Rgba(glow, static_cast<uint32_t>(150 - 5 * d), 40, 255);
                } else if (d <= 15.0f) {
                    colour = Rgba(48, 32, 24, 255);
                }
                pixels[y * kProgramIconSize + x] = colour;
            }
        }
        drawn = true;
    }
    return pixels;
}

}  // namespace os
