#pragma once

#include <cstdint>

// Types of KWindowEvent::type.
enum KEventType : int32_t {
    KEVENT_NONE = 0,
    KEVENT_MOUSE_MOVE = 1,
    KEVENT_MOUSE_UP = 2,
    KEVENT_MOUSE_DOWN = 3,
    KEVENT_KEY_CHAR = 5,
    KEVENT_KEY_DOWN = 6,
    KEVENT_KEY_UP = 7,
    KEVENT_DOUBLE_CLICK = 8,
    KEVENT_WHEEL = 11,
    KEVENT_CONTEXT_MENU = 12,
    KEVENT_ACTIVATE = 13,
    KEVENT_DEACTIVATE = 14,
    KEVENT_CHAR = 50,
    KEVENT_TOUCH = 100,
    KEVENT_DOUBLE_TAP = 106,
    KEVENT_ALT_ENTER = 200,
};

// Mouse buttons of KWindowEvent::button.
constexpr int32_t K_BUTTON_NONE = 0;
constexpr int32_t K_BUTTON_LEFT = 1;
constexpr int32_t K_BUTTON_RIGHT = 2;
constexpr int32_t K_BUTTON_MIDDLE = 3;

// Phases of a touch event.
constexpr int32_t K_TOUCH_BEGIN = 0;
constexpr int32_t K_TOUCH_MOVE = 1;
constexpr int32_t K_TOUCH_END = 2;

// Key index of KWindowEvent::duvoKey that names no key.
constexpr int32_t K_NO_KEY = 100;

// One input event of the game window, built by the window procedure and
// handed to the event callback. Positions are in game coordinates.
struct KWindowEvent {
    int32_t type = KEVENT_NONE;
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = K_BUTTON_NONE;
    int16_t wheelDelta = 0;   // multiples of 120
    uint8_t keyByte = 0;      // scan code (down), virtual key's low byte (up), character (key char)
    int32_t virtualKey = 0;
    uint32_t messageId = 0;   // the window message that produced the event
    int32_t duvoKey = K_NO_KEY;
    int32_t lParam = 0;
    int32_t character = 0;
    int32_t touchPhase = 0;
    int32_t touchCount = 0;
    int32_t touchIndex = 0;
    int32_t touchAux = 0;
    int32_t touchX = 0;
    int32_t touchY = 0;
    int32_t touchPrevX = 0;
    int32_t touchPrevY = 0;
};

// Receives every window event. Answering false consumes the event: the
// window procedure returns 0 at once, without any default handling.
using KWindowEventCallback = bool (*)(KWindowEvent* event);
