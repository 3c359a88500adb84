#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"

class OWidget;

// The twelve cursors of game play on the primary game window, and the rule
// that picks one of them (or the default cursor) from the state of the
// entity under the mouse: an entity state 0-28, 29 (watch) or 30 (grab).
class OGameViewMouses {
    O_SINGLETON(OGameViewMouses);

public:
    static constexpr int32_t kCursorCount = 12;
    static constexpr int32_t kStateWatch = 29;
    static constexpr int32_t kStateGrab = 30;

    // Hidden cursors from "gui/pointer.gui" on the mouse manager of w's game
    // window.
    void CreateMouses(OWidget* w);
    void DeleteMouses(OWidget* w);
    // Leaves exactly the state's cursor shown; a state outside 0-30 is fatal.
    void SetActiveMouse(int32_t state);

    // In order: actuation, question, up, down, left, right, magnifier,
    // pick_up, watch, grab, push, ability.
    int32_t Mouses[kCursorCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t ActiveMouseOverEntityState = 0;
    bool Updating = false;  // re-entry guard of the views and item buttons

private:
    OGameViewMouses() = default;
    ~OGameViewMouses() = default;
};
