/*
 * Checks that sColor::Clamp pulls every component into zero to one, keeping in-range values and
 * the bounds themselves unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/sColor.h"

namespace {

TEST(sColorTest, ClampKeepsEachComponentWithinZeroAndOne) {
    sColor color(2.0f, -1.0f, 0.5f, 1.0f);
    color.Clamp();
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_EQ(color.b, 0.5f);
    EXPECT_EQ(color.a, 1.0f);

    // Huge values and tiny negative values still land exactly on the bounds.
    sColor edges(0.0f, 1.0f, 1e9f, -1e-9f);
    edges.Clamp();
    EXPECT_EQ(edges.r, 0.0f);
    EXPECT_EQ(edges.g, 1.0f);
    EXPECT_EQ(edges.b, 1.0f);
    EXPECT_EQ(edges.a, 0.0f);
}

}  // namespace
