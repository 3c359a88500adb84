#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    std::string operator/(const std::string& relative) const { return (Root / relative).string(); }

    // Writes a file (creating its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path Root;
};

// A test fixture owning one temporary folder.
class TempDirTest : public ::testing::Test {
protected:
    TempDir Temp;
};

std::string ReadFile(const std::string& path);
// Writes a file, creating its folders.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
