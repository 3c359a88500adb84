/*
 * Draws a sprite with an opacity, a blend mode and an optional indicator that shows a percentage
 * as a horizontal or vertical fill or as a rotation. The constructor turns a BlendOpacity below 1
 * into blit parameters, applies the proto's transformation and starts the indicator at 0 percent.
 * SetIndicatorPercent stores the clip rectangle, offset or angle that DrawIndicator uses later.
 * Every render call sets the blend factors on Proto before drawing and restores them afterwards.
 */
#include "engine/core/modelparts/OSpriteEx.h"

#include <algorithm>

#include "engine/main/Logger/ILogger.h"
#include "platform/KGraphic.h"

namespace {

// The percentage with a fraction of a pixel of at least one hundredth
// counted as a further 0.99 pixel; `step` is the percentage of one pixel.
float AdjustedPercent(float percent, float step) {
    // Example: a width of 50 gives a step of 2 percent per pixel. 31 percent becomes 32.98, which
    // is 16.49 pixels instead of 15.5, so a partly covered pixel shows. 0 stays 0, and so does any
    // value below 0.02.
    if (percent >= step * 0.01f) percent += step * 0.99f;
    return std::min(std::max(percent, 0.0f), 100.0f);
}

}  // namespace

OSpriteEx::OSpriteEx(OSpriteExProto* proto) : OSprite(proto), ClipRect(proto->Properties.Rect) {
    if (proto->BlendOpacity < 1.0f) {
        IImage::sBlitExParameters parameters;
        parameters.Alpha = proto->BlendOpacity;
        SetBlitExParameters(parameters);
    }
    if (!proto->TransformationID.empty()) SetTransformation(proto->TransformationID.c_str());
    // ClipRect starts as the full region, which styles without a fill keep; this call makes
    // horizontal and vertical indicators start empty.
    SetIndicatorPercent(0.0f);
}

void OSpriteEx::SetIndicatorPercent(float percent) {
    const OSpriteExProto* proto = GetProto();
    const ORect& rect = proto->Properties.Rect;
    const float width = proto->GetWidth();
    const float height = proto->GetHeight();
    switch (proto->IndicatorStyle) {
        case OSpriteExProto::INDICATOR_HORIZONTAL:
            ClipRect = rect;
            ClipRect.BottomRight.x = rect.TopLeft.x + AdjustedPercent(percent, 100.0f / width) * 0.01f * width;
            break;
        case OSpriteExProto::INDICATOR_VERTICAL:
            ClipRect = rect;
            // The vertical fill grows from the bottom edge up. ClipOffset.y moves the drawing down
            // by the part that was cut off, so the kept part stays in place. Example: height 40 at
            // 25 percent gives 27.475 percent, a 10.99 pixel strip and an offset of 29.01.
            ClipRect.TopLeft.y = rect.BottomRight.y - AdjustedPercent(percent, 100.0f / height) * 0.01f * height;
            ClipOffset.y = height - (ClipRect.BottomRight.y - ClipRect.TopLeft.y);
            break;
        case OSpriteExProto::INDICATOR_ROTATIONAL:
            // The angle follows the percentage itself: past 100 it turns on.
            IndicatorAngle =
                proto->IndicatorDegreeAt0Percent +
                percent * ((proto->IndicatorDegreeAt100Percent - proto->IndicatorDegreeAt0Percent) * 0.01f);
            break;
        default:
            break;
    }
}

void OSpriteEx::ApplyBlendType() {
    switch (GetProto()->BlendType) {
        case OSpriteExProto::BLEND_ADDITIVE:
            // Additive mode adds the source, weighted by its alpha, onto the destination.
            Proto->SetBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE);
            break;
        case OSpriteExProto::BLEND_MULTIPLY:
            Proto->SetBlendFactors(K_BLEND_DST_COLOR, K_BLEND_ZERO);
            break;
        case OSpriteExProto::BLEND_OVERLAY:
            Proto->SetBlendFactors(K_BLEND_DST_COLOR, K_BLEND_ONE);
            break;
        default:
            break;
    }
}

void OSpriteEx::RestoreBlendType() {
    // Only the non-normal modes changed the factors, so only they reset them to ordinary alpha
    // blending.
    if (GetProto()->BlendType != OSpriteExProto::BLEND_NORMAL)
        Proto->SetBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);
}

void OSpriteEx::DrawIndicator(const OVector2& position, const IImage::sBlitExParameters* parameters) {
    const OSpriteExProto* proto = GetProto();
    const OSpriteProto::sSpriteProtoProperties& properties = proto->Properties;
    // The draw position adds the caller's position, the proto's offset and this sprite's own Pos.
    const OVector2 destination = position + properties.Offset + Pos;
    switch (proto->IndicatorStyle) {
        case OSpriteExProto::INDICATOR_HORIZONTAL:
        case OSpriteExProto::INDICATOR_VERTICAL: {
            const OVector2 at =
                proto->IndicatorStyle == OSpriteExProto::INDICATOR_VERTICAL ? destination + ClipOffset : destination;
            if (parameters)
                Proto->DrawBlitEx(ClipRect, at, *parameters);
            else
                Proto->DrawBlit(ClipRect, at);
            break;
        }
        case OSpriteExProto::INDICATOR_ROTATIONAL: {
            IImage::sBlitExParameters turned = parameters ? *parameters : IImage::sBlitExParameters();
            // The indicator angle is added to any rotation the caller asks for.
            turned.Angle = parameters ? parameters->Angle + IndicatorAngle : IndicatorAngle;
            // Turn about position + Pos rather than the region's middle.
            turned.CenterPosDelta = OVector2(-properties.Offset.x - proto->GetWidth() * 0.5f,
                                             -properties.Offset.y - proto->GetHeight() * 0.5f);
            Proto->DrawBlitEx(properties.Rect, destination, turned);
            break;
        }
        default:
            if (parameters)
                Proto->DrawBlitEx(properties.Rect, destination, *parameters);
            else
                Proto->DrawBlit(properties.Rect, destination);
            break;
    }
}

void OSpriteEx::RenderBlit(const OVector2& position) {
    ApplyBlendType();
    DrawIndicator(position, nullptr);
    RestoreBlendType();
}

void OSpriteEx::RenderBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters) {
    // Fully transparent draws return before the blend factors are touched, so there is nothing to
    // restore.
    if (parameters.Alpha == 0.0f) return;
    ApplyBlendType();
    DrawIndicator(position, &parameters);
    RestoreBlendType();
}

void OSpriteEx::RenderBlitGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                               const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap) {
    ApplyBlendType();
    // Grid drawing takes no indicator; an indicator style here breaks the assertion.
    O_ASSERT(OSpriteExProto::INDICATOR_NOTHING == GetProto()->IndicatorStyle);
    OSprite::RenderBlitGrid(position, coord, numFrames, numColumns, columnGap, rowGap);
    RestoreBlendType();
}

void OSpriteEx::RenderBlitExGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                                 const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap,
                                 const IImage::sBlitExParameters& parameters) {
    if (parameters.Alpha == 0.0f) return;
    ApplyBlendType();
    O_ASSERT(OSpriteExProto::INDICATOR_NOTHING == GetProto()->IndicatorStyle);
    OSprite::RenderBlitExGrid(position, coord, numFrames, numColumns, columnGap, rowGap, parameters);
    RestoreBlendType();
}
