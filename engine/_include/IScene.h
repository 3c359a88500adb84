#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"

class IModel;

// The models one view draws, in ten model collections drawn one after
// another (a higher id over a lower one), and groups of debug lines drawn
// over them.
class IScene {
public:
    // Exclusive limits: valid model collection ids run from 1 to 10.
    static constexpr int32_t MODEL_COLLECTION_INVALID = 0;
    static constexpr int32_t MODEL_COLLECTION_INVALID_MAX = 11;

    // Null when the prototype index holds no prototype.
    virtual IModel* CreateModel(OIdx modelProtoIdx, int32_t modelCollectionID) = 0;
    // Null is ignored; the caller's pointer is nulled.
    virtual void DeleteModel(IModel*& model) = 0;
    // Models call it when their position or layer changed: the collection is
    // sorted again before it is drawn next.
    virtual void OnModelRenderParametersChanged(int32_t modelCollectionID) = 0;
    virtual void EnableLineGroupsRender(bool enable) = 0;
    virtual void EnableModelCollectionRender(int32_t modelCollectionID, bool enable) = 0;
    virtual OIdx CreateLineGroup() = 0;
    virtual void DeleteLineGroup(OIdx idx) = 0;
    virtual void ClearLineGroup(OIdx idx) = 0;
    virtual void SetLineGroupVisible(OIdx idx, bool visible) = 0;
    virtual bool IsLineGroupVisible(OIdx idx) = 0;
    // Colours are clamped into 0..1; angles are in radians, 0 pointing to +y.
    virtual void AddPoint(OIdx idx, float x, float y, float r, float g, float b, float a) = 0;
    virtual void AddLine(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void AddCircle(OIdx idx, float x, float y, float radius, float r, float g, float b, float a) = 0;
    virtual void AddRect(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void AddDir(OIdx idx, float x, float y, float angle, float r, float g, float b, float a) = 0;
    virtual ~IScene() = default;
};
