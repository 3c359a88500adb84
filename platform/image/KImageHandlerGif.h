#pragma once

#include <cstdint>

#include "platform/image/KImageHandler.h"

// GIF decoder: the first frame of a file, placed on its logical screen.
// Encoding is not supported.
class KImageHandlerGif : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;

private:
    struct Frame {
        int32_t left, top, width, height;
        bool interlaced;
    };
    void decodeFrame(const uint8_t* start, const Frame& frame, const uint32_t* colorTable, uint32_t* canvas,
                     int32_t canvasWidth);
    int32_t readCode();

    // LZW decoder state.
    bool Error = false;
    int32_t InitialCodeSize = 0;
    int32_t ClearCode = 0;
    int32_t BitCount = 0;
    uint32_t Accumulator = 0;
    int32_t CodeSize = 0;
    int32_t MaxCode = 0;
    int32_t BlockBytes = 0;
    const uint8_t* ReadPointer = nullptr;
    const uint8_t* EndPointer = nullptr;
    int32_t Prefix[4096] = {};
    uint8_t Suffix[4096] = {};
};
