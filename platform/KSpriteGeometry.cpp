/*
 * Resolves a placement's angle once into a cosine and sine, then scales, turns and moves vertex
 * pairs in place with them.
 */
#include "platform/KSpriteGeometry.h"

#include <cmath>

KSpriteGeometry::Placement KSpriteGeometry::Placement::make(float x, float y, float angleDegrees, float scaleX,
                                                            float scaleY) {
    double sine = 0, cosine = 1;
    // Worked in double, then stored as float.
    sincos(degreesToRadians<double>(angleDegrees), &sine, &cosine);
    return {x, y, static_cast<float>(cosine), static_cast<float>(sine), scaleX, scaleY};
}

void KSpriteGeometry::Placement::apply(float* xy, int vertices) const {
    for (int i = 0; i < vertices; ++i) {
        const float px = xy[i * 2] * scaleX, py = xy[i * 2 + 1] * scaleY;
        // For example, at 90 degrees (cos 0, sin 1) with x and y at 0, the vertex (1,0) goes to
        // (0,1): a counter-clockwise turn with y up.
        xy[i * 2] = x + px * cosine - py * sine;
        xy[i * 2 + 1] = y + px * sine + py * cosine;
    }
}
