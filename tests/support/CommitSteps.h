#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/OFileCommit.h"

namespace testsupport {

// The file commit's step hook while the object lives: every step is
// recorded as "<step> <file name>" ("folder flushed" and "recorded" without
// a name), and the work stops after step `stopAt` (counted from 1; 0 never
// stops), as if the process had died there.
class CommitSteps {
public:
    explicit CommitSteps(size_t stopAt = 0);
    ~CommitSteps();
    CommitSteps(const CommitSteps&) = delete;
    CommitSteps& operator=(const CommitSteps&) = delete;

    const std::vector<std::string>& Steps() const { return Recorded; }

private:
    static bool OnStep(OFileCommit::eStep step, const std::string& path);

    size_t StopAt;
    std::vector<std::string> Recorded;
};

}  // namespace testsupport
