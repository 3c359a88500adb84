/*
 * Builds transformation descriptions from XML. Create reads the anchor settings and hands each
 * child element to CreateCurve. CreateCurve maps the curve id to a kind, reads the interpolation
 * type and points, and rejects any x not above the previous one. Bezier curves then go through
 * PrepareBezier, which computes control points when they are not given and samples every segment
 * into a polyline kept in Segments. At run time GetValue wraps or clamps x and finds the point
 * pair around it. It then interpolates linearly between those points or, for Bezier types, between
 * the two stored samples that bracket x.
 */
#include "engine/core/resourcemanager/OTransformationData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/OSpline.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

struct NamedValue {
    const char* text;
    int32_t value;
};

// Curve ids that name a kind. An id not listed here still loads, as CURVE_NONE.
const NamedValue kCurveKinds[] = {
    {"opacity", OTransformationData::CURVE_OPACITY},
    {"scale", OTransformationData::CURVE_SCALE},
    {"scale_x", OTransformationData::CURVE_SCALE_X},
    {"scale_y", OTransformationData::CURVE_SCALE_Y},
    {"rotation", OTransformationData::CURVE_ROTATION},
    {"position_x", OTransformationData::CURVE_POSITION_X},
    {"position_y", OTransformationData::CURVE_POSITION_Y},
    {"volume", OTransformationData::CURVE_VOLUME},
    {"pan", OTransformationData::CURVE_PAN},
};

// Two texts map to INTERPOLATION_BEZIER, so both spellings give calculated control points.
const NamedValue kInterpolationTypes[] = {
    {"point", OTransformationData::INTERPOLATION_POINT},
    {"linear", OTransformationData::INTERPOLATION_LINEAR},
    {"bezier", OTransformationData::INTERPOLATION_BEZIER},
    {"bezier_with_calculated_control_points", OTransformationData::INTERPOLATION_BEZIER},
    {"bezier_with_free_control_points", OTransformationData::INTERPOLATION_BEZIER_FREE},
};

// Calculated control points lie a third of the way to the neighbouring
// point, level with their own point: values ease in and out of each point.
const float kControlPointFactor = 0.33333f;
// Bezier segments are sampled once per this many seconds of x.
const double kSampleStepsPerSecond = 1000.0 / 60.0;

// Exact, case-sensitive lookup; `fallback` for any other text.
int32_t ValueOf(const std::string& text, const NamedValue* begin, const NamedValue* end,
                int32_t fallback) {
    // Linear scan in table order; the first equal text wins.
    for (const NamedValue* entry = begin; entry != end; ++entry)
        if (text == entry->text) return entry->value;
    return fallback;
}

bool IsBezier(int32_t type) {
    return type == OTransformationData::INTERPOLATION_BEZIER ||
           type == OTransformationData::INTERPOLATION_BEZIER_FREE;
}

// Gives each point level tangents whose reach is a third of the gap to the neighbour on that side.
// Example: points at x 0, 2 and 5 give the middle one a left control point at x 1.333 and a right
// one at x 3.0, both at its own y. The first point's left and the last point's right control
// points are left as they were, and no segment reads them.
void CalculateControlPoints(std::vector<OTransformationData::sCurvePoint>& points) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        OTransformationData::sCurvePoint& point = points[i];
        const float x = point.Pos.x;
        if (i > 0)
            point.ControlPointLeft = {x - (x - points[i - 1].Pos.x) * kControlPointFactor, point.Pos.y};
        if (i + 1 < n)
            point.ControlPointRight = {x + (points[i + 1].Pos.x - x) * kControlPointFactor, point.Pos.y};
    }
}

}  // namespace

int32_t OTransformationData::sCurveData::LoadInterpolationType(const std::string& text,
                                                               const std::string& fileName,
                                                               const std::string& curveId) {
    // Unknown texts give INTERPOLATION_UNKNOWN, and so does a missing attribute, which is read as
    // the empty string. Under that type GetValue evaluates no segment and returns 0.
    const int32_t type = ValueOf(text, std::begin(kInterpolationTypes), std::end(kInterpolationTypes),
                                 INTERPOLATION_UNKNOWN);
    if (type == INTERPOLATION_UNKNOWN)
        O_WARNING("Unknown 'interpolation_type' string in file: %s, Curve ID: %s", fileName.c_str(),
                  curveId.c_str());
    return type;
}

void OTransformationData::Create(const OXmlDataElement& element) {
    // Description is built before any curve is read, so that CreateCurve and PrepareBezier can
    // name the transformation in their messages.
    Id = element.GetString("id", "");
    Description = String_Format("ID: %s, File: %s", Id.c_str(), element.GetFileName().c_str());
    O_LOG(3, "Loading Transformation, %s", Description.c_str());
    AnchorPoint = element.GetVector2("transformation_anchor_point", 0.0f, 0.0f);
    // A copy with reporting off reads the optional attribute without a warning when it is absent;
    // the default then applies.
    OXmlDataElement optional = element;
    optional.SetReportErrors(false);
    AutomaticAnchorPoint = optional.GetBool("automatic_anchor_point_during_scale_and_rotation", false);
    // Each child element is taken as a curve, whatever its name.
    for (OXmlDataElement curve = element.GetFirstChildElement(); curve.GetElement();
         curve = curve.GetNextSiblingElement()) {
        const std::string curveId = curve.GetString("id", "");
        // A later curve of the same id replaces the earlier one.
        Curves[curveId] = CreateCurve(curve);
    }
}

std::unique_ptr<OTransformationData::sCurveData> OTransformationData::CreateCurve(
    const OXmlDataElement& curveElement) const {
    auto curve = std::make_unique<sCurveData>();
    const std::string curveId = curveElement.GetString("id", "");
    // The id alone decides the kind; matching is exact and case-sensitive.
    curve->Kind = ValueOf(curveId, std::begin(kCurveKinds), std::end(kCurveKinds), CURVE_NONE);
    curve->InterpolationType = sCurveData::LoadInterpolationType(
        curveElement.GetString("interpolation_type", ""), curveElement.GetFileName(), curveId);
    OXmlDataElement optional = curveElement;
    optional.SetReportErrors(false);
    curve->Loop = optional.GetBool("loop", false);
    curve->DirectValues = optional.GetBool("direct_values", false);

    for (OXmlDataElement pointElement = curveElement.GetFirstChildElement(); pointElement.GetElement();
         pointElement = pointElement.GetNextSiblingElement()) {
        sCurvePoint point;
        point.Pos = {pointElement.GetFloat("x", 0.0f), pointElement.GetFloat("y", 0.0f)};
        // Only free Bezier curves read control points here. For calculated Bezier curves
        // PrepareBezier fills them, and other types never use them.
        if (curve->InterpolationType == INTERPOLATION_BEZIER_FREE) {
            point.ControlPointLeft = pointElement.GetVector2("control_point_left", 0.0f, 0.0f);
            point.ControlPointRight = pointElement.GetVector2("control_point_right", 0.0f, 0.0f);
        }
        if (!curve->Points.empty()) {
            const float previousX = curve->Points.back().Pos.x;
            // The negated test also rejects a NaN x, which compares false both ways. An equal x is
            // rejected too, since linear interpolation would divide by the zero difference.
            if (!(point.Pos.x > previousX)) {
                O_DATA_FAULT(curveElement.GetFileName().c_str(), Id.c_str());
                O_PANIC("Invalid x=%f value in the transformation data!\nTransformation %s Curve ID: "
                        "%s\n\n(The x=%f value has to be greater than the previous x=%f value!)",
                        point.Pos.x, Description.c_str(), curveId.c_str(), point.Pos.x, previousX);
                continue;  // only reached without a logger: keep x increasing
            }
        }
        curve->Points.push_back(point);
    }
    // Runs only after all points are in, since calculated control points need both neighbours.
    if (IsBezier(curve->InterpolationType)) PrepareBezier(*curve, curveId);
    return curve;
}

void OTransformationData::PrepareBezier(sCurveData& curve, const std::string& curveId) const {
    const size_t n = curve.Points.size();
    // With fewer than two points there is no segment. Segments stays empty, and GetValue then
    // finds nothing to sample.
    if (n < 2) {
        O_WARNING("Bezier curve needs at least two points: Transformation %s Curve ID: %s",
                  Description.c_str(), curveId.c_str());
        return;
    }
    // Free control points, read from the file, are used as they are.
    if (curve.InterpolationType == INTERPOLATION_BEZIER) CalculateControlPoints(curve.Points);
    bool narrowSegment = false;
    bool samplesGoBack = false;
    // One polyline per adjacent pair of points.
    curve.Segments.resize(n - 1);
    for (size_t i = 1; i < n; ++i) {
        const sCurvePoint& from = curve.Points[i - 1];
        const sCurvePoint& to = curve.Points[i];
        const float width = to.Pos.x - from.Pos.x;
        // About 16.67 steps per second of width, truncated. A segment 0.5 wide gets 8 steps and so
        // 9 samples; one 0.05 wide would get 0 and is raised to 1 below.
        int32_t steps = static_cast<int32_t>(static_cast<double>(width) * kSampleStepsPerSecond);
        // A segment narrower than one step would be sampled at t = 0 / 0.
        if (steps < 1) {
            steps = 1;
            narrowSegment = true;
        }
        std::vector<OVector2>& samples = curve.Segments[i - 1];
        samples.reserve(static_cast<size_t>(steps) + 1);
        // Samples are taken at even steps of the curve parameter t, so their x positions need not
        // be evenly spaced. The first and last samples are the segment's own two points.
        for (int32_t k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            samples.push_back(OSpline::GetPointOnCubicBezierCurve(
                from.Pos, to.Pos, from.ControlPointRight, to.ControlPointLeft, t));
            // Only recorded here: the samples stay as computed, and GetSegmentValue skips any pair
            // that does not bracket x with increasing x.
            if (k > 0 && samples[k].x < samples[k - 1].x) samplesGoBack = true;
        }
    }
    // Each warning is given at most once per curve, after all segments are sampled.
    if (narrowSegment)
        O_WARNING("Bezier segment narrower than one sample step (0.06), sampled at its ends only: "
                  "Transformation %s Curve ID: %s",
                  Description.c_str(), curveId.c_str());
    if (samplesGoBack)
        O_WARNING("Bezier control points turn the curve back in x: Transformation %s Curve ID: %s",
                  Description.c_str(), curveId.c_str());
}

// Linear scan over the map. Two curves can share a kind only when their ids are missing from the
// kind table (CURVE_NONE); then the id that sorts first wins.
const OTransformationData::sCurveData* OTransformationData::GetCurve(int32_t kind) const {
    for (const auto& [id, curve] : Curves)
        if (curve->Kind == kind) return curve.get();
    return nullptr;
}

float OTransformationData::sCurveData::GetLinearInterpolatedY(const OVector2& pos_i_minus_1,
                                                              const OVector2& pos_i, float x) {
    O_ASSERT(pos_i_minus_1.x <= x);
    O_ASSERT(x <= pos_i.x);
    // Example: points (0, 10) and (2, 20) at x = 0.5 give 10 + 10 * 0.5 / 2 = 12.5.
    const float deltaX = pos_i.x - pos_i_minus_1.x;
    O_ASSERT(deltaX > 0);
    // When the assertion does not stop the program, a zero or NaN width yields the left point's y
    // instead of a division.
    if (!(deltaX > 0)) return pos_i_minus_1.y;
    return pos_i_minus_1.y + (pos_i.y - pos_i_minus_1.y) * (x - pos_i_minus_1.x) / deltaX;
}

float OTransformationData::sCurveData::GetValue(float x) const {
    O_ASSERT(Points.size() > 0);
    if (Points.empty()) return 0.0f;
    // A point curve holds its first value for every x.
    if (InterpolationType == INTERPOLATION_POINT) return Points[0].Pos.y;

    const float first = Points.front().Pos.x;
    const float last = Points.back().Pos.x;
    // Looping wraps an x past the last point back into range by whole spans. Example: points from
    // x 1 to 3 (span 2) and x = 8 give 8 - 2 * trunc(3.5) = 2. An x below the first point is not
    // wrapped but held at the first point.
    if (Loop) {
        O_ASSERT(Points.size() > 1);
        const float span = last - first;
        if (x > last && span > 0) x = x - span * std::trunc((x - first) / span);
        // Catches the case where rounding leaves x just above the last point after the
        // subtraction.
        if (x > last) x = x - span;
        if (x < first) x = first;
    } else {
        // Without looping, the value holds at the first and last point outside the range.
        x = std::clamp(x, first, last);
    }
    O_ASSERT(x >= Points[0].Pos.x && x <= Points[Points.size()-1].Pos.x);

    // Bounds are inclusive, so an x equal to a shared point matches the earlier segment first.
    for (size_t i = 1; i < Points.size(); ++i) {
        if (!(Points[i - 1].Pos.x <= x && x <= Points[i].Pos.x)) continue;
        if (InterpolationType == INTERPOLATION_LINEAR)
            return GetLinearInterpolatedY(Points[i - 1].Pos, Points[i].Pos, x);
        float value = 0.0f;
        // A Bezier lookup that fails on this segment moves on to the next one, which also accepts
        // the boundary x.
        if (IsBezier(InterpolationType) && GetSegmentValue(i, x, value)) return value;
    }
    // Reached for unknown types, for Bezier curves without segments, and whenever no segment or
    // sample pair brackets x.
    O_WARNING("x=%f not found", x);
    return 0.0f;
}

bool OTransformationData::sCurveData::GetSegmentValue(size_t i, float x, float& value) const {
    // Catches a curve whose sampling PrepareBezier skipped.
    const bool sampled = i - 1 < Segments.size() && !Segments[i - 1].empty();
    O_ASSERT_NAMED(sampled, "Segments[i-1]", __FILE__, __LINE__,
                   "OTransformationData::sCurveData::GetValue");
    if (!sampled) return false;
    const std::vector<OVector2>& samples = Segments[i - 1];
    const OVector2& from = Points[i - 1].Pos;
    const OVector2& to = Points[i].Pos;
    // Samples always include both ends, so there are at least two and lastSample is at least 1.
    const size_t lastSample = samples.size() - 1;
    // The search starts at the sample index proportional to where x lies in the segment. Example:
    // 17 samples (lastSample 16) and x halfway across give t = 0.5 and a guess of 8. Samples are
    // even in t, not in x, so the pair around x may lie on either side of the guess.
    const float t = (x - from.x) / (to.x - from.x);
    const size_t guess =
        std::min(static_cast<size_t>(static_cast<int32_t>(t * static_cast<float>(lastSample))), lastSample);
    // A pair of samples at the same x (possible only where free control
    // points turn the curve) is passed over rather than divided by zero.
    auto contains = [&](size_t k) {
        return samples[k - 1].x <= x && x <= samples[k].x && samples[k - 1].x < samples[k].x;
    };
    auto interpolate = [&](size_t k) {
        value = GetLinearInterpolatedY(samples[k - 1], samples[k], x);
        return true;
    };
    // Searches forward when x is at or past the guessed sample, else backward. Each walk ends at
    // the segment's end or start.
    if (x >= samples[guess].x) {
        for (size_t k = std::max<size_t>(guess, 1); k <= lastSample; ++k)
            if (contains(k)) return interpolate(k);
    } else {
        for (size_t k = guess; k >= 1; --k)
            if (contains(k)) return interpolate(k);
    }
    // Reached only when no sample pair with increasing x brackets x.
    return false;
}
