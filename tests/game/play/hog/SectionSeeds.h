#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/PlaySections.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A save section's bytes, as the section fuzz target reads them (the
// section's number first), equal the seed file of that name; with
// UPDATE_PLAY_SAVE_SEEDS set they are written there first.
inline void ExpectSectionSeed(const std::string& section, const std::string& seed, const std::string& bytes) {
    size_t number = 0;
    while (number < kFuzzedPlaySectionCount && kFuzzedPlaySections[number] != section) ++number;
    ASSERT_LT(number, kFuzzedPlaySectionCount) << section;
    const std::string path = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/play_sections/" + seed + ".save";
    const std::string expected = std::string(1, static_cast<char>(number)) + bytes;
    if (std::getenv("UPDATE_PLAY_SAVE_SEEDS")) WriteFile(path, expected);
    EXPECT_EQ(expected, ReadFile(path));
}

// A save stream's lines, and back.
inline std::vector<std::string> SaveLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

inline std::string SaveText(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

}  // namespace testsupport
