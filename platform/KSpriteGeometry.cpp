#include "platform/KSpriteGeometry.h"

#include <cmath>

KSpriteGeometry::Pivot KSpriteGeometry::pivot(float width, float height, float centreX, float centreY) {
    return {width / 2 + centreX, height / 2 + centreY};
}

KSpriteGeometry::Rect KSpriteGeometry::zoomAboutPivot(float dx, float dy, float width, float height, float zoom,
                                                      float centreX, float centreY) {
    const Pivot p = pivot(width, height, centreX, centreY);
    const float left = dx + p.halfW - zoom * p.halfW, top = dy + p.halfH - zoom * p.halfH;
    return {left, top, left + zoom * width, top + zoom * height};
}

void KSpriteGeometry::turnAboutCentre(const Rect& r, float angleDegrees, float x[4], float y[4]) {
    x[0] = x[3] = r.left;
    x[1] = x[2] = r.right;
    y[0] = y[1] = r.top;
    y[2] = y[3] = r.bottom;
    if (angleDegrees == 0) return;
    float s = 0, c = 1;
    sincosf(degreesToRadians(angleDegrees), &s, &c);
    const float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        // y points down on screen, so a counter-clockwise turn lifts +x.
        const float ox = x[i] - cx, oy = y[i] - cy;
        x[i] = cx + ox * c + oy * s;
        y[i] = cy - ox * s + oy * c;
    }
}

KSpriteGeometry::Placement KSpriteGeometry::Placement::make(float x, float y, float angleDegrees, float scaleX,
                                                            float scaleY) {
    double sine = 0, cosine = 1;
    sincos(degreesToRadians<double>(angleDegrees), &sine, &cosine);
    return {x, y, static_cast<float>(cosine), static_cast<float>(sine), scaleX, scaleY};
}

void KSpriteGeometry::Placement::apply(float* xy, int vertices) const {
    for (int i = 0; i < vertices; ++i) {
        const float px = xy[i * 2] * scaleX, py = xy[i * 2 + 1] * scaleY;
        xy[i * 2] = x + px * cosine - py * sine;
        xy[i * 2 + 1] = y + px * sine + py * cosine;
    }
}
