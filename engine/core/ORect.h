#pragma once

#include "engine/core/OVector2.h"

// A rectangle in pixels: TopLeft is (x1, y1), BottomRight (x2, y2).
struct ORect {
    OVector2 TopLeft;
    OVector2 BottomRight;

    ORect() = default;
    ORect(const OVector2& topLeft, const OVector2& bottomRight) : TopLeft(topLeft), BottomRight(bottomRight) {}
    ORect(float x1, float y1, float x2, float y2) : TopLeft(x1, y1), BottomRight(x2, y2) {}
};
