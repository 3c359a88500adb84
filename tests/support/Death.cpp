/*
 * Stands in for fatal paths inside the test process. Message boxes go into a static list and get a
 * settable answer, and the exit hook throws ProcessExit instead of ending the process.
 * LineBeforePanic and FatalBoxText run a statement under the throwing hook, then inspect the log
 * or the recorded boxes.
 */
#include "tests/support/Death.h"

#include "engine/main/Logger/OLogger.h"
#include "platform/os/Process.h"
#include "tests/support/LogCapture.h"

namespace testsupport {
namespace {
std::vector<os::MessageBoxRequest> gBoxes;
os::MessageBoxResult gAnswer = os::MessageBoxResult::No;

os::MessageBoxResult Record(const os::MessageBoxRequest& request) {
    gBoxes.push_back(request);
    // Only Yes/No boxes get the set answer; every other box is answered Ok.
    return request.buttons == os::MessageBoxButtons::YesNo ? gAnswer : os::MessageBoxResult::Ok;
}

[[noreturn]] void Throw(int code) { throw ProcessExit{code}; }
}  // namespace

RecordingMessageBoxes::RecordingMessageBoxes() {
    // Each new recorder starts with an empty list and the answer No, so nothing carries over from
    // an earlier test.
    gBoxes.clear();
    gAnswer = os::MessageBoxResult::No;
    os::SetMessageBoxSink(Record);
}

RecordingMessageBoxes::~RecordingMessageBoxes() { os::SetMessageBoxSink(nullptr); }

const std::vector<os::MessageBoxRequest>& RecordingMessageBoxes::Boxes() { return gBoxes; }

void RecordingMessageBoxes::SetAnswer(os::MessageBoxResult answer) { gAnswer = answer; }

ScopedExitThrows::ScopedExitThrows() { os::SetExitHook(Throw); }
ScopedExitThrows::~ScopedExitThrows() { os::SetExitHook(nullptr); }

std::string LineBeforePanic(LogCapture& log, const std::function<void()>& statement) {
    // Reopening sends log output into the capture's file before the statement runs.
    OLogger::G()->Open(log.FilePath().c_str());
    try {
        // Declared inside the try, so the throwing hook is removed as the exception leaves the
        // block, before the log is read.
        ScopedExitThrows exits;
        statement();
        return "(no panic)";
    } catch (const ProcessExit&) {
    }
    const std::vector<std::string> lines = log.Lines();
    // Opened again after reading, because a panic closes the log.
    OLogger::G()->Open(log.FilePath().c_str());
    // Starts at 1, so a panic on the first line has no line before it and falls through to the
    // final text.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find("# PANIC # ") != std::string::npos) return lines[i - 1];
    return "(no line before the panic)";
}

std::string FatalBoxText(const std::function<void()>& statement) {
    ScopedExitThrows exits;
    // Counting the boxes first keeps an earlier box from being taken for this statement's.
    const size_t before = RecordingMessageBoxes::Boxes().size();
    try {
        statement();
    } catch (const ProcessExit&) {
    }
    const auto& boxes = RecordingMessageBoxes::Boxes();
    return boxes.size() > before ? boxes.back().text : "no exit";
}

}  // namespace testsupport
