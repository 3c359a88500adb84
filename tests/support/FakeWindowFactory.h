#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/FakePlatform.h"

namespace testsupport {

// Installs itself as the graphics engine's window maker while it lives:
// every window asked for is a FakeWindow, recorded with the kind asked. The
// graphics engine owns and deletes the windows.
class FakeWindowFactory {
public:
    FakeWindowFactory();
    ~FakeWindowFactory();
    FakeWindowFactory(const FakeWindowFactory&) = delete;
    FakeWindowFactory& operator=(const FakeWindowFactory&) = delete;

    // What the next windows answer to openGameWindow, in order of creation;
    // windows past the end open.
    std::vector<bool> opens;
    bool fits = true;        // canFitWindow of every new window
    bool makesNone = false;  // answer null instead of a window

    std::vector<int32_t> kinds;  // the kind of every request
    FakeWindow* last = nullptr;  // the newest window made

private:
    static KWindow* Make(int32_t kind);
    static FakeWindowFactory* Current;
};

}  // namespace testsupport
