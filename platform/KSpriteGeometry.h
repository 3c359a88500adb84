#pragma once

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
    static Pivot pivot(float width, float height, float centreX, float centreY);

    struct Rect {
        float left, top, right, bottom;
    };
    // The width x height rectangle at (dx, dy) zoomed about its pivot, which
    // stays where it is.
    static Rect zoomAboutPivot(float dx, float dy, float width, float height, float zoom, float centreX,
                               float centreY);
    // The corners (left, top), (right, top), (right, bottom), (left, bottom)
    // turned counter-clockwise on screen (y down) about the rectangle's own
    // centre, in single precision.
    static void turnAboutCentre(const Rect& rect, float angleDegrees, float x[4], float y[4]);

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
