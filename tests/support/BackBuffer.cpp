#include "tests/support/BackBuffer.h"

#include <GL/gl.h>

#include <cstddef>

#include "platform/gl/KGLState.h"

namespace testsupport {

std::vector<uint32_t> ReadBackBuffer(int width, int height) {
    KGLState::flush();  // blits wait to be drawn together
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(std::size_t(height - 1 - y) * width + x) * 4];
            pixels[std::size_t(y) * width + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    return pixels;
}

}  // namespace testsupport
