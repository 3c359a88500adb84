#pragma once

#include "engine/core/ORect.h"
#include "engine/core/OVector2.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteExProto.h"

// A "sprite_ex" instance: draws the part of its region its indicator shows,
// with its proto's blend type.
class OSpriteEx : public OSprite {
public:
    explicit OSpriteEx(OSpriteExProto* proto);

    void RenderBlit(const OVector2& position) override;
    void RenderBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters) override;
    // Grids draw only without an indicator.
    void RenderBlitGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                        const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap) override;
    void RenderBlitExGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                          const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap,
                          const IImage::sBlitExParameters& parameters) override;

    void SetIndicatorPercent(float percent);

    OSpriteExProto* GetProto() const { return static_cast<OSpriteExProto*>(Proto); }

    ORect ClipRect;       // the visible part of the region
    OVector2 ClipOffset;  // added to the destination by the vertical indicator
    float IndicatorAngle = 0.0f;

private:
    void ApplyBlendType();
    void RestoreBlendType();
    // The indicator's region and destination; parameters null for a plain blit.
    void DrawIndicator(const OVector2& position, const IImage::sBlitExParameters* parameters);
};
