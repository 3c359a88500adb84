#pragma once

#include <string>

// The guard against a second copy of the same build: an advisory lock
// (flock) on a file named from the build's date and time, kept in
// $XDG_RUNTIME_DIR (else /tmp). The lock lasts as long as the object.
namespace os {

class SingleInstance {
public:
    // Takes the lock on the file `name` in the runtime folder.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another process already held the lock: this copy must not
    // start. A lock file that cannot be opened at all does not count.
    bool AlreadyRunning() const { return AlreadyExisted; }

private:
    int File = -1;
    bool AlreadyExisted = false;
};

// The lock's name: the build's date text followed directly by its time text
// ("Dec 14 2026" "05:25:41" -> "Dec 14 202605:25:41").
std::string BuildInstanceName();

}  // namespace os
