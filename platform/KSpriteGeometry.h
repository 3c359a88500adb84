#pragma once

#include <cmath>

// Where the corners of a turned and zoomed sprite go: the geometry of the
// pictures' transformed blits and of batch quads, kept out of the renderers
// so that each one places sprites alike.
class KSpriteGeometry {
public:
    // In the precision of the argument: batches turn in float, pictures in
    // double.
    template <typename T>
    static constexpr T degreesToRadians(T degrees) {
        return degrees * static_cast<T>(kPi) / static_cast<T>(180);
    }

    // The point a sprite turns and zooms about, as an offset from its
    // top-left corner: the centre of its width x height moved by
    // (centreX, centreY).
    struct Pivot {
        float halfW, halfH;
    };
    static Pivot pivot(float width, float height, float centreX, float centreY) {
        return {width / 2 + centreX, height / 2 + centreY};
    }

    struct Rect {
        float left, top, right, bottom;
    };
    // The width x height rectangle at (dx, dy) zoomed about its pivot, which
    // stays where it is.
    static Rect zoomAboutPivot(float dx, float dy, float width, float height, float zoom, float centreX,
                               float centreY) {
        const Pivot p = pivot(width, height, centreX, centreY);
        const float left = dx + p.halfW - zoom * p.halfW, top = dy + p.halfH - zoom * p.halfH;
        return {left, top, left + zoom * width, top + zoom * height};
    }
    // The corners (left, top), (right, top), (right, bottom), (left, bottom)
    // turned counter-clockwise on screen (y down) about the rectangle's own
    // centre, in single precision.
    // Inline, as the pivot and zoom above: batches place every sprite
    // through them.
    static void turnAboutCentre(const Rect& r, float angleDegrees, float x[4], float y[4]) {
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

    // Scale, then turn counter-clockwise (y up), then move: what a
    // model-view of translate, rotate, scale does to corners given about the
    // pivot, worked out on the processor so that a sprite costs no matrix
    // change.
    struct Placement {
        float x = 0, y = 0, cosine = 1, sine = 0, scaleX = 1, scaleY = 1;
        static Placement make(float x, float y, float angleDegrees, float scaleX, float scaleY);
        // `vertices` (x, y) pairs in place.
        void apply(float* xy, int vertices) const;
    };

private:
    static constexpr double kPi = 3.14159265358979323846;
};
