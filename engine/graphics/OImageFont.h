#pragma once

#include <cstdint>
#include <string>

#include "engine/_include/IImageFont.h"
#include "engine/core/ORefObject.h"

// A bitmap font on page images. Nothing is rendered yet: Load keeps the name
// and answers false, measures are 0.
class OImageFont : public IImageFont, public ORefObject {
public:
    OImageFont() = default;
    ~OImageFont() override = default;

    bool Load(const char* fileName) override;
    const char* GetFileName() override { return FileName.c_str(); }
    void Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
              float alphaMultiplier) override {}
    int32_t GetWidth(const char* text) override { return 0; }
    int32_t GetHeight() override { return 0; }

private:
    std::string FileName;
};
