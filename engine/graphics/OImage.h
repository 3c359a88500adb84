#pragma once

#include <cstdint>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/ORefObject.h"

// The scene layer's picture over a platform KGraphic: skips regions wholly
// off screen, batches through the graphics engine's shared batch on request
// and draws the extended blit.
class OImage : public IImage, public ORefObject {
public:
    // The main window's size, against which regions are culled.
    OImage(int32_t screenWidth, int32_t screenHeight);
    ~OImage() override;
    OImage(const OImage&) = delete;
    OImage& operator=(const OImage&) = delete;

    bool CreateImageForDrawing() override;
    // False, silently and with no picture left, when the file cannot be loaded.
    bool Load(const char* fileName) override;
    bool LoadDecoded(const char* fileName, KImage* decoded) override;
    const char* GetFileName() override { return FileName.c_str(); }
    void GetSize(float& width, float& height) override;
    void Blit(const ORect& source, const OVector2& destination) override;
    void BlitEx(const ORect& source, const OVector2& destination, const sBlitExParameters& parameters) override;
    void BlitArbitraryQuad(const OVector2& source1, const OVector2& source2, const OVector2& source3,
                           const OVector2& source4, const OVector2& destination1, const OVector2& destination2,
                           const OVector2& destination3, const OVector2& destination4) override;
    void BeginBatching() override;
    void EndBatching() override;
    // Codes outside the blend factors become source alpha and one.
    void SetBlendFactors(int32_t source, int32_t destination) override;
    bool IgnoresTransparentPixels() const override { return KeepsUnderTransparent; }
    void SetBlitColor(const sColor& color) override;
    // Shapes are drawn only on images made by CreateImageForDrawing.
    void DrawRect(float x1, float y1, float x2, float y2, const sColor& color, float alpha) override;
    // Never batched.
    void DrawLine(float x1, float y1, float x2, float y2, const sColor& color, float alpha) override;
    KGraphic* GetKGraphic() override { return Graphic; }

private:
    void MakeGraphic();
    // Whether a region of the source's size at the destination lies wholly
    // off screen (touching an edge still draws).
    bool IsOffScreen(const ORect& source, const OVector2& destination) const;

    KGraphic* Graphic = nullptr;
    bool BatchingMode = false;
    bool KeepsUnderTransparent = true;  // as the picture's own first blend
    bool CreatedWithoutPictureLoading = false;
    std::string FileName;
    int32_t ScreenWidth;
    int32_t ScreenHeight;
};
