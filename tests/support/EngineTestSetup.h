#pragma once

#include <cstdint>

#include "engine/_include/CreateEngine.h"
#include "tests/support/Death.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeSoundKit.h"
#include "tests/support/FakeWindowFactory.h"
#include "tests/support/LogCapture.h"

namespace testsupport {

// What the engine needs around it without a display: a log, recorded message
// boxes, the OS window services in memory, the message texts of the
// full-screen warning, fake pictures and batches for every renderer kind and
// fake windows from `factory` and a recording sound kit. Whatever engine is
// left is deleted with it, and the cursor and renderer kind are restored.
// Without `withMessageTexts` the message texts are left to the code under
// test.
class EngineTestSetup {
public:
    explicit EngineTestSetup(bool withMessageTexts = true);
    ~EngineTestSetup();
    EngineTestSetup(const EngineTestSetup&) = delete;
    EngineTestSetup& operator=(const EngineTestSetup&) = delete;

    // One window record of the given size; "Game" as title.
    static sEngineParams Params(int32_t renderer = sEngineParams::RENDERER_DIRECTX9, int32_t width = 1366,
                                int32_t height = 854);

    static constexpr const char* kWarningCaption = "Warning";
    static constexpr const char* kWarningText = "The game runs in full screen.";

    LogCapture log;
    RecordingMessageBoxes boxes;
    FakeWindowSystem system;
    FakeWindowFactory factory;
    FakeSoundKit sound;
};

}  // namespace testsupport
