#pragma once

#include "engine/core/ORect.h"
#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"
#include "engine/core/sColor.h"

class KGraphic;
class KImage;
class OGameSaver;

// A shared picture of the scene layer: one loaded image file, or an empty
// picture that draws rectangles and lines. Model parts, fonts and scenes
// draw only through this interface.
class IImage : public virtual IRefObject {
public:
    // How one region is drawn beyond a straight copy. The default record is
    // the identity: only for it are regions wholly off screen skipped.
    struct sBlitExParameters {
        float Angle = 0.0f;  // degrees, clockwise on screen
        float Zoom = 1.0f;   // used only while ScaleX and ScaleY are both 1
        float ScaleX = 1.0f;
        float ScaleY = 1.0f;
        float Alpha = 1.0f;  // 0: the owner does not draw at all
        bool FlipX = false;
        bool FlipY = false;
        OVector2 CenterPosDelta;  // centre of rotation and scaling from the region's centre
        bool UsePivotPos = false;
        OVector2 PivotPos;  // centre of rotation in the owning model's coordinates

        // Twelve lines, no section marker: the owner writes its own
        // "present" flag before them.
        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
    };

    virtual bool CreateImageForDrawing() = 0;
    virtual bool Load(const char* fileName) = 0;
    // Load from the file's pixels decoded elsewhere (taken over).
    virtual bool LoadDecoded(const char* fileName, KImage* decoded) = 0;
    virtual const char* GetFileName() = 0;
    // Leaves both outputs untouched when there is no picture.
    virtual void GetSize(float& width, float& height) = 0;
    virtual void Blit(const ORect& source, const OVector2& destination) = 0;
    virtual void BlitEx(const ORect& source, const OVector2& destination, const sBlitExParameters& parameters) = 0;
    virtual void BlitArbitraryQuad(const OVector2& source1, const OVector2& source2, const OVector2& source3,
                                   const OVector2& source4, const OVector2& destination1,
                                   const OVector2& destination2, const OVector2& destination3,
                                   const OVector2& destination4) = 0;
    virtual void BeginBatching() = 0;
    virtual void EndBatching() = 0;
    virtual void SetBlendFactors(int32_t source, int32_t destination) = 0;
    // True while the blend weighs the picture's colour by its own alpha and
    // keeps the destination where that is 0 (the picture's first blend and
    // the additive one): fully transparent pixels then change nothing.
    virtual bool IgnoresTransparentPixels() const = 0;
    virtual void SetBlitColor(const sColor& color) = 0;
    virtual void DrawRect(float x1, float y1, float x2, float y2, const sColor& color, float alpha) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, const sColor& color, float alpha) = 0;
    virtual KGraphic* GetKGraphic() = 0;
};
