#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

struct _XDisplay;

namespace testsupport {

// Finds a process's top-level window on the X display by its _NET_WM_PID,
// reads its pixels back and asks it to close with WM_DELETE_WINDOW, as a
// window manager's close button does.
class GameWindowCloser {
public:
    // Null or empty: the DISPLAY of the environment.
    explicit GameWindowCloser(const char* displayName = nullptr);
    ~GameWindowCloser();
    GameWindowCloser(const GameWindowCloser&) = delete;
    GameWindowCloser& operator=(const GameWindowCloser&) = delete;

    bool IsOpen() const { return Display != nullptr; }
    // Looks for the window until it is there, `stillRunning` answers false
    // or `timeoutMs` has passed; true when the close request was sent.
    bool WaitAndClose(pid_t pid, int timeoutMs, const std::function<bool()>& stillRunning);
    // The window, once it is there; 0 when `stillRunning` answered false or
    // `timeoutMs` passed first.
    unsigned long WaitForWindow(pid_t pid, int timeoutMs, const std::function<bool()>& stillRunning);
    void Close(unsigned long window);
    // The window's size; false when it cannot be read.
    bool GetSize(unsigned long window, int& width, int& height);
    // Moves the pointer to (x, y) of the screen.
    void MovePointer(int x, int y);
    // The colour at (x, y) of the window as 0xRRGGBB; false when it cannot
    // be read.
    bool ReadPixel(unsigned long window, int x, int y, unsigned long& rgb);
    // The whole window, rows top to bottom, each pixel 0xRRGGBB; false when
    // it cannot be read.
    bool ReadWindow(unsigned long window, std::vector<uint32_t>& pixels, int& width, int& height);
    // The connection, for other requests on the same display.
    ::_XDisplay* GetDisplay() const { return Display; }

private:
    unsigned long FindWindow(unsigned long window, pid_t pid);

    ::_XDisplay* Display = nullptr;
};

}  // namespace testsupport
