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

protected:
    // Hands a finished pixel block to out, releasing what it held before.
    static void fill(KImage* out, int32_t width, int32_t height, bool alpha, uint32_t* pixels);
    // True when the image has pixels to encode.
    static bool encodable(const KImage* image);
    // Writes one row of R,G,B,A pixels in file order B,G,R (and A when
    // bytesPerPixel is 4); returns the byte after the row.
    static uint8_t* writeBgrRow(const uint32_t* row, size_t width, size_t bytesPerPixel, uint8_t* target);
};
