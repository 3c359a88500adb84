/*
 * Checks os::SingleInstance, which holds a named lock file in $XDG_RUNTIME_DIR so that a second
 * holder of the same name learns one is already running. It also checks os::BuildInstanceName,
 * which gives that name. The fixture points the folder at a fresh temp folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace {

// Points $XDG_RUNTIME_DIR at a fresh folder for the test's lifetime.
class SingleInstanceTest : public testsupport::TempDirTest {
protected:
    // The old value is saved so TearDown can restore it, or unset the variable if there was none.
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        HadOld = old != nullptr;
        if (HadOld) Old = old;
        setenv("XDG_RUNTIME_DIR", Temp.Path().c_str(), 1);
    }
    void TearDown() override {
        if (HadOld)
            setenv("XDG_RUNTIME_DIR", Old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    bool HadOld = false;
    std::string Old;
};

// Holders in one process still exclude each other. A different name is a separate lock, and
// destroying the first holder frees the name for a third.
TEST_F(SingleInstanceTest, SecondHolderFindsTheLockUntilTheFirstEnds) {
    auto first = std::make_unique<os::SingleInstance>("Dec 14 202605:25:41");
    EXPECT_FALSE(first->AlreadyRunning());
    EXPECT_TRUE(std::filesystem::exists(Temp.Path() / "Dec 14 202605:25:41"));
    {
        os::SingleInstance second("Dec 14 202605:25:41");
        EXPECT_TRUE(second.AlreadyRunning());
        // Another build has another name and runs beside it.
        os::SingleInstance otherBuild("Dec 14 202605:25:42");
        EXPECT_FALSE(otherBuild.AlreadyRunning());
    }
    first.reset();
    os::SingleInstance third("Dec 14 202605:25:41");
    EXPECT_FALSE(third.AlreadyRunning());
}

TEST_F(SingleInstanceTest, PlantedLinkIsNotFollowed) {
    std::string target = Temp.Write("target", "keep");
    std::filesystem::create_symlink(target, Temp.Path() / "lockname");
    os::SingleInstance lock("lockname");
    // The lock cannot be taken through the link: the copy runs unguarded
    // rather than touching the link's target.
    EXPECT_FALSE(lock.AlreadyRunning());
    // A fresh descriptor on the target gets an exclusive non-blocking flock only if nothing else
    // holds one, which shows the lock never went through the link.
    int file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(file, -1);
    EXPECT_EQ(::flock(file, LOCK_EX | LOCK_NB), 0) << "the link's target was locked";
    ::close(file);
    EXPECT_EQ(testsupport::ReadFile(target), "keep");
}

// The pattern is the standard __DATE__ layout (month abbreviation, space-padded day, four-digit
// year) followed directly by the __TIME__ layout hh:mm:ss.
TEST(SingleInstanceName, IsTheBuildDateFollowedByTheBuildTime) {
    EXPECT_THAT(os::BuildInstanceName(),
                ::testing::MatchesRegex("[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4}[0-9]{2}:[0-9]{2}:[0-9]{2}"));
}

}  // namespace
