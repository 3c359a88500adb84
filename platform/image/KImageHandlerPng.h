#pragma once

#include <cstdint>

#include "platform/image/KImageHandler.h"

// PNG through libpng with memory input and output. Also reads the "CgBI"
// variant: premultiplied blue-green-red pixels with a raw deflate stream.
// The library's state and callbacks live in the .cpp.
class KImageHandlerPng : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;
};
