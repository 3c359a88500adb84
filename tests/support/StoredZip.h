#pragma once

#include <string>
#include <vector>

namespace testsupport {

// One file of a test archive. A damaged one keeps the checksum of its bytes
// but has one of them flipped, as a bad copy leaves it.
struct sZipEntry {
    std::string name;
    std::string bytes;
    bool damaged = false;
};

// Writes a zip archive of the entries, stored without compression or
// password: a damaged entry then shows only in its checksum, as the archive
// reader's warning. False when it cannot be written.
bool WriteStoredZip(const std::string& archive, const std::vector<sZipEntry>& entries);

}  // namespace testsupport
