#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/WindowMessages.h"

union SDL_Event;

// Window services of the OS layer: message dispatch to a window's procedure,
// the cursor (display counter, clip rectangle, warp, position), focus and the
// window title. The calls that reach the display go through one small
// interface, WindowSystem, whose default speaks to SDL; tests install a fake.
namespace os {

// A rectangle in client coordinates of a window; right and bottom exclusive.
struct CursorRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One picture of a colour cursor: pixels as 32-bit words with red in bits
// 0-7, green 8-15, blue 16-23, alpha 24-31, rows top to bottom.
struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
};

// A cursor of one or more pictures shown in turn: each step names a picture
// and how long it stays, in jiffies of 1/60 s. A still cursor has one step.
struct CursorAnimation {
    struct Step {
        int image = 0;
        int jiffies = 1;
    };
    std::vector<CursorImage> images;
    std::vector<Step> steps;
};

// An OS cursor made by CreateCursor; null shows no cursor picture at all.
struct CursorObject;
using CursorHandle = CursorObject*;

// The step of the animation due `elapsedMs` after it started, the steps
// running round; 0 for an animation without steps.
size_t CursorStepAt(const CursorAnimation& animation, uint32_t elapsedMs);

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // The window counts as in front: it has the input focus, or the
    // environment says so (GAME_ASSUME_FOREGROUND set to anything but "0"),
    // since a display without a window manager may never give the focus.
    virtual bool isForeground(WindowHandle window) = 0;
    // Shows the window normally, raises it and gives it the focus.
    virtual void activate(WindowHandle window) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual void setArrowCursor() = 0;
    // The pointer in client coordinates of the window (may lie outside it).
    virtual bool getCursorPosition(WindowHandle window, int* x, int* y) = 0;
    virtual void warpCursor(WindowHandle window, int x, int y) = 0;
    // Confines the pointer to the rectangle; null releases it.
    virtual void clipCursor(WindowHandle window, const CursorRect* rect) = 0;
    virtual void setTitle(WindowHandle window, const char* utf8) = 0;
    // One colour cursor per picture; null when the display cannot make them.
    virtual CursorHandle createCursor(const CursorAnimation& animation) = 0;
    // Shows the picture of the cursor due at nowMs of the program clock;
    // null shows a transparent cursor.
    virtual void setCursor(CursorHandle cursor, uint32_t nowMs) = 0;
    // Null is left alone.
    virtual void destroyCursor(CursorHandle cursor) = 0;
};

// Installs a window system; null restores the SDL one.
void SetWindowSystem(WindowSystem* system);
WindowSystem& GetWindowSystem();

// --- dispatch -------------------------------------------------------------

// The procedure that receives a window's messages, and the window object a
// procedure finds through the window (its user data). Setting the procedure
// also shows or hides the cursor as the display counter says.
void SetWindowProcedure(WindowHandle window, WindowProcedure procedure);
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);
// Forgets procedure, user data and input state of a window that goes away.
void ForgetWindow(WindowHandle window);

// Calls the window's procedure at once (DefWindowProc without one).
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// The system's default processing of a message.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// The accelerator table of the game windows: Alt+Return and F10 map to a
// command nothing handles, so their key-down messages are consumed here.
bool IsAcceleratorMessage(const Message& message);

// Turns every waiting SDL event into messages and dispatches them (those
// the accelerator table takes are dropped). Events of another known window go
// to that window; events that belong to no window go to the given one.
// Returns the number of messages dispatched.
int PumpMessages(WindowHandle window);
// Waits up to the timeout (negative: as long as it takes) for the next
// event, then dispatches as above.
int WaitAndPumpMessages(WindowHandle window, int timeoutMs);
// How that wait blocks for one slice, called as SDL_WaitEventTimeout; null
// restores SDL's.
using EventWait = int (*)(SDL_Event* event, int timeoutMs);
void SetEventWait(EventWait wait);

// The thread's quit message.
void PostQuitMessage(int exitCode);
bool IsQuitMessagePosted();
void ClearQuitMessage();

// --- cursor ---------------------------------------------------------------

// Raises (show) or lowers the display counter and returns its new value; the
// cursor is visible while the counter is 0 or more. It starts at 0.
int ShowCursor(bool show);
// Raises the counter until the cursor shows, or lowers it until it hides.
void ShowSystemCursor();
void HideSystemCursor();
void ClipCursor(WindowHandle window, const CursorRect* rect);
// The game's own cursors, loaded from cursor files. SetCursor is called
// every frame: an animated cursor changes its picture on the program clock.
CursorHandle CreateCursor(const CursorAnimation& animation);
void SetCursor(CursorHandle cursor);
void DestroyCursor(CursorHandle cursor);
bool GetCursorPos(WindowHandle window, int* x, int* y);
void SetCursorPos(WindowHandle window, int x, int y);

// --- focus and title --------------------------------------------------------

bool IsForegroundWindow(WindowHandle window);
void ActivateWindow(WindowHandle window);
// Asks the desktop to draw attention to the window (flash) or to stop.
void FlashWindow(WindowHandle window, bool flash);

void SetWindowTitle(WindowHandle window, const char16_t* title);
void SetWindowTitleUtf8(WindowHandle window, const char* title);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD. Null is empty.
std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace os
