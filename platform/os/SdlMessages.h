#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/os/WindowMessages.h"

// Turns SDL events into window messages with the Windows numbering and
// packing: key messages with the scan code in lParam bits 16-23 and bit 29
// while Alt is held, WM_SYSKEYDOWN/UP while Alt is held and for F10, WM_CHAR
// once per UTF-16 unit, the second press of a double click as a DBLCLK
// message, wheel steps of 120, focus as WM_ACTIVATE, a close request as
// WM_CLOSE, the pointer leaving the client area as WM_NCMOUSEMOVE and
// WM_CONTEXTMENU after a right-button release.
namespace os {

// What the translation remembers between events of one window.
struct SdlInputState {
    int mouseX = 0, mouseY = 0;  // last pointer position in client coordinates
    // The pointer moved or clicked in the window since it last left it.
    bool pointerInside = false;
    uint32_t buttons = 0;        // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
    bool shift = false, control = false;
    // Return went down with Alt held: it comes up as Alt+Return.
    bool returnWithAlt = false;
};

// The messages for one SDL event (none for events the game does not use).
std::vector<Message> TranslateSdlEvent(const SDL_Event& event, WindowHandle window, SdlInputState& state);

}  // namespace os
