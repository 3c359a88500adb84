#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"

namespace pixeltest {

// A frame of the main message window on grey, read back before the flip.
inline std::vector<uint32_t> GreyFrame(int width, int height) {
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClearColor(0.5f, 0.5f, 0.5f, 1);
    window->setViewTransform(0, 0, 0, 1, true);
    gEngine->GetMainMessageWindow()->Update(17.0f);
    return testsupport::ReadBackBuffer(width, height);
}

inline uint32_t At(const std::vector<uint32_t>& pixels, int width, int x, int y) {
    return pixels[static_cast<size_t>(y) * width + x];
}

// Each channel within reach of the expected one.
inline bool Near(uint32_t pixel, uint32_t expected, int reach) {
    using testsupport::Blue, testsupport::Green, testsupport::Red;
    return std::abs(Red(pixel) - Red(expected)) <= reach && std::abs(Green(pixel) - Green(expected)) <= reach &&
           std::abs(Blue(pixel) - Blue(expected)) <= reach;
}

}  // namespace pixeltest
