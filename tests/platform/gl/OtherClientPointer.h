#pragma once

#include <memory>

struct SDL_Window;

// Moves the pointer over an SDL window as another X client does, through a
// connection of its own; kept apart because Xlib's macros clash with the
// test framework's names.
class OtherClientPointer {
public:
    // Unusable (usable() false) without an X display with XTest.
    explicit OtherClientPointer(SDL_Window* window);
    ~OtherClientPointer();
    bool usable() const;

    // Raises the window above any other, then moves the pointer to the
    // client position: by XTest's absolute motion or by a warp.
    void moveWithXTest(int x, int y);
    void warp(int x, int y);

private:
    struct Connection;
    std::unique_ptr<Connection> X;
};
