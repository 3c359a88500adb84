#pragma once

#include <cstdint>

// The fade or glow a model hands to each drawn part: the model names it
// OModel::sPartEffect and copies a whole record into its parts.
struct sPartEffect {
    static constexpr int32_t KIND_NONE = 0;
    static constexpr int32_t KIND_ADDITIVE = 1;  // an extra additive pass over the plain one
    static constexpr int32_t KIND_FADE_IN = 2;
    static constexpr int32_t KIND_FADE_OUT = 3;
    static constexpr float DEFAULT_SPEED = 0.0033f;

    int32_t Kind = KIND_NONE;
    // 0..1, multiplies the opacity while fading.
    float Blend = 1.0f;
    // Change of Blend per tick.
    float Speed = DEFAULT_SPEED;
};
