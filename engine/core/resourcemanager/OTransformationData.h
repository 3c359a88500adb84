#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OVector2.h"

class OXmlDataElement;

// One transformation description: curves of value over seconds that move,
// scale, rotate and fade a drawn part. Immutable once created.
class OTransformationData {
public:
    // Curve kinds, named by the curve's id.
    static constexpr int32_t CURVE_NONE = 0;
    static constexpr int32_t CURVE_OPACITY = 1;
    static constexpr int32_t CURVE_SCALE = 2;
    static constexpr int32_t CURVE_SCALE_X = 3;
    static constexpr int32_t CURVE_SCALE_Y = 4;
    static constexpr int32_t CURVE_ROTATION = 5;
    static constexpr int32_t CURVE_POSITION_X = 6;
    static constexpr int32_t CURVE_POSITION_Y = 7;
    static constexpr int32_t CURVE_VOLUME = 8;
    static constexpr int32_t CURVE_PAN = 9;

    // Interpolation types.
    static constexpr int32_t INTERPOLATION_UNKNOWN = 0;
    static constexpr int32_t INTERPOLATION_POINT = 1;
    static constexpr int32_t INTERPOLATION_LINEAR = 2;
    static constexpr int32_t INTERPOLATION_BEZIER = 3;
    static constexpr int32_t INTERPOLATION_BEZIER_FREE = 4;

    struct sCurvePoint {
        OVector2 Pos;  // x: seconds since the start, y: the value
        OVector2 ControlPointLeft;
        OVector2 ControlPointRight;
    };

    struct sCurveData {
        int32_t Kind = CURVE_NONE;
        int32_t InterpolationType = INTERPOLATION_UNKNOWN;
        bool Loop = false;
        bool DirectValues = false;
        std::vector<sCurvePoint> Points;  // x strictly increasing
        // Bezier types: the sampled polyline of each segment, entry i - 1
        // running from point i - 1 to point i.
        std::vector<std::vector<OVector2>> Segments;

        // The type of an "interpolation_type" text; unknown texts warn.
        static int32_t LoadInterpolationType(const std::string& text, const std::string& fileName,
                                             const std::string& curveId);
        static float GetLinearInterpolatedY(const OVector2& pos_i_minus_1, const OVector2& pos_i,
                                            float x);

        float GetValue(float x) const;

    private:
        // The value on the sampled segment i - 1; false when x is not on it.
        bool GetSegmentValue(size_t i, float x, float& value) const;
    };

    OTransformationData() = default;
    OTransformationData(const OTransformationData&) = delete;
    OTransformationData& operator=(const OTransformationData&) = delete;

    // Fills the record from a transformation element and its curve and point
    // children (element names are not looked at).
    void Create(const OXmlDataElement& element);

    // The first curve, in curve-id order, of that kind; null when none.
    const sCurveData* GetCurve(int32_t kind) const;

    std::string Description;  // "ID: %s, File: %s", for messages
    std::string Id;
    OVector2 AnchorPoint;
    bool AutomaticAnchorPoint = false;
    std::map<std::string, std::unique_ptr<sCurveData>> Curves;

private:
    std::unique_ptr<sCurveData> CreateCurve(const OXmlDataElement& curveElement) const;
    // Control points (calculated type) and sampled segments of a Bezier curve.
    void PrepareBezier(sCurveData& curve, const std::string& curveId) const;
};
