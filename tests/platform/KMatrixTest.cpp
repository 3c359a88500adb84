/*
 * Tests KMatrix against hand-written matrices for its orthographic, translation and Z-rotation
 * builders. It checks that a product applies its left operand first to a row vector and that the
 * unrolled and looped multiplies agree.
 */
#include "platform/KMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A row vector times the matrix.
void Transform(const KMatrix& m, const float in[4], float out[4]) {
    for (int j = 0; j < 4; ++j) {
        out[j] = 0;
        for (int k = 0; k < 4; ++k) out[j] += in[k] * m.m[k][j];
    }
}

void ExpectMatrix(const KMatrix& got, const float (&want)[4][4]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.m[i][j], want[i][j], 1e-6f) << "m" << i << j;
}

}  // namespace

TEST(KMatrix, BuildingBlocks) {
    // With near 1 and far 11, the z scale is 1 / (11 - 1) = 0.1 and the z offset is -1 * 0.1 =
    // -0.1.
    ExpectMatrix(KMatrix::orthographic(800, 600, 1, 11),
                 {{2.0f / 800, 0, 0, 0}, {0, 2.0f / 600, 0, 0}, {0, 0, 0.1f, 0}, {0, 0, -0.1f, 1}});
    ExpectMatrix(KMatrix::translation(3, -4, 5), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, -4, 5, 1}});
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // The sine sits in m[0][1], so the row vector (1, 0) maps to (c, s), a counter-clockwise turn.
    ExpectMatrix(KMatrix::rotationZ(0.5f), {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

TEST(KMatrix, ProductsApplyLeftFirstAndBothFormsAgree) {
    // Rotate a quarter turn, then move: (1, 0) -> (0, 1) -> (10, 21).
    const KMatrix rotate = KMatrix::rotationZ(static_cast<float>(M_PI / 2));
    const KMatrix move = KMatrix::translation(10, 20, 0);
    // With row vectors, point * rotate * move turns first and moves second.
    const KMatrix both = KMatrix::multiply(rotate, move);
    const float point[4] = {1, 0, 0, 1};
    float out[4];
    Transform(both, point, out);
    EXPECT_NEAR(out[0], 10, 1e-5f);
    EXPECT_NEAR(out[1], 21, 1e-5f);
    EXPECT_NEAR(out[3], 1, 1e-6f);

    KMatrix a, b;
    for (int i = 0; i < 16; ++i) {
        // Uneven, non-symmetric fillers make any index or operand mix-up visible; for example, i =
        // 5 gives a = 15 % 7 - 2.5 = -1.5 and b = 25 % 11 * 0.5 = 1.5.
        a.m[i / 4][i % 4] = static_cast<float>(i * 3 % 7) - 2.5f;
        b.m[i / 4][i % 4] = static_cast<float>(i * 5 % 11) * 0.5f;
    }
    const KMatrix unrolled = KMatrix::multiply(a, b), looped = KMatrix::multiplyLooped(a, b);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(unrolled.m[i][j], looped.m[i][j]);
    // Row 1 of a times column 2 of b fixes the order as a times b, not b times a.
    EXPECT_FLOAT_EQ(unrolled.m[1][2], a.m[1][0] * b.m[0][2] + a.m[1][1] * b.m[1][2] + a.m[1][2] * b.m[2][2] +
                                          a.m[1][3] * b.m[3][2]);
}
