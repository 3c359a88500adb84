/*
 * Tests KQuadClipper against the rectangle 0, 0, 100, 100. A triangle wholly inside comes back as
 * one triangle with its own vertices, one wholly outside gives none, and one crossing the edges
 * gives pieces that lie inside and whose areas add up to the overlap. interpolateUV is checked to
 * behave like the affine map that sends each source vertex to its destination vertex.
 */
#include "platform/KQuadClipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Point = KQuadClipper::Point;
using Triangle = KQuadClipper::Triangle;

// Half the absolute determinant is the area whatever the winding, which treats determinant as
// twice the signed area.
float Area(const Point t[3]) { return std::fabs(KQuadClipper::determinant(t)) / 2; }

}  // namespace

TEST(KQuadClipper, InsideStaysOneTriangleOutsideGivesNone) {
    // kMaxTriangles bounds how many pieces clipTriangle may write into out.
    Triangle out[KQuadClipper::kMaxTriangles];
    const Point inside[3] = {{10, 10}, {50, 12}, {20, 40}};
    ASSERT_EQ(KQuadClipper::clipTriangle(inside, 0, 0, 100, 100, out), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[0].p[i].x, inside[i].x);
        EXPECT_EQ(out[0].p[i].y, inside[i].y);
    }
    // Touching the edges still counts as inside.
    const Point onEdges[3] = {{0, 0}, {100, 0}, {0, 100}};
    EXPECT_EQ(KQuadClipper::clipTriangle(onEdges, 0, 0, 100, 100, out), 1);

    const Point outside[][3] = {{{-10, -10}, {-1, -5}, {-3, -20}},  // above left
                                {{200, 10}, {300, 50}, {250, 90}},  // right
                                {{10, 101}, {90, 150}, {50, 200}}};  // below
    // Each triangle lies wholly past one side of the rectangle, so nothing survives.
    for (const auto& t : outside) EXPECT_EQ(KQuadClipper::clipTriangle(t, 0, 0, 100, 100, out), 0);
}

// A triangle sticking out on every side is cut to exactly its overlap with
// the rectangle: all points inside, areas adding up.
TEST(KQuadClipper, ClippedPiecesStayInsideAndKeepTheOverlap) {
    struct Case {
        Point t[3];
        float expectedArea;
    };
    const Case cases[] = {
        {{{-1000, -1000}, {1000, -1000}, {0, 1000}}, 100 * 100},   // covers the rectangle
        {{{50, -50}, {150, 50}, {50, 50}}, 50 * 50},     // cut at the top and the right
        {{{-50, 50}, {50, 50}, {50, 150}}, 50 * 50},     // cut at the left and the bottom
        {{{20, 20}, {80, 20}, {50, 180}}, 60 * 80 / 2.0f + 60 * 80 / 2.0f * (1 - 80.0f / 160)},  // tip cut off
    };
    for (const Case& c : cases) {
        Triangle out[KQuadClipper::kMaxTriangles];
        const int count = KQuadClipper::clipTriangle(c.t, 0, 0, 100, 100, out);
        ASSERT_GT(count, 0);
        float area = 0;
        for (int i = 0; i < count; ++i) {
            area += Area(out[i].p);
            for (const Point& p : out[i].p) {
                // The 1e-3 slack allows for rounding at computed cut points on the edges.
                EXPECT_GE(p.x, -1e-3f);
                EXPECT_LE(p.x, 100 + 1e-3f);
                EXPECT_GE(p.y, -1e-3f);
                EXPECT_LE(p.y, 100 + 1e-3f);
            }
        }
        // A tolerance of 0.5 absorbs float error summed over several pieces.
        EXPECT_NEAR(area, c.expectedArea, 0.5f);
    }
}

TEST(KQuadClipper, InterpolateUVMapsVerticesAndCentroid) {
    const Point source[3] = {{3, 7}, {120, 15}, {40, 90}};
    const Point destination[3] = {{-5, 2}, {300, -40}, {10, 500}};
    // The source determinant is computed once here and passed to every interpolateUV call.
    const float d = KQuadClipper::determinant(source);
    for (int i = 0; i < 3; ++i) {
        float x = 0, y = 0;
        KQuadClipper::interpolateUV(d, source, source[i], destination, &x, &y);
        EXPECT_NEAR(x, destination[i].x, 1e-3f) << i;
        EXPECT_NEAR(y, destination[i].y, 1e-3f) << i;
    }
    // An affine map keeps centroids, so (163 / 3, 112 / 3) must land on (305 / 3, 462 / 3).
    const Point centroid{(3 + 120 + 40) / 3.0f, (7 + 15 + 90) / 3.0f};
    float x = 0, y = 0;
    KQuadClipper::interpolateUV(d, source, centroid, destination, &x, &y);
    EXPECT_NEAR(x, (-5 + 300 + 10) / 3.0f, 1e-2f);
    EXPECT_NEAR(y, (2 - 40 + 500) / 3.0f, 1e-2f);
}
