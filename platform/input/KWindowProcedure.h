#pragma once

#include "platform/os/WindowMessages.h"

// The window procedure of every backend's game window. It finds its KWindow
// through the window's user data (without one: default processing only),
// turns messages into KWindowEvent records for the window's event callback,
// shows or hides the system cursor as the pointer crosses the window frame,
// and swallows the system commands that would disturb a game.
os::LRESULT KWindowProcedure(os::WindowHandle hwnd, uint32_t message, os::WPARAM wParam, os::LPARAM lParam);
