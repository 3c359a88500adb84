#pragma once

#include <cstdint>

#include "platform/KWindowEvent.h"

// Turns the left mouse button into touch events: a press begins a touch,
// moves while pressed move it, the release ends it. After the game saw a
// touch event the emulator sends the matching mouse events itself, with the
// mouse-up of a touch delayed by 20 ms. Two touch begins less than 500 ms
// apart give a double tap and a double click.
class KTouchEmulator {
public:
    // Before the callback: rewrites the event (type 0 drops it).
    static void filterEvent(KWindowEvent* event, KWindowEventCallback callback);
    // After the callback saw the event: the mouse events that follow it.
    static void emitEvents(KWindowEvent* event, KWindowEventCallback callback);
    // Advances the delayed mouse-up by the time since the previous frame.
    static void tick(int elapsedMs, KWindowEventCallback callback);

    // Back to the start state: no touch, nothing pending.
    static void reset();

    static constexpr int kDoubleTapMs = 500;
    static constexpr int kReleaseDelayMs = 20;
};
