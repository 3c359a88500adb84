#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/_include/IVectorFont.h"
#include "engine/core/ORefObject.h"

class KTrueText;

// A TrueType font rendered at one pixel size, drawing and measuring single
// lines through a KTrueText.
class OVectorFont : public IVectorFont, public ORefObject {
public:
    explicit OVectorFont(int32_t size);
    ~OVectorFont() override;
    OVectorFont(const OVectorFont&) = delete;
    OVectorFont& operator=(const OVectorFont&) = delete;

    // False when the face does not open or has no height at this size; the
    // font then draws and measures nothing.
    bool Load(const char* fileName) override;
    const char* GetFileName() override { return FileName.c_str(); }
    int32_t GetSize() override { return Size; }
    void Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
              float alphaMultiplier) override;
    int32_t GetWidth(const char* text) override;
    int32_t GetHeight() override;

    std::unique_ptr<KTrueText> TrueText;
    std::string FileName;
    int32_t Size = 0;
};
