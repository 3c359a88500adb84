/*
 * Turns left-button mouse messages into single-finger touch events and, once the game has seen a
 * touch, replays the matching mouse events itself. All functions share one file-level TouchState:
 * the press flag, the last position, the armed delayed release and the double-tap timing.
 * filterEvent rewrites an event before the game callback sees it, and emitEvents runs after the
 * callback. tick counts down the delayed mouse-up each frame, and a new press flushes any release
 * still pending.
 */
#include "platform/input/KTouchEmulator.h"

#include "platform/os/Clock.h"

namespace {

// lastX/lastY give the next move its prev fields (-1 while no touch); hasLastBegin and lastBeginMs
// time the first tap of a possible double tap; pendingDoubleClicks counts double clicks emitEvents
// still owes.
struct TouchState {
    bool pressed = false;
    int32_t lastX = -1, lastY = -1;
    int32_t releaseTimer = -1;  // ms until the delayed mouse-up; -1 idle
    int32_t releaseX = 0, releaseY = 0;
    bool hasLastBegin = false;
    uint32_t lastBeginMs = 0;
    int32_t pendingDoubleClicks = 0;
};
TouchState gTouch;

// Events the emulator makes are zero everywhere except the fields it names.
void Send(KWindowEventCallback callback, int32_t type, int32_t x, int32_t y, int32_t button) {
    if (!callback) return;
    KWindowEvent event;
    event.duvoKey = 0;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    callback(&event);
}

void MakeTouch(KWindowEvent* event, int32_t phase, int32_t prevX, int32_t prevY) {
    // touchX/touchY are copied before x and y are cleared; swapping these steps would lose the
    // position.
    event->touchX = event->x;
    event->touchY = event->y;
    event->type = KEVENT_TOUCH;
    event->touchPhase = phase;
    event->touchPrevX = prevX;
    event->touchPrevY = prevY;
    event->touchCount = 1;
    event->touchIndex = 0;
    event->touchAux = 1;
    event->x = 0;
    event->y = 0;
}

void SendDelayedRelease(KWindowEventCallback callback) {
    Send(callback, KEVENT_MOUSE_UP, gTouch.releaseX, gTouch.releaseY, K_BUTTON_LEFT);
    Send(callback, KEVENT_MOUSE_MOVE, -1000, -1000, K_BUTTON_LEFT);
}

void EndTouch(KWindowEvent* event) {
    MakeTouch(event, K_TOUCH_END, gTouch.lastX, gTouch.lastY);
    gTouch.pressed = false;
    gTouch.lastX = gTouch.lastY = -1;
}

}  // namespace

void KTouchEmulator::filterEvent(KWindowEvent* event, KWindowEventCallback callback) {
    switch (event->type) {
    case KEVENT_MOUSE_DOWN:
    case KEVENT_DOUBLE_CLICK: {
        if (event->button != K_BUTTON_LEFT) {
            event->type = KEVENT_NONE;
            return;
        }
        const uint32_t now = os::GetMilliseconds();
        // A press while the last touch is still held or its mouse-up is still armed sends that
        // mouse-up now, so the game never sees two downs in a row.
        if (gTouch.pressed || gTouch.releaseTimer >= 0) {
            gTouch.releaseTimer = -1;
            gTouch.pressed = false;
            gTouch.lastX = gTouch.lastY = -1;
            SendDelayedRelease(callback);
        }
        MakeTouch(event, K_TOUCH_BEGIN, -1, -1);
        gTouch.pressed = true;
        gTouch.lastX = event->touchX;
        gTouch.lastY = event->touchY;
        // Unsigned subtraction stays correct across the clock's wrap. Example: begins at 1000 and
        // 1300 ms give 300 < 500, a double tap; clearing hasLastBegin makes a third begin at 1400
        // start a new pair.
        if (!gTouch.hasLastBegin || now - gTouch.lastBeginMs >= static_cast<uint32_t>(kDoubleTapMs)) {
            gTouch.hasLastBegin = true;
            gTouch.lastBeginMs = now;
        } else {
            KWindowEvent tap;
            tap.duvoKey = 0;
            tap.type = KEVENT_DOUBLE_TAP;
            tap.touchX = event->touchX;
            tap.touchY = event->touchY;
            if (callback) callback(&tap);
            ++gTouch.pendingDoubleClicks;
            gTouch.hasLastBegin = false;
        }
        return;
    }
    case KEVENT_MOUSE_MOVE:
        if (!gTouch.pressed) {
            event->type = KEVENT_NONE;
            return;
        }
        MakeTouch(event, K_TOUCH_MOVE, gTouch.lastX, gTouch.lastY);
        gTouch.lastX = event->touchX;
        gTouch.lastY = event->touchY;
        return;
    case KEVENT_MOUSE_UP:
        if (event->button == K_BUTTON_LEFT && gTouch.pressed) EndTouch(event);
        else event->type = KEVENT_NONE;
        return;
    case KEVENT_DEACTIVATE:
        // Losing focus mid-press turns the deactivate event itself into a touch end.
        if (gTouch.pressed) EndTouch(event);
        return;
    default: return;
    }
}

void KTouchEmulator::emitEvents(KWindowEvent* event, KWindowEventCallback callback) {
    if (event->type == KEVENT_TOUCH) {
        // Each touch phase first moves the pointer without a button, so the following mouse-down
        // lands on the touch.
        Send(callback, KEVENT_MOUSE_MOVE, event->touchX, event->touchY, K_BUTTON_NONE);
        if (event->touchPhase == K_TOUCH_BEGIN) {
            Send(callback, KEVENT_MOUSE_DOWN, event->touchX, event->touchY, K_BUTTON_LEFT);
        } else if (event->touchPhase == K_TOUCH_END) {
            gTouch.releaseX = event->touchX;
            gTouch.releaseY = event->touchY;
            gTouch.releaseTimer = kReleaseDelayMs;
        }
    }
    // Double clicks counted in filterEvent go out here, after the begin's own mouse-down, each as
    // a move then a double click.
    for (; gTouch.pendingDoubleClicks > 0; --gTouch.pendingDoubleClicks) {
        Send(callback, KEVENT_MOUSE_MOVE, event->touchX, event->touchY, K_BUTTON_NONE);
        Send(callback, KEVENT_DOUBLE_CLICK, event->touchX, event->touchY, K_BUTTON_LEFT);
    }
}

void KTouchEmulator::tick(int elapsedMs, KWindowEventCallback callback) {
    if (gTouch.releaseTimer < 0) return;
    // Example: an armed 20 ms release with 16 ms ticks drops to 4, then fires on the next tick
    // because 16 >= 4.
    if (elapsedMs >= gTouch.releaseTimer) {
        gTouch.releaseTimer = -1;
        SendDelayedRelease(callback);
    } else {
        gTouch.releaseTimer -= elapsedMs;
    }
}

void KTouchEmulator::reset() { gTouch = TouchState(); }
