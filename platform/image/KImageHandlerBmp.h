#pragma once

#include <cstdint>

#include "platform/image/KImageHandler.h"

// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, RLE8, RLE4 and the usual bit
// fields; writes uncompressed 24 or 32 bits.
class KImageHandlerBmp : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;
};
