#include "tests/support/Death.h"

#include "platform/os/Process.h"

namespace testsupport {
namespace {
std::vector<os::MessageBoxRequest> gBoxes;
os::MessageBoxResult gAnswer = os::MessageBoxResult::No;

os::MessageBoxResult Record(const os::MessageBoxRequest& request) {
    gBoxes.push_back(request);
    return request.buttons == os::MessageBoxButtons::YesNo ? gAnswer : os::MessageBoxResult::Ok;
}

[[noreturn]] void Throw(int code) { throw ProcessExit{code}; }
}  // namespace

RecordingMessageBoxes::RecordingMessageBoxes() {
    gBoxes.clear();
    gAnswer = os::MessageBoxResult::No;
    os::SetMessageBoxSink(Record);
}

RecordingMessageBoxes::~RecordingMessageBoxes() { os::SetMessageBoxSink(nullptr); }

const std::vector<os::MessageBoxRequest>& RecordingMessageBoxes::Boxes() { return gBoxes; }

void RecordingMessageBoxes::SetAnswer(os::MessageBoxResult answer) { gAnswer = answer; }

ScopedExitThrows::ScopedExitThrows() { os::SetExitHook(Throw); }
ScopedExitThrows::~ScopedExitThrows() { os::SetExitHook(nullptr); }

}  // namespace testsupport
