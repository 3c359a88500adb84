#pragma once

// Clips triangles to a rectangle and maps points between triangles, so that
// an arbitrary quad of a picture cut into several textures can be drawn
// piece by piece.
class KQuadClipper {
public:
    struct Point {
        float x = 0, y = 0;
    };
    struct Triangle {
        Point p[3];
    };
    // Four passes, each at most doubling the triangles.
    static constexpr int kMaxTriangles = 16;

    // Clips the triangle to left <= x <= right, top <= y <= bottom; writes
    // the pieces to `out` (room for kMaxTriangles) and returns their number.
    static int clipTriangle(const Point triangle[3], float left, float top, float right, float bottom,
                            Triangle out[kMaxTriangles]);

    // x1 (y2 - y3) + x2 (y3 - y1) + x3 (y1 - y2).
    static float determinant(const Point triangle[3]);

    // Maps a point of the source triangle to the same barycentric place in
    // the destination triangle; `determinant` is the source triangle's.
    static void interpolateUV(float determinant, const Point source[3], Point point, const Point destination[3],
                              float* x, float* y);
};
