#pragma once

#include <memory>

namespace testsupport {

// A user's mouse and keyboard at another program's window, through the X
// server's XTest extension on a connection of its own: the program sees the
// same events as from real devices. Positions are the window's own pixels.
class XTestInput {
public:
    // Null or empty display name: the DISPLAY of the environment. Unusable
    // (Usable() false) without the display or its XTest extension.
    XTestInput(const char* displayName, unsigned long window);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool Usable() const;
    // Gives the window the keyboard, as a window manager does when it is
    // clicked.
    void Focus();
    // Takes the keyboard from the window, as another program taking it
    // does: the window is told that it lost the focus.
    void TakeFocusAway();
    void MoveTo(int x, int y);
    void LeftButton(bool down);
    // Presses and releases the key of an X key name ("Return", "Escape",
    // "c", "T" with shift); false when the keyboard has no such key.
    bool Key(const char* name);
    // `modifier` and then `name` pressed, and released in the same order,
    // all at once, as a key-combination tool sends them ("Alt_L", "Return").
    bool KeyWith(const char* modifier, const char* name);

private:
    struct Connection;
    std::unique_ptr<Connection> X;
};

}  // namespace testsupport
