#pragma once

// A 4 x 4 matrix, row-major, for row vectors (a point is transformed as
// p x M, so the translation sits in row 3).
struct KMatrix {
    float m[4][4] = {};

    static KMatrix identity();
    // Maps (0..w, 0..h) to a 2-unit cube centred on the origin; depth from
    // near to far onto 0..1.
    static KMatrix orthographic(float width, float height, float zNear, float zFar);
    static KMatrix translation(float x, float y, float z);
    static KMatrix rotationZ(float radians);
    static KMatrix scaling(float x, float y, float z);
    // a x b
    static KMatrix multiply(const KMatrix& a, const KMatrix& b);
    // The same product written with loops.
    static KMatrix multiplyLooped(const KMatrix& a, const KMatrix& b);
};
