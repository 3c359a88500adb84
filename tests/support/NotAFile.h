#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Puts something that is not a regular file where a file was: a "folder"
// (with an entry inside), a named "pipe" without a writer, or a link to a
// "device" that never ends. False when it could not be made.
inline bool MakeNotAFile(const std::string& path, const std::string& kind) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (kind == "folder") return std::filesystem::create_directories(path + "/inside", error);
    if (kind == "pipe") return mkfifo(path.c_str(), 0600) == 0;
    if (kind == "device") std::filesystem::create_symlink("/dev/zero", path, error);
    return kind == "device" && !error;
}

}  // namespace testsupport
