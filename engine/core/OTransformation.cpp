/*
 * Binds a transformation id to its resource data and curves, then drives a drawn part each tick.
 * Init caches the curve pointers that Tick, SetBlitRect and MergeBlitExParameters read. The first
 * Tick records the start tick and position. Later ticks evaluate the curves at the seconds elapsed
 * and write position, opacity, scale, angle and centre offset, and merging fills in from the part
 * whatever no curve set.
 */
#include "engine/core/OTransformation.h"

#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// Curve time is in seconds: 90 ticks after the start give x = 1.5.
const float kTicksPerSecond = 60.0f;
// Curves give opacity and scale in percent.
const float kPercent = 0.01f;

}  // namespace

OTransformation::OTransformation(const char* id) { Init(id); }

void OTransformation::Init(const char* id) {
    Id = id ? id : "";
    TransformationData = OTransformationResources::G()->GetTransformationData(Id.c_str());
    // Reset first, so a reused object drops its previous id's curves.
    OpacityCurve = ScaleCurve = ScaleXCurve = ScaleYCurve = nullptr;
    RotationCurve = PositionXCurve = PositionYCurve = nullptr;
    if (!TransformationData) return;
    const OTransformationData& data = *TransformationData;
    OpacityCurve = data.GetCurve(OTransformationData::CURVE_OPACITY);
    ScaleCurve = data.GetCurve(OTransformationData::CURVE_SCALE);
    // A uniform scale curve wins: the per-axis curves are only looked up without it.
    if (!ScaleCurve) {
        ScaleXCurve = data.GetCurve(OTransformationData::CURVE_SCALE_X);
        ScaleYCurve = data.GetCurve(OTransformationData::CURVE_SCALE_Y);
    }
    RotationCurve = data.GetCurve(OTransformationData::CURVE_ROTATION);
    PositionXCurve = data.GetCurve(OTransformationData::CURVE_POSITION_X);
    PositionYCurve = data.GetCurve(OTransformationData::CURVE_POSITION_Y);
}

void OTransformation::SetBlitRect(const OVector2& offset, float width, float height) {
    Offset = offset;
    Width = width;
    Height = height;
    if (TransformationData && TransformationData->AutomaticAnchorPoint) {
        Parameters.CenterPosDelta = OVector2();
        return;
    }
    // The centre offset runs from the rect's middle to the anchor: anchor (10,10), offset (0,0)
    // and a 40 by 20 rect give (-10, 0).
    const OVector2 anchor = TransformationData ? TransformationData->AnchorPoint : OVector2();
    Parameters.CenterPosDelta = {anchor.x - offset.x - width * 0.5f, anchor.y - offset.y - height * 0.5f};
}

void OTransformation::Tick(OVector2& position, uint64_t tickCount) {
    O_ASSERT(TransformationData);
    if (!TransformationData) return;
    // NOT_STARTED is the largest uint64_t, so only the first call sets the start.
    if (StartTick == NOT_STARTED) {
        StartTick = tickCount;
        StartPosition = position;
    }
    // Signed: a tick count from before the start (a restored clock) runs the
    // curves backwards into their clamp, not to the far end.
    const float x = static_cast<float>(static_cast<int64_t>(tickCount - StartTick)) / kTicksPerSecond;
    const OVector2& anchor = TransformationData->AnchorPoint;
    if (PositionXCurve) {
        const float value = PositionXCurve->GetValue(x);
        // Direct values are absolute positions less the anchor; other values are offsets from the
        // start position.
        position.x = PositionXCurve->DirectValues ? value - anchor.x : value + StartPosition.x;
    }
    if (PositionYCurve) {
        const float value = PositionYCurve->GetValue(x);
        position.y = PositionYCurve->DirectValues ? value - anchor.y : value + StartPosition.y;
    }
    // Curves give percent, so 50 becomes 0.5; Opacity is kept for merging, which scales the part's
    // alpha by it.
    if (OpacityCurve) Opacity = Parameters.Alpha = OpacityCurve->GetValue(x) * kPercent;
    if (ScaleCurve) {
        Parameters.Zoom = ScaleCurve->GetValue(x) * kPercent;
    } else {
        if (ScaleXCurve) Parameters.ScaleX = ScaleXCurve->GetValue(x) * kPercent;
        if (ScaleYCurve) Parameters.ScaleY = ScaleYCurve->GetValue(x) * kPercent;
    }
    if (RotationCurve) {
        Parameters.Angle = RotationCurve->GetValue(x);
        // The part moves under a fixed anchor: the centre follows.
        if (RotationCurve->DirectValues)
            Parameters.CenterPosDelta = {anchor.x - Offset.x - Width * 0.5f - position.x,
                                         anchor.y - Offset.y - Height * 0.5f - position.y};
    }
}

void OTransformation::MergeBlitExParameters(const IImage::sBlitExParameters& partParameters) {
    // Parameters with no curve of their own come from the part, and alpha is scaled by the curve's
    // opacity; flips always come from the part.
    Parameters.Alpha = OpacityCurve ? partParameters.Alpha * Opacity : partParameters.Alpha;
    if (!ScaleCurve) Parameters.Zoom = partParameters.Zoom;
    if (!ScaleXCurve) Parameters.ScaleX = partParameters.ScaleX;
    if (!ScaleYCurve) Parameters.ScaleY = partParameters.ScaleY;
    if (!RotationCurve) Parameters.Angle = partParameters.Angle;
    Parameters.FlipX = partParameters.FlipX;
    Parameters.FlipY = partParameters.FlipY;
    if (!HasCenterCurve()) Parameters.CenterPosDelta = partParameters.CenterPosDelta;
}
