/*
 * Decodes an image file into a KImage kept by the object and answers its size and whether a pixel
 * has any color. Load must succeed before the other queries, each of which asserts that the image
 * exists. The object is reference-counted, and destroying it with references left logs a warning
 * first.
 */
#include "engine/graphics/OImagePixelData.h"

#include <cstddef>

#include "engine/main/Logger/ILogger.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"

namespace {
// Red, green and blue of a pixel whose bytes are red, green, blue, alpha.
constexpr uint32_t kColorBits = 0x00FFFFFFu;
}  // namespace

OImagePixelData::~OImagePixelData() {
    if (GetRefCount() != 0) {
        O_WARNING("RefCount = %u", static_cast<unsigned>(GetRefCount()));
        ForgetRefCount();
    }
    delete VantikImage;
}

bool OImagePixelData::Load(const char* fileName) {
    FileName = fileName;
    // A second Load replaces the image instead of leaking it.
    delete VantikImage;
    VantikImage = new KImage;
    unsigned char* bytes = nullptr;
    size_t size = 0;
    bool decoded = false;
    if (KResource::loadResource(fileName, &bytes, &size)) {
        O_ASSERT(VantikImage);
        // decodeFromMemory takes a 32-bit size, so a larger file is not decoded; the bytes are
        // freed either way.
        decoded = size <= UINT32_MAX &&
                  KImage::decodeFromMemory(KImage::getFormatFromName(fileName), bytes, static_cast<uint32_t>(size),
                                           VantikImage);
        delete[] bytes;
    }
    if (decoded) {
        O_LOG(3, "Image (OImagePixelData) loaded: '%s'", fileName);
        return true;
    }
    delete VantikImage;
    VantikImage = nullptr;
    O_PANIC("Cannot load Image (OImagePixelData): '%s'", fileName);
    return false;
}

int32_t OImagePixelData::GetWidth() {
    O_ASSERT(VantikImage);
    return VantikImage->width;
}

int32_t OImagePixelData::GetHeight() {
    O_ASSERT(VantikImage);
    return VantikImage->height;
}

bool OImagePixelData::IsVisiblePixel(int32_t x, int32_t y) {
    O_ASSERT(VantikImage);
    O_ASSERT(x>=0 && x<GetWidth() && y>=0 && y<GetHeight());
    // Rows follow each other: x 3, y 2 in a 10-wide image reads pixel 23. A black pixel counts as
    // invisible whatever its alpha.
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(VantikImage->width);
    return (VantikImage->pixels[index] & kColorBits) != 0;
}
