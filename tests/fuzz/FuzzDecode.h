#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/KImage.h"

// The body of every decoder fuzz target: decode, then read every pixel so a
// pixel block smaller than the image shows up under the address sanitizer.
inline int FuzzDecode(KImageFormat format, const uint8_t* data, size_t size) {
    // Headers may announce pictures of gigabytes; keep each run cheap.
    KImage::pixelByteLimit = 64 << 20;
    if (size > UINT32_MAX) return 0;
    KImage image;
    if (!KImage::decodeFromMemory(format, data, static_cast<uint32_t>(size), &image)) return 0;
    if (!image.pixels || image.width <= 0 || image.height <= 0) std::abort();
    uint32_t sum = 0;
    for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i) sum += image.pixels[i];
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
