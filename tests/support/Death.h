#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os/MessageBox.h"

// A statement that must end the process through the logger's panic: exit
// code 1, and the error box text (written to stderr by the headless
// message-box sink) matching the pattern.
#define EXPECT_PANIC(statement, pattern) \
    EXPECT_EXIT(statement, ::testing::ExitedWithCode(1), pattern)

// A statement that must abort (checks that hold even without a logger).
#define EXPECT_ABORT(statement, pattern) \
    EXPECT_DEATH(statement, pattern)

namespace testsupport {

// Records every message box instead of showing it, while the object lives.
class RecordingMessageBoxes {
public:
    RecordingMessageBoxes();
    ~RecordingMessageBoxes();
    static const std::vector<os::MessageBoxRequest>& Boxes();
    // The answer given to Yes/No boxes.
    static void SetAnswer(os::MessageBoxResult answer);
};

// Thrown instead of ending the process while a ScopedExitThrows lives, so a
// fatal path can be checked in-process.
struct ProcessExit {
    int code;
};

class ScopedExitThrows {
public:
    ScopedExitThrows();
    ~ScopedExitThrows();
};

class LogCapture;

// Runs a statement that must end the process through the logger's panic
// (the exit thrown) and gives the log line just before the panic's line;
// "(no panic)" when it went through. The log is opened afresh before and
// after: a panic closes it.
std::string LineBeforePanic(LogCapture& log, const std::function<void()>& statement);

// Runs a statement that must end the process (the exit thrown) and gives the
// error box it showed, "no exit" when it went through. Needs the message
// boxes recorded.
std::string FatalBoxText(const std::function<void()>& statement);

}  // namespace testsupport
