#pragma once

#include <cstdint>

class KWindow;
class KGraphic;

// Input side of the game window, shared by every backend: maps the mouse
// between client and game coordinates (the game area may be scaled and offset
// on the screen), moves the cursor, turns virtual keys into the engine's key
// indices and draws the software cursor.
class KWindowInput {
public:
    // Refills the key map, resets the mapping to identity, remembers the
    // window and makes a new cursor picture of the current renderer.
    static void attachWindow(KWindow* window);
    // Deletes the cursor picture and forgets the window.
    static void detachWindow();
    static KWindow* attachedWindow();

    // Game x = (client x - offset x) * scale x, likewise y. True when any
    // value differs from before.
    static bool setMouseMapping(int offsetX, int offsetY, float scaleX, float scaleY);

    // The mouse in game coordinates; the last touch while touch emulation is
    // active; 0 without a window.
    static int getMouseX();
    static int getMouseY();
    // The cursor mapped at the pixel centre, never the touch position.
    static int getCursorX();
    static int getCursorY();
    // Moves the system cursor to a game position.
    static void warpMouse(int x, int y);

    // The key index of a virtual key; 100 for codes above 255.
    static int translateKey(int virtualKey);

    // Draws the cursor picture blended, its tip on the cursor position.
    static void drawSoftwareCursor();

    // Key index -> virtual key, for the 100 indices that name a key.
    static const int32_t keyTable[100];
    static int32_t keyMap[256];
    static KGraphic* cursorGraphic;
    static int32_t lastTouchX;
    static int32_t lastTouchY;

    // The cursor picture: a 16 x 23 PNG with alpha, tip at pixel (1, 1).
    static const unsigned char cursorPng[];
    static const int cursorPngSize;
};
