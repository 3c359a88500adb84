#pragma once

#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

// An X server of its own (Xvfb on the first free display number) for a test
// that reads a window's pixels back: no other test's window can cover that
// window and no other test moves the pointer over it.
class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N" once the server takes connections; empty when it did not start.
    const std::string& Name() const { return DisplayName; }
    // What the server said on standard error; complete once it has ended.
    std::string ErrorText() const { return Server.ErrorText(); }

private:
    ChildProcess Server;
    std::string DisplayName;
};

// A virtual screen that this test process's own windows open on: DISPLAY
// names it until the end, when the window system is shut down before the
// server goes. Make it while no window of the process is open.
class OwnVirtualDisplay {
public:
    OwnVirtualDisplay(int width, int height);
    ~OwnVirtualDisplay();
    OwnVirtualDisplay(const OwnVirtualDisplay&) = delete;
    OwnVirtualDisplay& operator=(const OwnVirtualDisplay&) = delete;

    bool Started() const { return !Screen.Name().empty(); }
    std::string ErrorText() const { return Screen.ErrorText(); }

private:
    VirtualScreen Screen;
    std::string OuterDisplay;  // empty: none was named
};

}  // namespace testsupport
