/*
 * Sends synthetic pointer and keyboard events through XTest on a private X connection held in
 * Connection, which closes it on destruction. The constructor drops the connection when XTest is
 * missing, and the other calls use the display without checking it, so they assume Usable(). Each
 * sender ends with XSync, so the server has handled the events before the call returns.
 */
#include "tests/support/XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testsupport {

struct XTestInput::Connection {
    Display* display = nullptr;
    Window window = 0;
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

XTestInput::XTestInput(const char* displayName, unsigned long window) : X(std::make_unique<Connection>()) {
    // An empty name becomes null, which Xlib reads as the DISPLAY variable.
    X->display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
    X->window = window;
    // Only the presence of XTest is checked; its version is not.
    int eventBase, errorBase, major, minor;
    if (X->display && !XTestQueryExtension(X->display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(X->display);
        X->display = nullptr;
    }
}

XTestInput::~XTestInput() = default;

bool XTestInput::Usable() const { return X->display != nullptr; }

void XTestInput::Focus() {
    XRaiseWindow(X->display, X->window);
    // RevertToPointerRoot: if the window goes away, focus falls back to the pointer root.
    XSetInputFocus(X->display, X->window, RevertToPointerRoot, CurrentTime);
    XSync(X->display, False);
}

void XTestInput::TakeFocusAway() {
    XSetInputFocus(X->display, None, RevertToNone, CurrentTime);
    XSync(X->display, False);
}

void XTestInput::MoveTo(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    // The fake motion takes screen positions, so window pixels become root coordinates; e.g. a
    // window at (100, 50) and (10, 20) give (110, 70). Screen -1 means the current one.
    XTranslateCoordinates(X->display, X->window, DefaultRootWindow(X->display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(X->display, -1, rootX, rootY, CurrentTime);
    XSync(X->display, False);
}

void XTestInput::LeftButton(bool down) {
    // Button 1 is the left button.
    XTestFakeButtonEvent(X->display, 1, down ? True : False, CurrentTime);
    XSync(X->display, False);
}

bool XTestInput::Key(const char* name) {
    const KeySym symbol = XStringToKeysym(name);
    // An unknown name, or a keysym the keyboard map lacks, gives code 0 and the call sends
    // nothing.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(X->display, symbol);
    if (code == 0) return false;
    // A capital lies on its key's second level: typed with shift held.
    const bool shifted =
        XkbKeycodeToKeysym(X->display, code, 0, 0) != symbol && XkbKeycodeToKeysym(X->display, code, 0, 1) == symbol;
    // Shift is used only when the symbol sits on level 1 of group 0 and not on level 0, e.g. "T"
    // on the t key; "Return" is typed plain.
    const KeyCode shift = XKeysymToKeycode(X->display, XK_Shift_L);
    if (shifted) XTestFakeKeyEvent(X->display, shift, True, CurrentTime);
    XTestFakeKeyEvent(X->display, code, True, CurrentTime);
    XTestFakeKeyEvent(X->display, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(X->display, shift, False, CurrentTime);
    XSync(X->display, False);
    return true;
}

bool XTestInput::KeyWith(const char* modifier, const char* name) {
    const KeySym modifierSymbol = XStringToKeysym(modifier), symbol = XStringToKeysym(name);
    const KeyCode held = modifierSymbol == NoSymbol ? 0 : XKeysymToKeycode(X->display, modifierSymbol);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(X->display, symbol);
    // Either name failing to map sends nothing.
    if (held == 0 || code == 0) return false;
    XTestFakeKeyEvent(X->display, held, True, CurrentTime);
    XTestFakeKeyEvent(X->display, code, True, CurrentTime);
    // Both keys are down together between the second press and the first release, so the program
    // sees the combination.
    XTestFakeKeyEvent(X->display, held, False, CurrentTime);
    XTestFakeKeyEvent(X->display, code, False, CurrentTime);
    XSync(X->display, False);
    return true;
}

}  // namespace testsupport
