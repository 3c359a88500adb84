#pragma once

#include <initializer_list>

// A colour of four floats, each 0 to 1 once clamped: fonts, texts, scenes and
// the image's shapes keep it.
struct sColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    sColor() = default;
    sColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // Above 1 becomes 1, then below 0 becomes 0 (so NaN stays as it is).
    void Clamp() {
        for (float* c : {&r, &g, &b, &a}) {
            if (*c > 1.0f) *c = 1.0f;
            if (*c < 0.0f) *c = 0.0f;
        }
    }
};
