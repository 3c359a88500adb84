/*
 * Runs each message of a game window through an optional messageHook, then FillEvent, which turns
 * it into a KWindowEvent, then Deliver, which passes it through the touch emulator to the window's
 * eventCallback. A callback that returns false ends the message with 0, skipping the handling
 * below and DefWindowProc. Otherwise the procedure raises the quit flag on close, keeps the system
 * cursor shown over the frame and hidden over the client area, and swallows some system commands.
 */
#include "platform/input/KWindowProcedure.h"

#include "platform/input/KTouchEmulator.h"
#include "platform/KWindow.h"
#include "platform/input/KWindowInput.h"
#include "platform/os/Window.h"

namespace {

void SetMouse(KWindowEvent* event, int32_t type, int32_t button) {
    event->type = type;
    event->button = button;
}

void FillEvent(KWindow* window, os::WindowHandle hwnd, uint32_t message, os::WPARAM wParam, os::LPARAM lParam,
               KWindowEvent* event) {
    switch (message) {
    case os::WM_ACTIVATE:
        if (os::LoWord(wParam) == os::WA_INACTIVE) {
            event->type = KEVENT_DEACTIVATE;
            os::ClipCursor(hwnd, nullptr);
            if (!window->fullScreen) {
                if (KWindow::cursorHidden) os::ShowSystemCursor();
                window->skipNextWait = true;
            }
        } else {
            event->type = KEVENT_ACTIVATE;
            if (window->fullScreen) os::ActivateWindow(hwnd);
            else if (KWindow::cursorHidden) os::HideSystemCursor();
        }
        break;
    case os::WM_CONTEXTMENU: event->type = KEVENT_CONTEXT_MENU; break;
    case os::WM_KEYDOWN:
        event->type = KEVENT_KEY_DOWN;
        event->virtualKey = static_cast<int32_t>(wParam);
        event->duvoKey = KWindowInput::translateKey(static_cast<int>(wParam));
        // Key downs take their byte from bits 16-23 of lParam, key ups from the low byte of
        // wParam.
        event->keyByte = static_cast<uint8_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFF);
        break;
    case os::WM_KEYUP:
        event->type = KEVENT_KEY_UP;
        event->virtualKey = static_cast<int32_t>(wParam);
        event->duvoKey = KWindowInput::translateKey(static_cast<int>(wParam));
        event->keyByte = static_cast<uint8_t>(wParam & 0xFF);
        break;
    case os::WM_CHAR:
        // Codes below 256 also go straight to the callback as KEVENT_KEY_CHAR, bypassing Deliver
        // and the touch emulator; the event itself still becomes KEVENT_CHAR with the full code.
        if (wParam < 256 && window->eventCallback) {
            // Sent before the position and message fields are filled.
            KWindowEvent keyChar = *event;
            keyChar.type = KEVENT_KEY_CHAR;
            keyChar.keyByte = static_cast<uint8_t>(wParam);
            window->eventCallback(&keyChar);
        }
        event->type = KEVENT_CHAR;
        event->character = static_cast<int32_t>(wParam);
        break;
    case os::WM_SYSKEYUP:
        if (wParam == os::VK_RETURN && (static_cast<uint32_t>(lParam) & os::KEY_ALT_BIT)) event->type = KEVENT_ALT_ENTER;
        break;
    case os::WM_MOUSEMOVE: event->type = KEVENT_MOUSE_MOVE; break;
    case os::WM_LBUTTONDOWN: SetMouse(event, KEVENT_MOUSE_DOWN, K_BUTTON_LEFT); break;
    case os::WM_RBUTTONDOWN: SetMouse(event, KEVENT_MOUSE_DOWN, K_BUTTON_RIGHT); break;
    case os::WM_MBUTTONDOWN: SetMouse(event, KEVENT_MOUSE_DOWN, K_BUTTON_MIDDLE); break;
    case os::WM_LBUTTONUP: SetMouse(event, KEVENT_MOUSE_UP, K_BUTTON_LEFT); break;
    case os::WM_RBUTTONUP: SetMouse(event, KEVENT_MOUSE_UP, K_BUTTON_RIGHT); break;
    case os::WM_MBUTTONUP: SetMouse(event, KEVENT_MOUSE_UP, K_BUTTON_MIDDLE); break;
    case os::WM_LBUTTONDBLCLK: SetMouse(event, KEVENT_DOUBLE_CLICK, K_BUTTON_LEFT); break;
    case os::WM_RBUTTONDBLCLK: SetMouse(event, KEVENT_DOUBLE_CLICK, K_BUTTON_RIGHT); break;
    case os::WM_MBUTTONDBLCLK: SetMouse(event, KEVENT_DOUBLE_CLICK, K_BUTTON_MIDDLE); break;
    case os::WM_MOUSEWHEEL:
        event->type = KEVENT_WHEEL;
        // The high word is read as signed: 0xFF88 becomes -120.
        event->wheelDelta = static_cast<int16_t>(os::HiWord(wParam));
        break;
    default: break;
    }

    // Every message, handled above or not, carries the cursor in game coordinates sampled at the
    // pixel centre, never the touch position.
    event->x = static_cast<int16_t>(KWindowInput::getCursorX());
    event->y = static_cast<int16_t>(KWindowInput::getCursorY());
    event->messageId = message;
    event->lParam = static_cast<int32_t>(lParam);
}

// Hands the event to the callback; false when the callback consumed it.
bool Deliver(KWindow* window, KWindowEvent* event) {
    const KWindowEventCallback callback = window->eventCallback;
    // Without a callback the message counts as not consumed, so default processing still runs.
    if (!callback) return true;
    if (window->touchEmulation) KTouchEmulator::filterEvent(event, callback);
    if (event->type == KEVENT_TOUCH) {
        // Stored before the callback, so getMouseX and getMouseY report this touch while touch
        // emulation is active.
        KWindowInput::lastTouchX = event->touchX;
        KWindowInput::lastTouchY = event->touchY;
        // A consumed touch gets no synthesized mouse events.
        if (!callback(event)) return false;
        KTouchEmulator::emitEvents(event, callback);
        return true;
    }
    // A double click is preceded by a mouse-down copy whose callback result is ignored. Under
    // touch emulation filterEvent has already turned every double click into a touch or into
    // KEVENT_NONE, so this runs only without it.
    if (event->type == KEVENT_DOUBLE_CLICK) {
        KWindowEvent press = *event;
        press.type = KEVENT_MOUSE_DOWN;
        callback(&press);
    }
    // Events dropped to KEVENT_NONE reach no callback, yet still count as not consumed.
    if (event->type != KEVENT_NONE) {
        if (!callback(event)) return false;
        if (window->touchEmulation) KTouchEmulator::emitEvents(event, callback);
    }
    return true;
}

}  // namespace

os::LRESULT KWindowProcedure(os::WindowHandle hwnd, uint32_t message, os::WPARAM wParam, os::LPARAM lParam) {
    KWindow* window = static_cast<KWindow*>(os::GetWindowUserData(hwnd));
    if (!window) return os::DefWindowProc(hwnd, message, wParam, lParam);

    // A hook returning false skips only event translation; the handling below still runs.
    if (!window->messageHook || window->messageHook(hwnd, message, wParam, lParam)) {
        KWindowEvent event;
        FillEvent(window, hwnd, message, wParam, lParam, &event);
        if (!Deliver(window, &event)) return 0;
    }

    switch (message) {
    case os::WM_DESTROY:
    case os::WM_CLOSE:
        // A close request only raises the flag; the game decides when to go.
        window->quitFlag = true;
        os::PostQuitMessage(0);
        // Returning 1 keeps the message from DefWindowProc.
        return 1;
    case os::WM_SETCURSOR:
        if (!os::IsForegroundWindow(hwnd)) {
            os::GetWindowSystem().setArrowCursor();
            return 1;
        }
        break;
    case os::WM_NCMOUSEMOVE:
        // systemCursorShown keeps show and hide paired: the cursor is shown once as the pointer
        // enters the frame and hidden again on the first client-area move while in front.
        if (!window->fullScreen && !window->systemCursorShown) {
            if (KWindow::cursorHidden) os::ShowSystemCursor();
            window->systemCursorShown = true;
        }
        break;
    case os::WM_MOUSEMOVE:
        if (!window->fullScreen && window->systemCursorShown && os::IsForegroundWindow(hwnd)) {
            if (KWindow::cursorHidden) os::HideSystemCursor();
            window->systemCursorShown = false;
        }
        break;
    case os::WM_SYSCOMMAND: {
        // The low four bits are masked off before the command is compared.
        const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0;
        if ((command == os::SC_KEYMENU && lParam == 0) || command == os::SC_SCREENSAVE ||
            command == os::SC_MONITORPOWER)
            return 0;
        break;
    }
    default: break;
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
