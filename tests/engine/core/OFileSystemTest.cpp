/*
 * Tests for OFileSystem's path lookup and file helpers, run against a temporary home folder. The
 * fixture resets OFileSystem's static state before and after each test and makes the temporary
 * folder the home path, so the data folder list starts with home. Lookups then walk the registered
 * data folders, while other helpers derive user and application data folders from XDG_DATA_HOME
 * and HOME, register .pak archives through a replaceable adder, write files atomically, classify
 * files, set damaged ones aside under free .bad names, recognise root names and cache the current
 * path.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "platform/os/Folders.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ScopedEnv;

class OFileSystemTest : public testsupport::TempDirTest {
protected:
    // Reset first so folders, archive adders or a cached current path from another test cannot
    // leak into this one.
    OFileSystemTest() {
        OFileSystem::Reset();
        Home = Temp.Path().string();
        OFileSystem::SetHomePath(Home);
    }
    ~OFileSystemTest() override { OFileSystem::Reset(); }

    // The data folders in the order the settings register them.
    void AddGameFolders(unsigned patchNum) {
        const std::string suffix = "_en-us";
        for (const char* base : {"branding", "data", "data_ce"}) {
            OFileSystem::AddDataDirectory(base);
            OFileSystem::AddDataDirectory((base + suffix).c_str());
        }
        // Patch folders carry three-digit numbers: patch 2 adds "data_patch_002" and then
        // "data_en-us_patch_002".
        for (unsigned i = 1; i <= patchNum; ++i) {
            OFileSystem::AddDataDirectory(String_Format("data_patch_%03u", i).c_str());
            OFileSystem::AddDataDirectory(String_Format("data%s_patch_%03u", suffix.c_str(), i).c_str());
        }
    }

    std::string Home;
};

// DataDirectories keeps registration order with home at index 0, and MakeDataPath searches it from
// the end, so the latest-registered folder wins and home (the empty entry) answers last.
TEST_F(OFileSystemTest, DataFoldersAreSearchedMostSpecificFirst) {
    AddGameFolders(2);
    const std::vector<std::string> order = {
        "data_en-us_patch_002", "data_patch_002", "data_en-us_patch_001", "data_patch_001",
        "data_ce_en-us",        "data_ce",        "data_en-us",           "data",
        "branding_en-us",       "branding",       "",
    };
    ASSERT_EQ(OFileSystem::DataDirectories.size(), order.size());
    EXPECT_EQ(OFileSystem::DataDirectories[0], Home);
    EXPECT_EQ(OFileSystem::DataDirectories[1], Home + "/branding");
    // Each folder gets its own x.xml holding its name, so every folder in the list can answer.
    for (const std::string& folder : order) Temp.Write(folder.empty() ? "x.xml" : folder + "/x.xml", folder);
    // Take the winner away each time: the next folder in line answers.
    for (const std::string& folder : order) {
        std::string expected = folder.empty() ? Home + "/x.xml" : Home + "/" + folder + "/x.xml";
        const char* path = OFileSystem::MakeDataPath("x.xml");
        EXPECT_EQ(path, expected);
        // Deleting the file just found forces the next lookup one folder further down the order.
        fs::remove(path);
    }
}

TEST_F(OFileSystemTest, NameFoundNowhereComesBackAsTheCallersPointer) {
    AddGameFolders(0);
    Temp.Write("data/Images/Door.png", "");
    const char* name = "images/window.png";
    // EXPECT_EQ on two const char* compares the pointers, so the caller's own pointer must come
    // back unchanged.
    EXPECT_EQ(OFileSystem::MakeDataPath(name), name);
    // Loose files in another case or with '\\' are still found.
    EXPECT_EQ(std::string(OFileSystem::MakeDataPath("IMAGES\\door.png")), Home + "/data/Images/Door.png");
}

// With the list emptied by Reset, even the home folder is gone, and a lookup is an assertion
// failure.
TEST_F(OFileSystemTest, DataPathWithoutFoldersIsFatal) {
    OFileSystem::Reset();
    testsupport::LogCapture log;
    EXPECT_PANIC(OFileSystem::MakeDataPath("a.xml"), "DataDirectories.size\\(\\) > 0");
}

// The home lookup matches "game.settings" to "Game.Settings" regardless of case, returns the home
// path even for a missing file, and logs the missing file only when the second argument is true.
TEST_F(OFileSystemTest, HomePathWarnsOnlyWhenAsked) {
    testsupport::LogCapture log;
    Temp.Write("Game.Settings", "");
    EXPECT_EQ(std::string(OFileSystem::MakeHomePath("game.settings", true)), Home + "/Game.Settings");
    EXPECT_EQ(std::string(OFileSystem::MakeHomePath("cheats.xml", false)), Home + "/cheats.xml");
    EXPECT_FALSE(log.Contains("is missing"));
    EXPECT_EQ(std::string(OFileSystem::MakeHomePath("cheats.xml", true)), Home + "/cheats.xml");
    EXPECT_TRUE(log.Contains("File: cheats.xml is missing."));
}

TEST_F(OFileSystemTest, PakFilesBesideEveryDataFolderLastFirst) {
    // Static so that the capture-less lambda below can record into it.
    static std::vector<std::string> asked;
    asked.clear();
    OFileSystem::SetArchiveAdder([](const char* path) {
        asked.push_back(path);
        return fs::exists(path);
    });
    testsupport::LogCapture log;
    OFileSystem::AddPakFiles();  // only the home folder: nothing happens
    EXPECT_TRUE(asked.empty());

    OFileSystem::AddDataDirectory("branding");
    OFileSystem::AddDataDirectory("data");
    OFileSystem::AddDataDirectory("data_en-us");
    Temp.Write("data.pak", "");
    Temp.Write("branding.pak", "");
    OFileSystem::AddPakFiles();
    // One .pak name is asked for beside each registered folder, last registered first, never for
    // home; only archives the adder accepted are logged.
    EXPECT_EQ(asked, (std::vector<std::string>{Home + "/data_en-us.pak", Home + "/data.pak",
                                               Home + "/branding.pak"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Add .pak file: " + Home + "/data.pak",
                                                     "Add .pak file: " + Home + "/branding.pak"}));
}

// The user folder is built below XDG_DATA_HOME from a fixed relative path and is created on the
// first call.
TEST_F(OFileSystemTest, UserFolderIsMadeBelowTheApplicationDataFolder) {
    ScopedEnv dataHome("XDG_DATA_HOME", (Home + "/share").c_str());
    const char* log = OFileSystem::MakeUserPath("game.log");
    const std::string folder = Home + "/share/Corvandel/Emberhollow 2 - Wistmere CE/QHO/en/";
    EXPECT_EQ(std::string(log), folder + "game.log");
    EXPECT_TRUE(fs::is_directory(folder));
    // One result string, overwritten by the next call; the folder is fixed.
    ScopedEnv moved("XDG_DATA_HOME", (Home + "/elsewhere").c_str());
    // The result is a single shared buffer, so the same pointer returns; the folder chosen on the
    // first call stays even after XDG_DATA_HOME changes.
    EXPECT_EQ(OFileSystem::MakeUserPath("profile.xml"), log);
    EXPECT_EQ(std::string(log), folder + "profile.xml");
}

// A plain file sits where the first folder of the user path should be, so creating the folder
// fails.
TEST_F(OFileSystemTest, UserFolderThatCannotBeMadeIsNotFatal) {
    Temp.Write("share/Corvandel", "a file where the folder should go");
    ScopedEnv dataHome("XDG_DATA_HOME", (Home + "/share").c_str());
    std::string path;
    EXPECT_NO_THROW(path = OFileSystem::MakeUserPath("game.log"));
    // Nothing can be written there; the caller's open simply fails.
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
}

// A trailing slash in XDG_DATA_HOME is dropped, a relative value is ignored in favour of
// HOME/.local/share, and with neither set the executable's folder with a trailing slash is used.
TEST_F(OFileSystemTest, ApplicationDataFolderAndItsFallbacks) {
    {
        ScopedEnv dataHome("XDG_DATA_HOME", (Home + "/xdg/").c_str());
        EXPECT_EQ(std::string(OFileSystem::GetAppDataPath()), Home + "/xdg");
        EXPECT_TRUE(fs::is_directory(Home + "/xdg"));
    }
    {
        ScopedEnv dataHome("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", Home.c_str());
        EXPECT_EQ(std::string(OFileSystem::GetAppDataPath()), Home + "/.local/share");
    }
    {
        ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(std::string(OFileSystem::GetAppDataPath()), os::GetExecutableFolder() + "/");
    }
}

TEST_F(OFileSystemTest, FolderOperationsAndTheirErrors) {
    const std::string tree = Home + "/a/b/c";
    OFileSystem::CreateDirectories(tree.c_str());
    EXPECT_TRUE(OFileSystem::FileExists(tree.c_str()));
    Temp.Write("a/b/c/f.txt", "x");
    OFileSystem::RemoveFile((tree + "/f.txt").c_str());
    EXPECT_FALSE(OFileSystem::FileExists((tree + "/f.txt").c_str()));
    Temp.Write("a/b/c/g.txt", "x");
    OFileSystem::RemoveAll((Home + "/a").c_str());
    EXPECT_FALSE(OFileSystem::FileExists((Home + "/a").c_str()));

    Temp.Write("file", "x");
    // A file in the middle of the path makes CreateDirectories throw filesystem_error instead of
    // returning.
    EXPECT_THROW(OFileSystem::CreateDirectories((Home + "/file/sub").c_str()), fs::filesystem_error);
}

TEST_F(OFileSystemTest, AtomicWritesReplaceTheFileOrLeaveItAlone) {
    const std::string path = Home + "/player.xml";
    EXPECT_TRUE(OFileSystem::WriteFileAtomically(path.c_str(), "old"));
    // Embedded NUL and CR LF bytes must survive, so the write is binary and length-based.
    EXPECT_TRUE(OFileSystem::WriteFileAtomically(path.c_str(), std::string("new\0\r\n", 6)));
    EXPECT_EQ(testsupport::ReadFile(path), std::string("new\0\r\n", 6));
    // A name whose temporary name is too long for the system: nothing is
    // written.
    const std::string tooLong = Home + "/" + std::string(253, 'p');
    EXPECT_FALSE(OFileSystem::WriteFileAtomically(tooLong.c_str(), "lost"));
    EXPECT_FALSE(fs::exists(tooLong));
    // A missing parent folder is not created; the write just fails.
    EXPECT_FALSE(OFileSystem::WriteFileAtomically((Home + "/missing/x.xml").c_str(), "x"));
    EXPECT_FALSE(fs::exists(Home + "/missing"));
}

// A player file is read only when it is a regular file within its cap.
TEST_F(OFileSystemTest, FilesAreToldFromWhatCannotBeReadAsOne) {
    Temp.Write("small", "12345");
    fs::create_directories(Home + "/folder");
    ASSERT_EQ(mkfifo((Home + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Home + "/zero");
    fs::create_symlink(Home + "/small", Home + "/link");
    fs::create_symlink(Home + "/nowhere", Home + "/dangling");
    // Links are followed: one to a small file is usable, one to /dev/zero is not regular and a
    // dangling one counts as missing, as does a path below a file.
    const std::pair<const char*, OFileSystem::eFileState> cases[] = {
        {"small", OFileSystem::FILE_USABLE},        {"link", OFileSystem::FILE_USABLE},
        {"folder", OFileSystem::FILE_NOT_REGULAR},  {"pipe", OFileSystem::FILE_NOT_REGULAR},
        {"zero", OFileSystem::FILE_NOT_REGULAR},    {"missing", OFileSystem::FILE_MISSING},
        {"dangling", OFileSystem::FILE_MISSING},    {"small/below", OFileSystem::FILE_MISSING},
    };
    for (const auto& [name, state] : cases)
        EXPECT_EQ(OFileSystem::CheckFile((Home + "/" + name).c_str(), 5), state) << name;
    // The cap is inclusive: five bytes pass a cap of 5 and fail a cap of 4.
    EXPECT_EQ(OFileSystem::CheckFile((Home + "/small").c_str(), 4), OFileSystem::FILE_TOO_LARGE);
}

// Names are tried as .bad, .bad.1, .bad.2 and so on; any existing entry, even a dangling link,
// counts as taken.
TEST_F(OFileSystemTest, SetAsideTakesTheFirstFreeBadName) {
    testsupport::LogCapture log;
    const std::string path = Home + "/options.xml";
    Temp.Write("options.xml", "first");
    EXPECT_EQ(OFileSystem::SetAside(path.c_str()), path + ".bad");
    Temp.Write("options.xml", "second");
    fs::create_symlink(Home + "/nowhere", path + ".bad.1");  // taken, though it leads nowhere
    EXPECT_EQ(OFileSystem::KeepAside(path.c_str(), "Damaged"), path + ".bad.2");
    EXPECT_EQ(testsupport::ReadFile(path + ".bad"), "first");
    EXPECT_EQ(testsupport::ReadFile(path + ".bad.2"), "second");
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("Damaged: " + path + ", kept as: " + path + ".bad.2"), std::string::npos);
    // Nothing there: nothing moved, nothing said.
    EXPECT_EQ(OFileSystem::KeepAside(path.c_str(), "Damaged"), "");
    EXPECT_EQ(log.Warnings().size(), 1u);
    // A folder in a file's place is moved aside just like a file.
    fs::create_directories(path);
    EXPECT_EQ(OFileSystem::SetAside(path.c_str()), path + ".bad.3");
    EXPECT_TRUE(fs::is_directory(path + ".bad.3"));
}

TEST(OFileSystem, RootNames) {
    // Drive letters, double separators of either kind and a leading slash count as roots; a single
    // backslash, a bare pair of backslashes, a colon with no letter, a digit before a colon and
    // the empty string do not.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\game\\data", true}, {"d:/x", true},      {"\\\\server\\share", true},
        {"//server/share", true}, {"/home/u/a", true}, {"data/a.xml", false},
        {"\\data\\a.xml", false}, {"\\\\", false},     {"///x", true},
        {":x", false},
        {"1:x", false},           {"", false},
    };
    for (auto [path, root] : cases) EXPECT_EQ(OFileSystem::HasRootName(path), root) << path;
}

// The first call stores the working directory; moving elsewhere afterwards does not change what is
// returned until Reset.
TEST(OFileSystem, CurrentPathIsAskedOnce) {
    OFileSystem::Reset();
    testsupport::TempDir dir;
    const fs::path before = fs::current_path();
    const std::string first = OFileSystem::GetCurrentPath();
    fs::current_path(dir.Path());
    EXPECT_EQ(OFileSystem::GetCurrentPath(), first);
    fs::current_path(before);
    EXPECT_EQ(first, before.string());
    // Reset again so the cached path does not reach later tests.
    OFileSystem::Reset();
}

}  // namespace
