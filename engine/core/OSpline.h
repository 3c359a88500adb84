#pragma once

#include "engine/core/OVector2.h"

// Cubic Bezier curves, for items and effects flying between two points.
class OSpline {
public:
    // t runs from 0 (start) to 1 (end); anything else is fatal.
    static OVector2 GetPointOnCubicBezierCurve(const OVector2& start, const OVector2& end,
                                               const OVector2& control1,
                                               const OVector2& control2, float t);
};
