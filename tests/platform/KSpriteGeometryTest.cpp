// Sprite corners without a renderer, against hand-worked positions.
#include "platform/KSpriteGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(KSpriteGeometry, ZoomKeepsTheOffsetCentreWhereItIs) {
    struct Case {
        float dx, dy, w, h, zoom, centreX, centreY;
        KSpriteGeometry::Rect want;
    };
    const Case kCases[] = {
        {100, 100, 10, 10, 2, 0, 0, {95, 95, 115, 115}},
        {100, 100, 10, 10, 2, 5, 0, {90, 95, 110, 115}},     // pivot on the right edge
        {0, 0, 40, 20, 0.5f, 0, -10, {10, 0, 30, 10}},       // pivot on the top edge
        {7, 3, 8, 4, 1, 3, 3, {7, 3, 15, 7}},
    };
    for (const Case& c : kCases) {
        const KSpriteGeometry::Rect r =
            KSpriteGeometry::zoomAboutPivot(c.dx, c.dy, c.w, c.h, c.zoom, c.centreX, c.centreY);
        EXPECT_FLOAT_EQ(r.left, c.want.left) << c.dx << ", " << c.zoom << ", " << c.centreX;
        EXPECT_FLOAT_EQ(r.top, c.want.top) << c.dx << ", " << c.zoom << ", " << c.centreY;
        EXPECT_FLOAT_EQ(r.right, c.want.right) << c.dx << ", " << c.zoom << ", " << c.centreX;
        EXPECT_FLOAT_EQ(r.bottom, c.want.bottom) << c.dx << ", " << c.zoom << ", " << c.centreY;
    }
}

TEST(KSpriteGeometry, TurnsAreCounterClockwiseOnScreenAndAboutThePivot) {
    // Screen, y down: a quarter turn takes the top-left corner below the
    // centre (2, 1), on its left.
    float x[4], y[4];
    KSpriteGeometry::turnAboutCentre({0, 0, 4, 2}, 90, x, y);
    const float want[4][2] = {{1, 3}, {1, -1}, {3, -1}, {3, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(x[i], want[i][0], 1e-5) << i;
        EXPECT_NEAR(y[i], want[i][1], 1e-5) << i;
    }
    KSpriteGeometry::turnAboutCentre({0, 0, 4, 2}, 0, x, y);
    EXPECT_EQ(x[2], 4);
    EXPECT_EQ(y[2], 2);

    // Model-view order, y up: scale, turn, then move to the pivot.
    const auto placement = KSpriteGeometry::Placement::make(10, 20, 90, 2, 1);
    float xy[4] = {1, 0, 0, 1};
    placement.apply(xy, 2);
    EXPECT_NEAR(xy[0], 10, 1e-5);
    EXPECT_NEAR(xy[1], 22, 1e-5);
    EXPECT_NEAR(xy[2], 9, 1e-5);
    EXPECT_NEAR(xy[3], 20, 1e-5);

    EXPECT_DOUBLE_EQ(KSpriteGeometry::degreesToRadians(180.0), 3.14159265358979323846);
    EXPECT_FLOAT_EQ(KSpriteGeometry::degreesToRadians(90.0f), 1.5707964f);
}

}  // namespace
