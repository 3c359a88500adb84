/*
 * Turns format codes into codec objects and manages pixel blocks. Each decode or encode call
 * builds a fresh handler through CreateHandler and returns false for an unknown code. Pixel blocks
 * come from allocatePixels as new[] arrays under a byte cap. The destructor, freePixels and
 * resample release them, and takePixels moves a block from one image to another.
 */
#include "platform/image/KImage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/KImageHandlerBmp.h"
#include "platform/image/KImageHandlerGif.h"
#include "platform/image/KImageHandlerJpg.h"
#include "platform/image/KImageHandlerPng.h"
#include "platform/image/KImageHandlerTga.h"

namespace {

std::unique_ptr<KImageHandler> CreateHandler(KImageFormat format) {
    switch (format) {
    case K_IMAGE_FORMAT_BMP: return std::make_unique<KImageHandlerBmp>();
    case K_IMAGE_FORMAT_JPEG: return std::make_unique<KImageHandlerJpg>();
    case K_IMAGE_FORMAT_TGA: return std::make_unique<KImageHandlerTga>();
    case K_IMAGE_FORMAT_PNG: return std::make_unique<KImageHandlerPng>();
    case K_IMAGE_FORMAT_GIF: return std::make_unique<KImageHandlerGif>();
    default: return nullptr;
    }
}

}  // namespace

KImage::~KImage() {
    delete[] pixels;
}

// Only the text from the last dot on counts, compared in lower case: "Photo.Backup.PNG" is PNG,
// while "a.png.gz" and "a.jpeg" are unknown.
KImageFormat KImage::getFormatFromName(const char* name) {
    if (!name) return K_IMAGE_FORMAT_UNKNOWN;
    // Names were kept in 260-byte buffers: a longer name loses its tail.
    char lower[260];
    size_t length = 0;
    for (; length < sizeof lower - 1 && name[length]; ++length)
        lower[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[length])));
    lower[length] = 0;

    const char* dot = std::strrchr(lower, '.');
    if (!dot) return K_IMAGE_FORMAT_UNKNOWN;
    static const struct {
        const char* extension;
        KImageFormat format;
    } kExtensions[] = {
        {".bmp", K_IMAGE_FORMAT_BMP}, {".tga", K_IMAGE_FORMAT_TGA}, {".png", K_IMAGE_FORMAT_PNG},
        {".jpg", K_IMAGE_FORMAT_JPEG}, {".gif", K_IMAGE_FORMAT_GIF},
    };
    for (const auto& entry : kExtensions)
        if (std::strcmp(dot, entry.extension) == 0) return entry.format;
    return K_IMAGE_FORMAT_UNKNOWN;
}

bool KImage::decodeNamedFromMemory(const char* name, const void* data, int size, KImage* image) {
    return name != nullptr && data != nullptr && size >= 0 &&
           decodeFromMemory(getFormatFromName(name), static_cast<const uint8_t*>(data), static_cast<uint32_t>(size),
                            image);
}

bool KImage::decodeFromMemory(KImageFormat format, const uint8_t* data, uint32_t size, KImage* image) {
    std::unique_ptr<KImageHandler> handler = CreateHandler(format);
    // Null data is accepted when size is 0, leaving that case to the handler.
    if (!handler || !image || (!data && size)) return false;
    return handler->decode(data, size, image);
}

bool KImage::encodeToMemory(KImageFormat format, uint8_t** outBuffer, int32_t* outSize, const KImage* image) {
    std::unique_ptr<KImageHandler> handler = CreateHandler(format);
    if (!handler || !outBuffer || !outSize) return false;
    // Every format is asked for quality 94; the BMP encoder ignores it.
    return handler->encode(outBuffer, outSize, image, 94);
}

// Works in 16.16 fixed point. Each output pixel averages, channel by channel, the 2x2 source block
// around where its centre maps. Neighbours out of range are replaced by the pixel at the unshifted
// position. From width 4 to 2 the step is 2.0: column 0 averages column 0 with itself, column 1
// averages columns 1 and 2, and column 3 is never read.
void KImage::resample(KImage* image, int32_t newWidth, int32_t newHeight) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0 || newWidth <= 0 || newHeight <= 0)
        return;
    if (newWidth == image->width && newHeight == image->height) return;
    uint32_t* resampled = allocatePixels(newWidth, newHeight);
    // A failed allocation leaves the image as it was.
    if (!resampled) return;

    const int64_t width = image->width, height = image->height;
    const int64_t stepX = width * 65536 / newWidth;
    const int64_t stepY = height * 65536 / newHeight;
    const uint32_t* source = image->pixels;
    for (int64_t r = 0; r < newHeight; ++r) {
        const int64_t fy = 32768 + r * stepY;
        const int64_t y1 = fy >> 16, y0 = y1 - 1, fallbackY = (fy - 32768) >> 16;
        for (int64_t c = 0; c < newWidth; ++c) {
            const int64_t fx = 32768 + c * stepX;
            const int64_t x1 = fx >> 16, x0 = x1 - 1, fallbackX = (fx - 32768) >> 16;
            const uint32_t fallback = source[fallbackY * width + fallbackX];
            auto sample = [&](int64_t x, int64_t y) {
                return (x < 0 || x >= width || y < 0 || y >= height) ? fallback : source[y * width + x];
            };
            const uint32_t samples[4] = {sample(x0, y0), sample(x1, y0), sample(x0, y1), sample(x1, y1)};
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                // Four 8-bit values sum to at most 1020, so shifting by 2 gives their mean,
                // rounded down.
                for (uint32_t s : samples) sum += (s >> shift) & 0xFF;
                out |= (sum >> 2) << shift;
            }
            resampled[r * newWidth + c] = out;
        }
    }
    delete[] image->pixels;
    image->pixels = resampled;
    image->width = newWidth;
    image->height = newHeight;
}

void KImage::freePixels(KImage* image) {
    if (!image) return;
    delete[] image->pixels;
    image->pixels = nullptr;
}

void KImage::takePixels(KImage* to, KImage* from) {
    // Freeing first would lose the pixels when both are the same image.
    if (to == from) return;
    freePixels(to);
    to->width = from->width;
    to->height = from->height;
    to->alpha = from->alpha;
    to->pixels = from->pixels;
    from->pixels = nullptr;
}

// Width is checked against limit / 4, then height against limit / 4 / width, so width * height * 4
// never overflows. At the default limit a width of 65536 allows heights up to 8191.
uint32_t* KImage::allocatePixels(int64_t width, int64_t height) {
    const int64_t limit = std::min(pixelByteLimit, kMaxPixelBytes);
    if (width <= 0 || height <= 0 || width > limit / 4 || height > limit / 4 / width) return nullptr;
    return new (std::nothrow) uint32_t[static_cast<size_t>(width * height)];
}
