#pragma once

#include <string>
#include <vector>

#include "platform/os/DiskFlush.h"

namespace testsupport {

// While the object lives, flushing a file whose path ends in one of the
// names fails, as a full or failing disk makes it fail: the write of that
// file fails. Every other flush returns at once, as in every test.
class FlushFails {
public:
    explicit FlushFails(std::vector<std::string> names) {
        Names() = std::move(names);
        os::SetDiskFlush(&Flush);
    }
    ~FlushFails() {
        os::SetDiskFlush([](const char*) { return true; });
        Names().clear();
    }
    FlushFails(const FlushFails&) = delete;
    FlushFails& operator=(const FlushFails&) = delete;

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }
    static bool Flush(const char* path) {
        const std::string text = path;
        for (const std::string& name : Names())
            if (text.ends_with(name)) return false;
        return true;
    }
};

}  // namespace testsupport
