#pragma once

#include <cstdint>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/ORect.h"
#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"

class OSprite;
class OXmlDataElement;

// The shared description of a sprite: one region of one image, held in the
// resource manager with a reference, read from a "sprite" element or given
// by code as a properties record.
class OSpriteProto : public ORefObject {
public:
    struct sSpriteProtoProperties {
        std::string FileName;
        ORect Rect;       // the source region in the image
        OVector2 Offset;  // added at every draw
        OVector2 Blit;    // the initial position of every instance
    };

    // A cell of a grid image, both counted from 1.
    struct sGridCoord {
        int32_t Column = 1;
        int32_t Row = 1;
    };

    OSpriteProto() = default;
    ~OSpriteProto() override;

    virtual void CreateFromProperties(const sSpriteProtoProperties& properties);
    // imageFile null: the element's "image" names the picture.
    virtual void Create(const OXmlDataElement& xmlDataElement, const char* imageFile);

    // Swaps to the real or the dummy image. The new image gets its reference
    // before the old one is given back, so reloading the same picture never
    // drops it in between.
    void LoadImageFile(bool useDummy);
    // The source region of one cell of a grid laid over Rect.
    ORect CalculateGridRect(int32_t numFrames, int32_t numColumns, const sGridCoord& coord, int32_t columnGap,
                            int32_t rowGap) const;
    OSprite* CreateSprite();

    // Drawing for the sprites; nothing without an image.
    void DrawBlit(const ORect& source, const OVector2& destination);
    void DrawBlitEx(const ORect& source, const OVector2& destination, const IImage::sBlitExParameters& parameters);
    void SetBlendFactors(int32_t source, int32_t destination);

    float GetWidth() const { return Properties.Rect.BottomRight.x - Properties.Rect.TopLeft.x; }
    float GetHeight() const { return Properties.Rect.BottomRight.y - Properties.Rect.TopLeft.y; }

    std::string AssertString = "sprite";  // the one element name Create accepts
    sSpriteProtoProperties Properties;
    OIdx ImageIdx = -1;

private:
    IImage* GetImage() const;
};
