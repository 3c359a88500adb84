#pragma once

#include <cstdint>

#include "engine/core/OVector2.h"

// One placed instance of a model prototype inside a scene. The scene reads
// the layer, position, collection id and index on every sort, so they are
// plain fields here rather than virtual calls.
class IModel {
public:
    // Stores the position and tells the scene to sort the collection again.
    virtual void SetPos(float x, float y) = 0;
    // Stores the layer and tells the scene to sort the collection again.
    virtual void SetLayer(int32_t layer) = 0;
    // Draws the model at its scene position plus the offset.
    virtual void Render(OVector2 offset) = 0;

    // Virtual so that the scene's delete reaches the concrete model: real
    // models and the test fakes take the same path.
    virtual ~IModel() = default;

    int32_t GetLayer() const { return Layer; }
    const OVector2& GetPosition() const { return Position; }
    int32_t GetModelCollectionID() const { return ModelCollectionID; }
    int32_t GetIndex() const { return Index; }

protected:
    IModel(int32_t modelCollectionID, int32_t index) : ModelCollectionID(modelCollectionID), Index(index) {}
    IModel(const IModel&) = delete;
    IModel& operator=(const IModel&) = delete;

    OVector2 Position;
    int32_t Layer = 0;
    int32_t ModelCollectionID;
    int32_t Index;  // the model's slot in its scene collection
};
