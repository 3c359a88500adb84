#pragma once

#include <cstdint>

#include "engine/_include/IViewPort.h"

// A screen rectangle of a render target through which a scene is drawn. The
// offset is the scene point drawn at Pos; it stays within Bounds, which the
// zoom widens by a quarter of the view's size per step above 1.
class OViewPort : public IViewPort {
public:
    // The bounds start as (x, y, width, height): the size is the second corner.
    OViewPort(float x, float y, int32_t width, int32_t height);
    OViewPort(const OViewPort&) = delete;
    OViewPort& operator=(const OViewPort&) = delete;

    // Upper limits first, then lower: when the bounds are narrower than the
    // view, the lower limits win.
    bool MoveOffset(const OVector2& delta) override;
    // Moves by (x1, y1) after storing the bounds.
    void SetBounds(float x1, float y1, float x2, float y2) override;
    void SetOffset(const OVector2& offset) override;
    const OVector2& GetOffset() override { return Offset; }
    const OVector2& GetPos() override { return Pos; }
    int32_t GetWidth() override { return Width; }
    int32_t GetHeight() override { return Height; }
    // Clips to the rectangle and draws the scene at Pos - Offset.
    void Render(IScene* scene) override;
    // The offset is clamped again only by the next move.
    void SetZoom(float zoom) override { Zoom = zoom; }

    OVector2 Pos;
    int32_t Width;
    int32_t Height;
    OVector2 Offset;
    float X1, Y1, X2, Y2;
    float Zoom = 1.0f;
};
