/*
 * Reads the back buffer by copying it with GetRenderTargetData into a one-level X8R8G8B8 texture
 * in system memory, which is then locked read-only. Each row is copied width x 4 bytes from its
 * pitch-spaced start, so row padding is dropped, and the level, texture and back buffer are
 * released before returning.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "_sdk/d3d/Device9.h"

namespace testsupport {

// The device's back buffer as 0xAARRGGBB words, rows from the top.
inline std::vector<uint32_t> ReadD3DBackBuffer(d3d::Device9* device, int width, int height) {
    d3d::Surface* back = nullptr;
    d3d::Texture* copy = nullptr;
    d3d::Surface* level = nullptr;
    device->GetBackBuffer(0, 0, d3d::BACKBUFFER_TYPE_MONO, &back);
    device->CreateTexture(width, height, 1, 0, d3d::FMT_X8R8G8B8, d3d::POOL_SYSTEMMEM, &copy, nullptr);
    copy->GetSurfaceLevel(0, &level);
    EXPECT_EQ(device->GetRenderTargetData(back, level), d3d::OK);
    d3d::LockedRect locked;
    copy->LockRect(0, &locked, nullptr, d3d::LOCK_READONLY);
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width], static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch,
                    size_t(width) * 4);
    copy->UnlockRect(0);
    level->Release();
    copy->Release();
    back->Release();
    return pixels;
}

}  // namespace testsupport
