#pragma once

#include <cstdint>

#include "platform/image/KImageHandler.h"

// Truevision TGA: uncompressed and run-length data of 8 (colour-mapped), 15,
// 16, 24 and 32 bits per pixel; writes uncompressed 24 or 32 bits.
class KImageHandlerTga : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;
};
