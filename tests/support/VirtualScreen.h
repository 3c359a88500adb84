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

}  // namespace testsupport
