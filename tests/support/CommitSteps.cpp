/*
 * Records the file commit's steps through its step hook. Because the hook is a plain function, it
 * reaches the recorder through a file-level pointer. The constructor installs both the hook and
 * the pointer and the destructor clears them, so only one instance can be active at a time.
 */
#include "tests/support/CommitSteps.h"

namespace testsupport {
namespace {
CommitSteps* gActive = nullptr;

const char* StepName(OFileCommit::eStep step) {
    switch (step) {
        case OFileCommit::STEP_WRITTEN: return "written";
        case OFileCommit::STEP_FLUSHED: return "flushed";
        case OFileCommit::STEP_FOLDER_FLUSHED: return "folder flushed";
        case OFileCommit::STEP_RECORDED: return "recorded";
        case OFileCommit::STEP_RENAMED: return "renamed";
    }
    return "?";
}
}  // namespace

CommitSteps::CommitSteps(size_t stopAt) : StopAt(stopAt) {
    gActive = this;
    OFileCommit::SetStepHook(OnStep);
}

CommitSteps::~CommitSteps() {
    OFileCommit::SetStepHook(nullptr);
    gActive = nullptr;
}

bool CommitSteps::OnStep(OFileCommit::eStep step, const std::string& path) {
    // The folder-flush and recorded steps are recorded without a file name.
    const bool named = step != OFileCommit::STEP_FOLDER_FLUSHED && step != OFileCommit::STEP_RECORDED;
    std::string text = StepName(step);
    // Keeps the part after the last slash; with no slash, npos + 1 wraps to 0 and the whole path
    // is kept.
    if (named) text += " " + path.substr(path.find_last_of('/') + 1);
    gActive->Recorded.push_back(text);
    // Returning false stops the commit: with StopAt 3, the third step returns false. StopAt 0
    // never equals the size after a push, so the work never stops.
    return gActive->Recorded.size() != gActive->StopAt;
}

}  // namespace testsupport
