/*
 * Clips a triangle to an axis-aligned rectangle in four passes, one per side, moving the triangles
 * back and forth between two buffers. Each pass keeps whole inside triangles, drops outside ones,
 * and splits crossing ones into one or two pieces. determinant and interpolateUV then carry a
 * point of a piece to the same barycentric place in another triangle, such as its texture
 * coordinates.
 */
#include "platform/KQuadClipper.h"

namespace {

using Point = KQuadClipper::Point;
using Triangle = KQuadClipper::Triangle;

// One side of the rectangle: which coordinate, the line, and which side of
// it is kept.
struct Edge {
    bool vertical;  // compares x (else y)
    float line;
    bool keepAbove;  // keeps coordinate >= line (else <= line)

    float coordinate(const Point& p) const { return vertical ? p.x : p.y; }
    bool inside(const Point& p) const { return keepAbove ? coordinate(p) >= line : coordinate(p) <= line; }
    Point crossing(const Point& a, const Point& b) const {
        // Called only with one end inside and the other strictly outside, so the two coordinates
        // differ and t lies in 0..1.
        const float t = (line - coordinate(a)) / (coordinate(b) - coordinate(a));
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

int ClipPass(const Triangle* in, int count, const Edge& edge, Triangle* out) {
    int written = 0;
    for (int t = 0; t < count; ++t) {
        const Point* v = in[t].p;
        const bool inside[3] = {edge.inside(v[0]), edge.inside(v[1]), edge.inside(v[2])};
        const int insideCount = inside[0] + inside[1] + inside[2];
        if (insideCount == 0) continue;
        if (insideCount == 3) {
            out[written++] = in[t];
            continue;
        }
        // Rotate so that the odd vertex comes first; the winding stays.
        int odd = 0;
        for (int i = 0; i < 3; ++i)
            if (inside[i] == (insideCount == 1)) odd = i;
        const Point& a = v[odd];
        const Point& b = v[(odd + 1) % 3];
        const Point& c = v[(odd + 2) % 3];
        if (insideCount == 1) {
            // For example, keeping y >= 0 with a (0,2), b (2,-2), c (-2,-2): the crossings at t
            // 0.5 give (1,0) and (-1,0), so the kept piece is (0,2), (1,0), (-1,0).
            out[written++] = Triangle{{a, edge.crossing(a, b), edge.crossing(a, c)}};
        } else {
            // b and c are inside, and the quad b, c, cb, ba is cut into two triangles along b-cb.
            const Point cb = edge.crossing(c, a), ba = edge.crossing(a, b);
            out[written++] = Triangle{{b, c, cb}};
            out[written++] = Triangle{{b, cb, ba}};
        }
    }
    return written;
}

}  // namespace

int KQuadClipper::clipTriangle(const Point triangle[3], float left, float top, float right, float bottom,
                               Triangle out[kMaxTriangles]) {
    // Each pass at most doubles the count (1, 2, 4, 8, 16), so kMaxTriangles is enough.
    Triangle buffers[2][kMaxTriangles];
    buffers[0][0] = Triangle{{triangle[0], triangle[1], triangle[2]}};
    int count = 1, current = 0;
    // Top and left keep coordinates >= their line; bottom and right keep <=.
    const Edge edges[4] = {{false, top, true}, {false, bottom, false}, {true, left, true}, {true, right, false}};
    for (const Edge& edge : edges) {
        count = ClipPass(buffers[current], count, edge, buffers[1 - current]);
        current = 1 - current;
    }
    for (int i = 0; i < count; ++i) out[i] = buffers[current][i];
    return count;
}

// Twice the signed area; it is zero for a degenerate triangle, and interpolateUV divides by it.
float KQuadClipper::determinant(const Point t[3]) {
    return t[0].x * (t[1].y - t[2].y) + t[1].x * (t[2].y - t[0].y) + t[2].x * (t[0].y - t[1].y);
}

void KQuadClipper::interpolateUV(float d, const Point s[3], Point p, const Point dst[3], float* x, float* y) {
    // w1 to w3 are barycentric weights that sum to 1; at p equal to s[0], w1 is 1 and the others
    // 0, so the result is dst[0].
    const float w1 = ((s[1].x * s[2].y - s[2].x * s[1].y) + p.x * (s[1].y - s[2].y) + p.y * (s[2].x - s[1].x)) / d;
    const float w2 = ((s[2].x * s[0].y - s[0].x * s[2].y) + p.x * (s[2].y - s[0].y) + p.y * (s[0].x - s[2].x)) / d;
    const float w3 = ((s[0].x * s[1].y - s[1].x * s[0].y) + p.x * (s[0].y - s[1].y) + p.y * (s[1].x - s[0].x)) / d;
    *x = w1 * dst[0].x + w2 * dst[1].x + w3 * dst[2].x;
    *y = w1 * dst[0].y + w2 * dst[1].y + w3 * dst[2].y;
}
