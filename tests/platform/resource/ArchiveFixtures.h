#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace archivetest {

// A 2010-character key over the base64 alphabet, the same on every call.
const std::string& TestKey();

// Runs a program (no shell) in `folder`; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& argv, const std::string& folder);

// XORs every byte of the file with key[offset % length].
void ScrambleFile(const std::string& path, const std::string& key);

// A home folder with one data folder "data": OFileSystem points at it and
// the resource layer starts empty; both are reset afterwards.
class ResourceTest : public testsupport::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Home() const { return Temp.Path().string(); }
    // Writes files below `folder` (relative to home) from {name, bytes}.
    void WriteTree(const std::string& folder,
                   const std::vector<std::pair<std::string, std::string>>& files) const;
    // Loads a file through KResource::loadResource; "<none>" when it fails.
    static std::string Load(const char* path);
    // Opens a file through a KResource and reads all of it; "<none>" when
    // it does not open.
    static std::string OpenAndRead(const char* path);
};

}  // namespace archivetest
