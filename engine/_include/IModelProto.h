#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"

class IModel;
class IScene;

// The shared description of a composed model: a tree of named elements.
class IModelProto {
public:
    // The index of the element with exactly this id; -1 when there is none.
    virtual OIdx GetElementIdx(const char* elementId) = 0;
    // A new model of this prototype in a scene's collection slot. Virtual so
    // that tests can hand the scene models of their own.
    virtual IModel* CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index) = 0;

protected:
    // The engine owns prototypes and deletes them as what they are.
    ~IModelProto() = default;
};
