/*
 * Creates and removes per-test folders, and reads or writes whole files as raw bytes.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique name and creates the folder, so pattern
    // then holds its path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Root = pattern;
}

TempDir::~TempDir() {
    // Removal errors are ignored, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    const std::string path = (Root / relative).string();
    WriteFile(path, bytes);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
