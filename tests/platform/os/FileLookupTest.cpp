/*
 * Checks os::FindPath and os::PathExists on a temp folder. A path is found as given, or else by
 * matching each component regardless of case and separator style. FindPath returns the spelling on
 * disk, or an empty string when nothing matches.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/FileLookup.h"
#include "tests/support/TempDir.h"

namespace {

using FileLookup = testsupport::TempDirTest;

TEST_F(FileLookup, ExactPathFirstThenCaseAndSeparatorsIgnored) {
    const std::string root = Temp.Path().string();
    Temp.Write("Data/Images/Door.png", "door");
    Temp.Write("Data/sounds/a.ogg", "a");
    // Each pair is an asked path and the found one. Doubled separators collapse and "." stays. The
    // component before ".." is still matched, so Sounds becomes sounds. A trailing slash is kept,
    // and a path through a file finds nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"/Data/Images/Door.png", "/Data/Images/Door.png"},
        {"/data/images/door.PNG", "/Data/Images/Door.png"},
        {"/DATA\\IMAGES\\DOOR.PNG", "/Data/Images/Door.png"},
        {"/data//images/./door.png", "/Data/Images/./Door.png"},
        {"/data/Sounds/../images/door.png", "/Data/sounds/../Images/Door.png"},
        {"/data/images", "/Data/Images"},
        {"/data/images/", "/Data/Images/"},
        {"/data/images/door.png/x", ""},
        {"/data/images/window.png", ""},
        {"/nothing/door.png", ""},
    };
    for (const auto& [asked, found] : cases) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(os::FindPath(root + asked), found.empty() ? "" : root + found);
        EXPECT_EQ(os::PathExists(root + asked), !found.empty());
    }
    EXPECT_EQ(os::FindPath(""), "");
}

// The expected pick without an exact match, FILE.txt, is the first of the three by byte value,
// since 'I' comes before 'i'.
TEST_F(FileLookup, ExactNameWinsOverOtherCases) {
    const std::string root = Temp.Path().string();
    Temp.Write("b/File.txt", "1");
    Temp.Write("b/file.txt", "2");
    Temp.Write("b/FILE.txt", "3");
    EXPECT_EQ(os::FindPath(root + "/b/file.txt"), root + "/b/file.txt");
    EXPECT_EQ(os::FindPath(root + "/b/FILE.txt"), root + "/b/FILE.txt");
    // No exact match: the same choice every time, whatever the folder order.
    EXPECT_EQ(os::FindPath(root + "/b/fILE.TXT"), root + "/b/FILE.txt");
}

}  // namespace
