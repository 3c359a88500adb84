#include "platform/KWindow.h"

#include "platform/os/Window.h"

KWindow* KWindow::currentWindow = nullptr;
bool KWindow::cursorHidden = false;
bool KWindow::touchEmulationActive = false;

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
