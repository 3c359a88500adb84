#pragma once

#include <cstdint>

#include "engine/core/ORefObject.h"

// A decoded image kept in memory for pixel-exact hit tests.
class IImagePixelData : public virtual IRefObject {
public:
    virtual bool Load(const char* fileName) = 0;
    virtual const char* GetFileName() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // Whether red, green and blue of the pixel are not all 0; alpha is not
    // looked at.
    virtual bool IsVisiblePixel(int32_t x, int32_t y) = 0;
};
