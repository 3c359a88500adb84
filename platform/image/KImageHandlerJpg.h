#pragma once

#include <cstdint>

#include "platform/image/KImageHandler.h"

// JPEG through libjpeg with memory source and destination managers of our own.
class KImageHandlerJpg : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;
};
