#pragma once

#include "engine/graphics/EngineEvent.h"
#include "platform/KWindowEvent.h"

// Window event type of a multi-touch event; the platform layer of this
// program makes none.
constexpr int32_t KEVENT_MULTITOUCH = 400;

// Makes the engine event of a window event. False for the types the engine
// drops (KEVENT_CHAR, KEVENT_DOUBLE_TAP and every type the platform layer does
// not make): `event` is then untouched. A key index outside 0 to 100 becomes
// ENGINE_KEY_UNKNOWN, with a warning.
bool MakeEngineEvent(const KWindowEvent& windowEvent, sEngineEvent& event);

// The event callback of the game window: hands the engine event of every
// window event that is not dropped to the engine. Never consumes a message.
bool DuvoEventCallBack(KWindowEvent* windowEvent);
