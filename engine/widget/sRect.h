#pragma once

// A rectangle as left, top, right, bottom.
struct sRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};
