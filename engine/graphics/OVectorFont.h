#pragma once

#include <cstdint>
#include <string>

#include "engine/_include/IVectorFont.h"
#include "engine/core/ORefObject.h"

// A TrueType font at one pixel size. Nothing is rendered yet: Load keeps the
// name and answers false, measures are 0.
class OVectorFont : public IVectorFont, public ORefObject {
public:
    explicit OVectorFont(int32_t size) : Size(size) {}
    ~OVectorFont() override = default;

    bool Load(const char* fileName) override;
    const char* GetFileName() override { return FileName.c_str(); }
    int32_t GetSize() override { return Size; }
    void Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
              float alphaMultiplier) override {}
    int32_t GetWidth(const char* text) override { return 0; }
    int32_t GetHeight() override { return 0; }

private:
    std::string FileName;
    int32_t Size = 0;
};
