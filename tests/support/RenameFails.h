#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/OFileCommit.h"

namespace testsupport {

// While the object lives, putting a committed file in place fails when its
// path ends in one of the names, as a rename the system refuses fails
// (a locked file, a failing disk); every other rename is done.
class RenameFails {
public:
    explicit RenameFails(std::vector<std::string> names) {
        Names() = std::move(names);
        OFileCommit::SetRename(&Rename);
    }
    ~RenameFails() {
        OFileCommit::SetRename(nullptr);
        Names().clear();
    }
    RenameFails(const RenameFails&) = delete;
    RenameFails& operator=(const RenameFails&) = delete;

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }
    static int Rename(const char* from, const char* to) {
        const std::string text = to;
        for (const std::string& name : Names())
            if (text.ends_with(name)) {
                errno = EACCES;
                return -1;
            }
        return std::rename(from, to);
    }
};

}  // namespace testsupport
