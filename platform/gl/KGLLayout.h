#pragma once

#include <cstdint>

#include "platform/os/Window.h"

// Where the fixed-size game area sits on the screen. Windowed it is drawn
// 1:1; full screen runs at the desktop's resolution and the game area is
// scaled into it, keeping the game's aspect or stretched over everything.
struct KGLLayout {
    int32_t gameWidth = 0, gameHeight = 0;      // logical size of the game
    int32_t actualWidth = 0, actualHeight = 0;  // game area on the screen
    int32_t offsetX = 0, offsetY = 0;           // lower-left corner, y from the bottom
    int32_t modeWidth = 0, modeHeight = 0;      // display mode in full screen
    float scaleX = 1, scaleY = 1;               // screen pixels per game pixel
    bool mapped = false;                        // scaled or offset on the screen
    bool aspectCorrected = false;

    // The layout of a window that draws the game 1:1 (mode = game size).
    void resetToWindowed();

    // Where the cursor is kept in full screen and how client positions map
    // to game positions: through the same scale and offset that draw the
    // game area, so that clicks and the drawn cursor land where the pointer
    // is; 1:1 over the game size when the layout is not mapped.
    struct CursorArea {
        os::CursorRect rect;  // client coordinates, right and bottom exclusive
        int32_t offsetX = 0, offsetY = 0;
        float scaleX = 1, scaleY = 1;  // game pixels per screen pixel
        bool gameAreaOnScreen = false;
    };
    CursorArea cursorArea() const;
};

// Lays the game area out on a desktop of the given size. The mode size must
// come in as the game size; full screen may replace it by the desktop size.
// `quiet` suppresses the log lines (the acceleration test window); they
// begin with the renderer's prefix.
void computeLayout(KGLLayout& layout, bool fullScreen, bool aspectCorrection,
                   int32_t desktopWidth, int32_t desktopHeight, bool quiet, const char* prefix = "OpenGL");
