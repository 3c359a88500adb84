#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "platform/os/Account.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace profiletest {

// The account name the profiles see.
inline std::string gAccount;

// A home whose data folder lists three story maps ("m1", "m2", "m3") and one
// extra map ("x1"), the settings, the default profile name "Player" and a
// temporary user folder; OProfile is made by the test.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        Home.Write("data/progress_data_story.xml",
                   R"(<progress><maps><map id="m1"/><map id="m2"/><map id="m3"/></maps></progress>)");
        Home.Write("data/progress_data_extra.xml", R"(<progress><maps><map id="x1"/></maps></progress>)");
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
        OSettings::New();
        OMessageResources::New()->MessageTexts["main_menu_player"] = "Player";
        gAccount = "alice";
        os::SetAccountNameSource([] { return gAccount; });
    }
    ~ProfileTest() override {
        OProfile::Delete();
        OMessageResources::Delete();
        OSettings::Delete();
        OXmlDataCache::Delete();
        os::SetAccountNameSource(nullptr);
        OFileSystem::Reset();
        OCore::Language = "en-us";
    }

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
        std::filesystem::create_directories(std::filesystem::path(User(relative)).parent_path());
        FILE* file = std::fopen(User(relative).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Whether a warning names the text.
    bool Warned(const std::string& text) const {
        for (const std::string& line : log.Warnings())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::ScopedUserFolder UserFolder;
    testsupport::TempDir Home;
    testsupport::LogCapture log;
};

}  // namespace profiletest
