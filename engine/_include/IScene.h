#pragma once

#include <cstdint>

// The models one view draws, in ten model collections drawn one after another.
class IScene {
public:
    // Exclusive limits: valid model collection ids run from 1 to 10.
    static constexpr int32_t MODEL_COLLECTION_INVALID = 0;
    static constexpr int32_t MODEL_COLLECTION_INVALID_MAX = 11;

    virtual ~IScene() = default;
};
