#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"

// The shared description of a composed model: a tree of named elements.
class IModelProto {
public:
    // The index of the element with exactly this id; -1 when there is none.
    virtual OIdx GetElementIdx(const char* elementId) = 0;

protected:
    // The engine owns prototypes and deletes them as what they are.
    ~IModelProto() = default;
};
