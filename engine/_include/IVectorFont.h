#pragma once

#include <cstdint>

#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"

// A TrueType font at one pixel size that draws and measures single lines.
// Shared by file name and size, its holders counted, through the resource
// manager.
class IVectorFont : public virtual IRefObject {
public:
    virtual bool Load(const char* fileName) = 0;
    virtual const char* GetFileName() = 0;
    virtual int32_t GetSize() = 0;
    virtual void Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
                      float alphaMultiplier) = 0;
    virtual int32_t GetWidth(const char* text) = 0;
    virtual int32_t GetHeight() = 0;
    ~IVectorFont() override = default;
};
