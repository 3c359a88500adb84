/*
 * Turns platform window events into engine events. EngineEventType picks the engine type, choosing
 * touch types by phase. MakeEngineEvent resets the event and copies every field whatever the type.
 * DuvoEventCallBack forwards each event that is not dropped to OEngine::G()->OnWindowEvent.
 */
#include "engine/graphics/DuvoEventCallBack.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/main/OEngine.h"

namespace {
// Kept apart from ENGINE_EVENT_NONE. KEVENT_NONE and touch phases outside the range map to NONE
// and are still forwarded, while only types with no case are dropped.
constexpr int32_t kDropped = -1;

// The touch event of a phase: begin, move, end, or none for another phase.
int32_t TouchType(int32_t phase, int32_t begin) {
    // Inside the range, the result is `begin` plus the phase value itself.
    if (phase < K_TOUCH_BEGIN || phase > K_TOUCH_END) return ENGINE_EVENT_NONE;
    return begin + phase;
}

int32_t EngineEventType(const KWindowEvent& windowEvent) {
    switch (windowEvent.type) {
        case KEVENT_NONE: return ENGINE_EVENT_NONE;
        case KEVENT_MOUSE_MOVE: return ENGINE_EVENT_MOUSE_MOVE;
        case KEVENT_MOUSE_DOWN: return ENGINE_EVENT_MOUSE_DOWN;
        case KEVENT_MOUSE_UP: return ENGINE_EVENT_MOUSE_UP;
        case KEVENT_DOUBLE_CLICK: return ENGINE_EVENT_MOUSE_DOUBLE_CLICK;
        case KEVENT_WHEEL: return ENGINE_EVENT_MOUSE_WHEEL;
        case KEVENT_KEY_CHAR: return ENGINE_EVENT_CHAR;
        case KEVENT_KEY_DOWN: return ENGINE_EVENT_KEY_DOWN;
        case KEVENT_KEY_UP: return ENGINE_EVENT_KEY_UP;
        case KEVENT_CONTEXT_MENU: return ENGINE_EVENT_CONTEXT_MENU;
        case KEVENT_ACTIVATE: return ENGINE_EVENT_WINDOW_ACTIVATED;
        case KEVENT_DEACTIVATE: return ENGINE_EVENT_WINDOW_DEACTIVATED;
        case KEVENT_ALT_ENTER: return ENGINE_EVENT_TOGGLE_FULLSCREEN;
        case KEVENT_TOUCH: return TouchType(windowEvent.touchPhase, ENGINE_EVENT_TOUCH_BEGIN);
        case KEVENT_MULTITOUCH: return TouchType(windowEvent.touchPhase, ENGINE_EVENT_MULTITOUCH_BEGIN);
        default: return kDropped;
    }
}

// Any button other than middle or right, none included, reads as left.
int32_t MouseButton(int32_t button) {
    switch (button) {
        case K_BUTTON_MIDDLE: return MOUSE_BUTTON_MIDDLE;
        case K_BUTTON_RIGHT: return MOUSE_BUTTON_RIGHT;
        default: return MOUSE_BUTTON_LEFT;
    }
}

void CopyTouch(const KWindowEvent& windowEvent, sEngineEvent::sTouchData& touch) {
    touch.Count = windowEvent.touchCount;
    touch.Aux = windowEvent.touchAux;
    touch.Index = windowEvent.touchIndex;
    touch.X = windowEvent.touchX;
    touch.Y = windowEvent.touchY;
    touch.PrevX = windowEvent.touchPrevX;
    touch.PrevY = windowEvent.touchPrevY;
    // Extra is set only for multi-touch events; otherwise it keeps its reset value.
    if (windowEvent.type == KEVENT_MULTITOUCH) touch.Extra = static_cast<int32_t>(windowEvent.messageId);
}

int32_t EngineKey(int32_t duvoKey) {
    // Keys from 0 to ENGINE_KEY_NONE pass through unchanged. Any other key, negative ones
    // included, gives ENGINE_KEY_UNKNOWN, with a warning only when a logger exists.
    if (duvoKey >= 0 && duvoKey <= ENGINE_KEY_NONE) return duvoKey;
    if (gLogger) {
        gLogger->SetContext(__FILE__, __LINE__, "DuvoEventCallBack");
        gLogger->Warning("Unknown duvoEvent->duvoKey");
    }
    return ENGINE_KEY_UNKNOWN;
}
}  // namespace

bool MakeEngineEvent(const KWindowEvent& windowEvent, sEngineEvent& event) {
    const int32_t type = EngineEventType(windowEvent);
    if (type == kDropped) return false;
    // The reset comes after the drop check, so a dropped event leaves `event` untouched. It also
    // leaves Touch at its defaults for events that are not touch events.
    event = sEngineEvent();
    event.Type = type;
    if (windowEvent.type == KEVENT_TOUCH || windowEvent.type == KEVENT_MULTITOUCH)
        CopyTouch(windowEvent, event.Touch);
    event.X = static_cast<float>(windowEvent.x);
    event.Y = static_cast<float>(windowEvent.y);
    event.MouseButton = MouseButton(windowEvent.button);
    event.WheelDelta = windowEvent.wheelDelta;
    event.Char = windowEvent.keyByte;
    event.VirtualKey = windowEvent.virtualKey;
    event.MessageId = static_cast<int32_t>(windowEvent.messageId);
    event.LParam = windowEvent.lParam;
    event.Key = EngineKey(windowEvent.duvoKey);
    return true;
}

bool DuvoEventCallBack(KWindowEvent* windowEvent) {
    sEngineEvent event;
    // A dropped event also returns true, with nothing forwarded.
    if (!MakeEngineEvent(*windowEvent, event)) return true;
    OEngine::G()->OnWindowEvent(event);
    return true;
}
