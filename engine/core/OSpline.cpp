/*
 * Evaluates a cubic Bezier curve at parameter t, in Bernstein form.
 */
#include "engine/core/OSpline.h"

#include "engine/main/Logger/ILogger.h"

OVector2 OSpline::GetPointOnCubicBezierCurve(const OVector2& start, const OVector2& end,
                                             const OVector2& control1, const OVector2& control2,
                                             float t) {
    // Written so that a NaN fails too.
    O_ASSERT(0 <= t && t<= 1.0f);
    // The four weights sum to 1: at t = 0.5, s = 0.5 gives 0.125, 0.375, 0.375 and 0.125.
    float s = 1.0f - t;
    float a = s * s * s;
    float b = 3.0f * s * s * t;
    float c = 3.0f * s * t * t;
    float d = t * t * t;
    return {a * start.x + b * control1.x + c * control2.x + d * end.x,
            a * start.y + b * control1.y + c * control2.y + d * end.y};
}
