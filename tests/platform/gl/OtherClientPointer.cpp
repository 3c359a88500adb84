/*
 * Moves the X pointer over an SDL window through an Xlib connection of its own. The constructor
 * takes the window's X id from SDL and keeps the connection only where the server offers XTest,
 * which usable() reports; both moves expect that connection to be held. Each move raises the
 * window first and ends with XSync, so the server has acted before the caller pumps events.
 */
#include "tests/platform/gl/OtherClientPointer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

struct OtherClientPointer::Connection {
    Display* display = nullptr;
    Window window = 0;
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

OtherClientPointer::OtherClientPointer(SDL_Window* window) : X(std::make_unique<Connection>()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Off X11, or when SDL cannot give the window's details, the display stays null and usable()
    // is false.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    X->window = info.info.x11.window;
    X->display = XOpenDisplay(nullptr);
    int eventBase, errorBase, major, minor;
    if (X->display && !XTestQueryExtension(X->display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(X->display);
        X->display = nullptr;
    }
}

OtherClientPointer::~OtherClientPointer() = default;

bool OtherClientPointer::usable() const { return X->display != nullptr; }

void OtherClientPointer::moveWithXTest(int x, int y) {
    XRaiseWindow(X->display, X->window);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(X->display, X->window, DefaultRootWindow(X->display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(X->display, -1, rootX, rootY, CurrentTime);
    XSync(X->display, False);
}

void OtherClientPointer::warp(int x, int y) {
    XRaiseWindow(X->display, X->window);
    XWarpPointer(X->display, None, X->window, 0, 0, 0, 0, x, y);
    XSync(X->display, False);
}
