#pragma once

#include <cstdint>
#include <string>

#include "engine/_include/IImagePixelData.h"
#include "engine/core/ORefObject.h"

class KImage;

// A decoded image file held in memory for pixel-exact hit tests.
class OImagePixelData : public IImagePixelData, public ORefObject {
public:
    OImagePixelData() = default;
    ~OImagePixelData() override;
    OImagePixelData(const OImagePixelData&) = delete;
    OImagePixelData& operator=(const OImagePixelData&) = delete;

    // Reads the whole file through the resource layer, so archives count. A
    // file that cannot be read or decoded is fatal.
    bool Load(const char* fileName) override;
    const char* GetFileName() override { return FileName.c_str(); }
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    bool IsVisiblePixel(int32_t x, int32_t y) override;

private:
    KImage* VantikImage = nullptr;
    std::string FileName;
};
