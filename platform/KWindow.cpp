/*
 * Holds the statics that the window backends share and, during static initialisation, registers
 * message-box hooks. The hooks bring back a hidden cursor and drop full screen. The file also
 * gives the default bodies of the quit, hook, callback and touch-emulation accessors, plus two
 * desktop helpers that backends can call for canFitWindow and enumerateDisplayModes.
 */
#include "platform/KWindow.h"

#include "platform/os/GLWindow.h"
#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"

KWindow* KWindow::currentWindow = nullptr;
bool KWindow::cursorHidden = false;
bool KWindow::touchEmulationActive = false;

// A warning box must be usable over the game: the system cursor the game hid
// comes back while the box is open, and a full-screen window steps aside
// (it returns to full screen after its next frame).
namespace {
// The lambda runs once during static initialisation, so the hooks are registered before any window
// exists; the bool only gives it a place to run.
const bool kMessageBoxHooks = [] {
    KMiscTools::MessageBoxHooks hooks;
    hooks.showHiddenCursor = [] {
        // Answers false when the game had not hidden the cursor; otherwise it clears the flag,
        // shows the cursor and answers true.
        if (!KWindow::cursorHidden) return false;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
        return true;
    };
    hooks.leaveFullScreen = [] {
        if (KWindow::currentWindow) KWindow::currentWindow->leaveFullScreen();
    };
    hooks.hideCursor = [] {
        KWindow::cursorHidden = true;
        os::HideSystemCursor();
    };
    KMiscTools::setMessageBoxHooks(hooks);
    return true;
}();
}  // namespace

KWindow::~KWindow() {
    messageHook = nullptr;
    eventCallback = nullptr;
    // Only clears currentWindow when it points to this window, so destroying some other window
    // leaves the open one registered.
    if (currentWindow == this) currentWindow = nullptr;
}

bool KWindow::getQuitFlag() { return quitFlag; }

void KWindow::setQuitFlag(bool quit) { quitFlag = quit; }

void KWindow::requestQuit() {
    quitFlag = true;
    os::PostQuitMessage(0);
}

void KWindow::setMessageHook(KMessageHook hook) { messageHook = hook; }

void KWindow::setEventCallback(KWindowEventCallback callback) { eventCallback = callback; }

bool KWindow::isTouchEmulationEnabled() { return touchEmulation; }

void KWindow::setTouchEmulation(bool enable) {
    touchEmulation = enable;
    touchEmulationActive = enable;
}

bool KWindow::fitsOnDesktop(int width, int height) {
    const os::WindowFrame frame = os::GetCaptionFrame();
    // The caption frame is added to the client size, e.g. 800 wide with 3-pixel side borders gives
    // 806.
    const int outerWidth = width + frame.left + frame.right;
    const int outerHeight = height + frame.top + frame.bottom;
    os::ScreenRect screen, work;
    // When either display rectangle cannot be read, the window counts as not fitting.
    if (!os::GetDisplayBounds(&screen) || !os::GetUsableDisplayBounds(&work)) return false;
    return outerWidth <= screen.width && outerHeight <= screen.height && outerWidth <= work.width &&
           outerHeight <= work.height;
}

void KWindow::listDisplayModes(KDisplayModeCallback callback) {
    if (callback == nullptr) return;
    for (const os::DisplayMode& m : os::GetDisplayModes()) {
        // Modes of 14 bits per pixel or fewer, such as 8, are skipped; 15, 16, 24 and 32 pass.
        if (m.bitsPerPixel <= 14) continue;
        KDisplayMode mode{m.width, m.height, m.bitsPerPixel, m.refreshRate};
        // A false answer from the callback ends the enumeration early.
        if (!callback(&mode)) return;
    }
}
