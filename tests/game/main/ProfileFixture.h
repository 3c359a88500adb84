#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/OFileSystem.h"
#include "game/main/OProfile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProfileData.h"
#include "tests/support/TempDir.h"

namespace profiletest {

// The profiles' data (see testsupport::ProfileData) and a log.
class ProfileTest : public ::testing::Test {
protected:
    // A fresh OProfile made as at start-up.
    static OProfile* Start() {
        OProfile::Delete();
        OProfile* profile = OProfile::New();
        profile->Create();
        return profile;
    }
    static std::string User(const std::string& relative) { return OFileSystem::MakeUserPath(relative.c_str()); }
    // Empties the user folder (which stays).
    static void ClearUser() {
        for (const auto& entry : std::filesystem::directory_iterator(User(""))) std::filesystem::remove_all(entry);
    }
    static bool UserExists(const std::string& relative) { return std::filesystem::exists(User(relative)); }
    static std::string ReadUser(const std::string& relative) { return testsupport::ReadFile(User(relative)); }
    static void WriteUser(const std::string& relative, const std::string& bytes) {
        testsupport::WriteFile(User(relative), bytes);
    }
    // Whether a warning names the text.
    bool Warned(const std::string& text) const {
        for (const std::string& line : log.Warnings())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::LogCapture log;
    testsupport::ProfileData data;
};

}  // namespace profiletest
