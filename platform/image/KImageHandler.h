#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image/KImage.h"
#include "platform/resource/KObjectBase.h"

// One image file format's decoder and encoder. A codec object serves one call.
class KImageHandler : public KObjectBase {
public:
    // On success fills all four members of out with a new pixel block (the
    // previous block is released); on failure out is untouched.
    virtual bool decode(const uint8_t* data, uint32_t size, KImage* out) = 0;
    // On success *outBuffer is a new block (release with delete[]) holding
    // *outSize bytes of file.
    virtual bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) = 0;

    // Byte readers and writers in file order, shared by the codecs and their
    // file-local helpers.
    static uint32_t readLe16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
    static uint32_t readLe32(const uint8_t* p) { return readLe16(p) | (readLe16(p + 2) << 16); }
    static uint32_t readBe32(const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    static void writeLe16(uint8_t* p, uint32_t value) {
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
    }
    static void writeLe32(uint8_t* p, uint32_t value) {
        writeLe16(p, value & 0xFFFF);
        writeLe16(p + 2, value >> 16);
    }

    // One pixel as KImage holds it: R, G, B, A bytes in memory order.
    static uint32_t packRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
        return r | (g << 8) | (b << 16) | (a << 24);
    }
    // An opaque pixel from 5-5-5 bits (red highest; bit 15 unused).
    static uint32_t unpack555(uint32_t v) {
        return packRgba(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
    }

protected:
    // Hands a finished pixel block to out, releasing what it held before.
    static void fill(KImage* out, int32_t width, int32_t height, bool alpha, uint32_t* pixels);
    // True when the image has pixels to encode.
    static bool encodable(const KImage* image);
    // Writes one row of R,G,B,A pixels in file order B,G,R (and A when
    // bytesPerPixel is 4); returns the byte after the row.
    static uint8_t* writeBgrRow(const uint32_t* row, size_t width, size_t bytesPerPixel, uint8_t* target);
};
