#include "platform/KWindow.h"

#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"

KWindow* KWindow::currentWindow = nullptr;
bool KWindow::cursorHidden = false;
bool KWindow::touchEmulationActive = false;

namespace {

// A box must be seen and clicked: a cursor the game hid shows while it is
// open, and a full-screen window steps aside until its next frame.
bool ShowHiddenCursorForBox() {
    if (!KWindow::cursorHidden) return false;
    KWindow::cursorHidden = false;
    os::ShowSystemCursor();
    return true;
}

void LeaveFullScreenForBox() {
    if (KWindow::currentWindow) KWindow::currentWindow->leaveFullScreen();
}

void HideCursorAfterBox() {
    KWindow::cursorHidden = true;
    os::HideSystemCursor();
}

}  // namespace

KWindow::KWindow() {
    KMiscTools::MessageBoxHooks hooks;
    hooks.showHiddenCursor = ShowHiddenCursorForBox;
    hooks.leaveFullScreen = LeaveFullScreenForBox;
    hooks.hideCursor = HideCursorAfterBox;
    KMiscTools::setMessageBoxHooks(hooks);
}

KWindow::~KWindow() {
    messageHook = nullptr;
    eventCallback = nullptr;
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
