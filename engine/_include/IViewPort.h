#pragma once

#include <cstdint>

#include "engine/core/OVector2.h"

class IScene;

// A screen rectangle through which one scene is drawn, scrolled by an offset
// that stays inside bounds.
class IViewPort {
public:
    // Moves the offset and clamps it into the bounds (widened by the zoom);
    // true when a clamp applied.
    virtual bool MoveOffset(const OVector2& delta) = 0;
    virtual void SetBounds(float x1, float y1, float x2, float y2) = 0;
    virtual void SetOffset(const OVector2& offset) = 0;
    virtual const OVector2& GetOffset() = 0;
    virtual const OVector2& GetPos() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual void Render(IScene* scene) = 0;
    // Widens the scroll range only; the view draws unscaled.
    virtual void SetZoom(float zoom) = 0;
    virtual ~IViewPort() = default;
};
