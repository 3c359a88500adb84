#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/OVector2.h"
#include "engine/core/resourcemanager/OTransformationData.h"

// One transformation running on one drawn part: every tick it evaluates its
// curves at the seconds since its first tick and writes the part's position
// and its own draw parameters.
class OTransformation {
public:
    static constexpr uint64_t NOT_STARTED = std::numeric_limits<uint64_t>::max();

    // For loading a saved game: Init follows.
    OTransformation() = default;
    explicit OTransformation(const char* id);

    // Takes the data of the id (a missing id is fatal) and finds its curves.
    void Init(const char* id);
    void SetBlitRect(const OVector2& offset, float width, float height);
    // The first tick starts the transformation at the part's position.
    void Tick(OVector2& position, uint64_t tickCount);
    // Takes from the part what no curve of its own decides.
    void MergeBlitExParameters(const IImage::sBlitExParameters& partParameters);

    const std::string& GetId() const { return Id; }
    const IImage::sBlitExParameters& GetBlitExParameters() const { return Parameters; }
    uint64_t GetStartTick() const { return StartTick; }
    const OVector2& GetStartPosition() const { return StartPosition; }
    float GetOpacity() const { return Opacity; }

    bool HasOpacityCurve() const { return OpacityCurve != nullptr; }
    bool HasScaleCurve() const { return ScaleCurve != nullptr; }
    bool HasScaleXCurve() const { return ScaleXCurve != nullptr; }
    bool HasScaleYCurve() const { return ScaleYCurve != nullptr; }
    bool HasRotationCurve() const { return RotationCurve != nullptr; }
    // Scale or rotation: the part turns or grows about this transformation's
    // centre.
    bool HasCenterCurve() const {
        return HasScaleCurve() || HasScaleXCurve() || HasScaleYCurve() || HasRotationCurve();
    }
    bool HasPositionCurve() const { return PositionXCurve != nullptr || PositionYCurve != nullptr; }
    bool HasDirectPositionX() const { return PositionXCurve && PositionXCurve->DirectValues; }
    bool HasDirectPositionY() const { return PositionYCurve && PositionYCurve->DirectValues; }

private:
    friend class OTransformationManager;

    using sCurveData = OTransformationData::sCurveData;

    std::string Id;
    const OTransformationData* TransformationData = nullptr;
    const sCurveData* OpacityCurve = nullptr;
    const sCurveData* ScaleCurve = nullptr;
    const sCurveData* ScaleXCurve = nullptr;
    const sCurveData* ScaleYCurve = nullptr;
    const sCurveData* RotationCurve = nullptr;
    const sCurveData* PositionXCurve = nullptr;
    const sCurveData* PositionYCurve = nullptr;
    uint64_t StartTick = NOT_STARTED;
    OVector2 StartPosition;
    OVector2 Offset;
    float Width = 0.0f;
    float Height = 0.0f;
    float Opacity = 1.0f;
    IImage::sBlitExParameters Parameters;
};
