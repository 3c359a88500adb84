#pragma once

#include <cstdint>

// Engine event types: what the graphics engine's window-event callback makes
// of a platform window event, and what the root message window routes.
enum ENGINE_EVENT_TYPE : int32_t {
    ENGINE_EVENT_NONE = 0,
    ENGINE_EVENT_MOUSE_MOVE = 1,
    ENGINE_EVENT_MOUSE_DOWN = 2,
    ENGINE_EVENT_MOUSE_UP = 3,
    ENGINE_EVENT_MOUSE_DOUBLE_CLICK = 4,
    ENGINE_EVENT_MOUSE_WHEEL = 5,
    ENGINE_EVENT_CHAR = 6,
    ENGINE_EVENT_KEY_DOWN = 7,
    ENGINE_EVENT_KEY_UP = 8,
    ENGINE_EVENT_CONTEXT_MENU = 9,
    ENGINE_EVENT_WINDOW_ACTIVATED = 10,
    ENGINE_EVENT_WINDOW_DEACTIVATED = 11,
    ENGINE_EVENT_FOCUSED_12 = 12,
    ENGINE_EVENT_FOCUSED_13 = 13,
    ENGINE_EVENT_TOGGLE_FULLSCREEN = 14,
    ENGINE_EVENT_APPLICATION = 15,
    ENGINE_EVENT_TOUCH_BEGIN = 16,
    ENGINE_EVENT_TOUCH_MOVE = 17,
    ENGINE_EVENT_TOUCH_END = 18,
    ENGINE_EVENT_MULTITOUCH_BEGIN = 19,
    ENGINE_EVENT_MULTITOUCH_MOVE = 20,
    ENGINE_EVENT_MULTITOUCH_END = 21,
};

// sEngineEvent::MouseButton.
constexpr int32_t MOUSE_BUTTON_LEFT = 0;
constexpr int32_t MOUSE_BUTTON_MIDDLE = 1;
constexpr int32_t MOUSE_BUTTON_RIGHT = 2;

// Engine key indices (the platform's key table) that the game names.
constexpr int32_t ENGINE_KEY_LEFT = 0;
constexpr int32_t ENGINE_KEY_RIGHT = 3;
constexpr int32_t ENGINE_KEY_SPACE = 4;
constexpr int32_t ENGINE_KEY_RETURN = 7;
constexpr int32_t ENGINE_KEY_F11 = 20;
constexpr int32_t ENGINE_KEY_BACKSPACE = 22;
constexpr int32_t ENGINE_KEY_C = 27;
constexpr int32_t ENGINE_KEY_E = 29;
constexpr int32_t ENGINE_KEY_H = 32;
constexpr int32_t ENGINE_KEY_S = 43;
constexpr int32_t ENGINE_KEY_DELETE = 95;
constexpr int32_t ENGINE_KEY_NONE = 100;
// Any index the platform reported outside 0..100.
constexpr int32_t ENGINE_KEY_UNKNOWN = 101;

// One input event in engine terms. A fresh event is all zeros but for Key,
// which names no key.
struct sEngineEvent {
    struct sTouchData {
        int32_t Count = 0;  // touch points
        int32_t Aux = 0;
        int32_t Index = 0;  // this point; 0 and 1 are the fingers of a pinch
        int32_t X = 0;      // window coordinates
        int32_t Y = 0;
        int32_t PrevX = 0;  // -1 at a begin
        int32_t PrevY = 0;
        int32_t Extra = 0;  // multi-touch only: the window message
    };

    int32_t Type = ENGINE_EVENT_NONE;
    float X = 0.0f;  // pointer, window coordinates
    float Y = 0.0f;
    int32_t MouseButton = MOUSE_BUTTON_LEFT;
    int16_t WheelDelta = 0;
    uint8_t Char = 0;
    int32_t VirtualKey = 0;
    int32_t MessageId = 0;  // the window message; the code of an application event
    int32_t Key = ENGINE_KEY_NONE;
    int32_t LParam = 0;
    sTouchData Touch;
};
