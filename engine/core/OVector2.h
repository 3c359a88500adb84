/*
 * Plain value type of two floats with componentwise add and subtract, scalar multiply and exact
 * comparison.
 */
#pragma once

// A pair of floats: positions, sizes, spline points and vectors.
struct OVector2 {
    float x = 0.0f;
    float y = 0.0f;

    OVector2() = default;
    OVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    OVector2 operator+(const OVector2& o) const { return {x + o.x, y + o.y}; }
    OVector2 operator-(const OVector2& o) const { return {x - o.x, y - o.y}; }
    OVector2 operator*(float f) const { return {x * f, y * f}; }
    // No tolerance: values must match bit for bit, except that -0.0f equals 0.0f, which IsNull
    // relies on too.
    bool operator==(const OVector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const OVector2& o) const { return !(*this == o); }
    bool IsNull() const { return x == 0.0f && y == 0.0f; }
};
