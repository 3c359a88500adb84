/*
 * Builds row-vector matrices and multiplies them. Each builder starts from the all-zero m, so
 * orthographic and scaling set m[3][3] themselves. In multiply(a, b), a acts first: p x (a x b)
 * equals (p x a) x b.
 */
#include "platform/KMatrix.h"

#include <cmath>

KMatrix KMatrix::identity() {
    KMatrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

KMatrix KMatrix::orthographic(float width, float height, float zNear, float zFar) {
    KMatrix r;
    r.m[0][0] = 2 / width;
    r.m[1][1] = 2 / height;
    // For example, with near 2 and far 10, m[2][2] is 0.125 and m[3][2] is -0.25, so z 2 maps to 0
    // and z 10 maps to 1.
    r.m[2][2] = 1 / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1;
    return r;
}

KMatrix KMatrix::translation(float x, float y, float z) {
    KMatrix r = identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

KMatrix KMatrix::rotationZ(float radians) {
    KMatrix r = identity();
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[0][0] = c;
    // In the row-vector layout the sine sits at [0][1]: the x axis (1, 0) maps to (c, s).
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

KMatrix KMatrix::scaling(float x, float y, float z) {
    KMatrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1;
    return r;
}

KMatrix KMatrix::multiply(const KMatrix& a, const KMatrix& b) {
    KMatrix r;
#define K_ROW_COLUMN(i, j) \
    r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j]
#define K_ROW(i) K_ROW_COLUMN(i, 0); K_ROW_COLUMN(i, 1); K_ROW_COLUMN(i, 2); K_ROW_COLUMN(i, 3)
    K_ROW(0);
    K_ROW(1);
    K_ROW(2);
    K_ROW(3);
#undef K_ROW
#undef K_ROW_COLUMN
    return r;
}

KMatrix KMatrix::multiplyLooped(const KMatrix& a, const KMatrix& b) {
    KMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}
