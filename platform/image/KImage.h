#pragma once

#include <cstdint>

#include "platform/resource/KObjectBase.h"

// Image file formats by code. Callers pass and store the codes as plain ints.
using KImageFormat = int;
enum : KImageFormat {
    K_IMAGE_FORMAT_UNKNOWN = -1,
    K_IMAGE_FORMAT_BMP = 0,
    K_IMAGE_FORMAT_JPEG = 1,
    K_IMAGE_FORMAT_TGA = 2,
    K_IMAGE_FORMAT_PNG = 3,
    K_IMAGE_FORMAT_GIF = 4,
};

// A decoded picture: 32-bit pixels whose bytes are red, green, blue, alpha
// (red in bits 0-7 of the little-endian value), rows top to bottom, no padding.
class KImage : public KObjectBase {
public:
    KImage() = default;
    ~KImage() override;
    KImage(const KImage&) = delete;
    KImage& operator=(const KImage&) = delete;

    // The format for a file name's extension (".bmp", ".jpg", ".tga", ".png",
    // ".gif", any case); -1 for anything else.
    static KImageFormat getFormatFromName(const char* name);
    // Decodes a whole file held in memory; false leaves the image untouched.
    static bool decodeFromMemory(KImageFormat format, const uint8_t* data, uint32_t size, KImage* image);
    // The same for a file's bytes, the format taken from its name; false for
    // a missing name or data and a negative size.
    static bool decodeNamedFromMemory(const char* name, const void* data, int size, KImage* image);
    // Encodes into a new block (release it with delete[]) of *outSize bytes.
    static bool encodeToMemory(KImageFormat format, uint8_t** outBuffer, int32_t* outSize, const KImage* image);
    // Scales in place by averaging four source pixels per output pixel.
    static void resample(KImage* image, int32_t newWidth, int32_t newHeight);
    static void freePixels(KImage* image);
    // Hands `from`'s pixels and size over to `to`, whose own pixels are
    // freed; `from` is left without pixels.
    static void takePixels(KImage* to, KImage* from);

    // Largest pixel block, in bytes, that a decoder hands out: sizes travel
    // as int32 through the picture and encoder interfaces. Fuzzing lowers it
    // so that headers announcing huge pictures stay cheap.
    static constexpr int64_t kMaxPixelBytes = INT32_MAX;
    static inline int64_t pixelByteLimit = kMaxPixelBytes;
    // A new pixel block of width x height, or null when either is not
    // positive, the block would exceed pixelByteLimit or memory runs out.
    static uint32_t* allocatePixels(int64_t width, int64_t height);

    int32_t width = 0;
    int32_t height = 0;
    bool alpha = false;
    uint32_t* pixels = nullptr;
};
