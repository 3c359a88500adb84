/*
 * Implements the viewport. Every change of the offset ends in MoveOffset, which clamps it to the
 * bounds widened by the zoom margin. Render clips the window to the viewport's rectangle while the
 * scene draws.
 */
#include "engine/main/OViewPort.h"

#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OScene.h"
#include "platform/KWindow.h"

namespace {
constexpr float kZoomMarginPerStep = 0.25f;
}  // namespace

OViewPort::OViewPort(float x, float y, int32_t width, int32_t height)
    : Pos(x, y),
      Width(width),
      Height(height),
      X1(x),
      Y1(y),
      X2(static_cast<float>(width)),
      Y2(static_cast<float>(height)) {}

bool OViewPort::MoveOffset(const OVector2& delta) {
    Offset = Offset + delta;
    // With Zoom 2 and Width 800, the margin is 1 × 800 × 0.25 = 200. Bounds X1 = 0 and X2 = 1600
    // then let Offset.x range from -200 to 1600 - 800 + 200 = 1000.
    const float marginX = (Zoom - 1.0f) * (static_cast<float>(Width) * kZoomMarginPerStep);
    const float marginY = (Zoom - 1.0f) * (static_cast<float>(Height) * kZoomMarginPerStep);
    bool clamped = false;
    const float maxX = X2 - static_cast<float>(Width) + marginX;
    if (Offset.x > maxX) {
        Offset.x = maxX;
        clamped = true;
    }
    const float maxY = Y2 - static_cast<float>(Height) + marginY;
    if (Offset.y > maxY) {
        Offset.y = maxY;
        clamped = true;
    }
    if (Offset.x < X1 - marginX) {
        Offset.x = X1 - marginX;
        clamped = true;
    }
    if (Offset.y < Y1 - marginY) {
        Offset.y = Y1 - marginY;
        clamped = true;
    }
    return clamped;
}

void OViewPort::SetBounds(float x1, float y1, float x2, float y2) {
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    MoveOffset(OVector2(x1, y1));
}

void OViewPort::SetOffset(const OVector2& offset) {
    Offset = offset;
    // A zero move only clamps the new offset.
    MoveOffset(OVector2());
}

void OViewPort::Render(IScene* scene) {
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClipRegion(true, Pos.x, Pos.y, Pos.x + static_cast<float>(Width), Pos.y + static_cast<float>(Height));
    static_cast<OScene*>(scene)->Render(OVector2(Pos.x - Offset.x, Pos.y - Offset.y));
    // Clipping is turned off again so that later drawing in the window is not cut.
    window->setClipRegion(false, 0, 0, 0, 0);
}
