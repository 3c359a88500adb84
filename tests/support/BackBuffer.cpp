/*
 * Reads the current window's back buffer as 0xRRGGBB pixels, rows top to bottom, and picks the
 * path by the window's type. A Direct3D 9 window copies through its device into a system-memory
 * texture, a Direct3D window returns its back buffer as an image, and any other window is read
 * through OpenGL after the pending blits are flushed. Each path fills a width by height vector.
 */
#include "tests/support/BackBuffer.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstring>

#include "platform/d3d/KWindowD3D.h"
#include "platform/gl/KGLState.h"
#include "platform/image/KImage.h"

namespace testsupport {

namespace {

// Through the device, whose queued draws the copy sends first.
std::vector<uint32_t> ReadDeviceBackBuffer(d3d::Device9* device, int width, int height) {
    // Starts black, so a failed step, or a back buffer smaller than asked, leaves zeros rather
    // than garbage.
    std::vector<uint32_t> pixels(std::size_t(width) * height, 0);
    d3d::Surface* back = nullptr;
    if (device->GetBackBuffer(0, 0, d3d::BACKBUFFER_TYPE_MONO, &back) != d3d::OK) return pixels;
    d3d::SurfaceDesc desc;
    back->GetDesc(&desc);
    d3d::Texture* copy = nullptr;
    d3d::Surface* level = nullptr;
    if (device->CreateTexture(desc.width, desc.height, 1, 0, desc.format, d3d::POOL_SYSTEMMEM, &copy, nullptr) ==
            d3d::OK &&
        copy->GetSurfaceLevel(0, &level) == d3d::OK && device->GetRenderTargetData(back, level) == d3d::OK) {
        d3d::LockedRect locked;
        if (copy->LockRect(0, &locked, nullptr, d3d::LOCK_READONLY) == d3d::OK) {
            for (int y = 0; y < height && y < int(desc.height); ++y)
                for (int x = 0; x < width && x < int(desc.width); ++x) {
                    uint32_t word;
                    // Rows are pitch bytes apart, which may be more than width times 4; memcpy
                    // reads the four bytes without assuming alignment.
                    std::memcpy(&word, static_cast<const uint8_t*>(locked.bits) + std::size_t(y) * locked.pitch + x * 4,
                                4);
                    // The top byte is masked off, which leaves the same 0xRRGGBB form as the other
                    // paths.
                    pixels[std::size_t(y) * width + x] = word & 0xFFFFFF;
                }
            copy->UnlockRect(0);
        }
    }
    if (level != nullptr) level->Release();
    if (copy != nullptr) copy->Release();
    back->Release();
    return pixels;
}

// Direct3D 8 has no copy of a render target into system memory: the
// window locks its back buffer, which sends the queued draws first.
std::vector<uint32_t> ReadWindowBackBuffer(KWindowD3D* window, int width, int height) {
    std::vector<uint32_t> pixels(std::size_t(width) * height, 0);
    KImage image;
    if (!window->getBackBufferAsImage(width, height, &image)) return pixels;
    // Red, green, blue, alpha in memory.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t pixel = image.pixels[i];
        // Swaps the red and blue bytes: red 0x11, green 0x22, blue 0x33 and alpha 0xFF read as the
        // word 0xFF332211 and become 0x112233.
        pixels[i] = (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
    }
    KImage::freePixels(&image);
    return pixels;
}

}  // namespace

std::vector<uint32_t> ReadBackBuffer(int width, int height) {
    // A window without a device falls through to the next path.
    if (auto* window = dynamic_cast<KWindowD3D9*>(KWindow::currentWindow); window != nullptr && window->device())
        return ReadDeviceBackBuffer(window->device(), width, height);
    if (auto* window = dynamic_cast<KWindowD3D*>(KWindow::currentWindow); window != nullptr && window->device())
        return ReadWindowBackBuffer(window, width, height);
    KGLState::flush();  // blits wait to be drawn together
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    // Waits until all drawing has finished, so the read sees the complete frame.
    glFinish();
    glReadBuffer(GL_BACK);
    // With RGBA bytes, every row is width times 4 bytes, which is a multiple of 4, so rows are
    // packed with no padding and match the vector's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // OpenGL returns rows bottom up, so row y of the result comes from row height - 1 - y;
            // with height 2, row 0 reads the second row.
            const uint8_t* p = &rgba[(std::size_t(height - 1 - y) * width + x) * 4];
            pixels[std::size_t(y) * width + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    return pixels;
}

}  // namespace testsupport
