#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/image/KImageHandler.h"

// PNG through libpng with memory input and output. Also reads the "CgBI"
// variant: premultiplied blue-green-red pixels with a raw deflate stream.
class KImageHandlerPng : public KImageHandler {
public:
    KImageHandlerPng() = default;
    ~KImageHandlerPng() override;

    bool decode(const uint8_t* data, uint32_t size, KImage* out) override;
    bool encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) override;

private:
    static void readData(png_structp png, png_bytep target, png_size_t length);
    static void writeData(png_structp png, png_bytep source, png_size_t length);
    static void flushData(png_structp png);
    static void onError(png_structp png, png_const_charp message);
    static void onWarning(png_structp png, png_const_charp message);
    void releaseDecodeBuffers();

    png_structp Png = nullptr;
    png_infop Info = nullptr;
    const uint8_t* InData = nullptr;
    int32_t InSize = 0;
    int32_t InPosition = 0;
    uint8_t* OutBuffer = nullptr;
    int32_t OutCapacity = 0;
    int32_t OutPosition = 0;

    // Work blocks of one call, held here so the error return can free them.
    uint32_t* Pixels = nullptr;
    uint8_t* RowData = nullptr;
    png_bytep* Rows = nullptr;
    std::vector<uint8_t> Rewrapped;
};
