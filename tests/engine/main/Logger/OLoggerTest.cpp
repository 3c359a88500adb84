/*
 * Tests the game logger through a capture of its file text. The tests cover the line layout with
 * and without a time prefix and a pending context, level filtering, the warning format, the golden
 * open and close boxes, truncation of long messages and lines, and the memory report against
 * /proc/self/statm. They also check the assert and log macros when no logger exists, and panics
 * that end the process. Death tests run FailAnAssertion in a child process, where an exit hook
 * inspects the message boxes and the log before the process ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/main/Logger/OLogger.h"
#include "platform/os/Process.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using testsupport::LogCapture;

namespace {

// A fixed clock reading, so the "@ 14:05:09 - " prefix in the expected lines is predictable.
os::LocalTime AfternoonTime() { return {14, 5, 9}; }

// Writes one line through a fresh logger with the time prefix on and returns
// the file's text after the opening box.
struct LineCase {
    const char* name;
    uint32_t level;
    bool context;
    const char* expected;
};

TEST(OLogger, LineFormats) {
    const LineCase cases[] = {
        {"plain level 0", 0, false, "@ 14:05:09 - hello 7\r\n"},
        {"context level 0", 0, true, "@ 14:05:09 - Foo::Bar() - hello 7 : src/foo.cpp(42)\r\n"},
        {"plain level 1", 1, false, "@ 14:05:09 - <1> hello 7\r\n"},
        {"context level 1", 1, true, "@ 14:05:09 - <1> Foo::Bar() - hello 7 : src/foo.cpp(42)\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture(true);
        os::SetLocalTimeSource(AfternoonTime);
        // The filter level equals the message level so every case passes. Level 0 adds no tag,
        // while level 1 shows as "<1> ".
        OLogger::G()->SetLevel(c.level);
        // Snapshot of the text before the line, so only the newly written line is compared.
        std::string before = capture.Text();
        // The context goes around the message: "Foo::Bar() - " before it and " : src/foo.cpp(42)"
        // after it.
        if (c.context) gLogger->SetContext("src/foo.cpp", 42, "Foo::Bar");
        gLogger->Log(c.level, "hello %d", 7);
        EXPECT_EQ(capture.Text().substr(before.size()), c.expected);
    }
}

// The memory block's figures are the process's own: the working set as
// /proc/self/statm counts the resident pages, never above its peak.
TEST(OLogger, MemoryInfoReportsTheProcesssResidentSize) {
    LogCapture capture;
    const std::string before = capture.Text();
    gLogger->LogMemoryInfo();
    const std::string block = capture.Text().substr(before.size());
    // Finds "\t<name>: " and parses the number after it; name.size() + 3 skips the tab, colon and
    // space. A missing figure gives -1.
    const auto figure = [&](const std::string& name) {
        const size_t at = block.find("\t" + name + ": ");
        return at == std::string::npos ? -1LL : std::atoll(block.c_str() + at + name.size() + 3);
    };
    long long size = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    ASSERT_EQ(std::fscanf(statm, "%lld %lld", &size, &resident), 2);
    std::fclose(statm);
    // Pages times page size, shifted right by 20, gives whole megabytes; for example 5000 pages of
    // 4096 bytes is 20480000 bytes, which is 19.
    const long long residentMb = resident * sysconf(_SC_PAGESIZE) >> 20;
    // Allows 2 MB of difference, because the two readings are taken at different moments.
    EXPECT_NEAR(figure("WorkingSetSize"), residentMb, 2) << block;
    EXPECT_GE(figure("PeakWorkingSetSize"), figure("WorkingSetSize"));
    EXPECT_GE(figure("PeakPagefileUsage"), figure("PagefileUsage"));
    EXPECT_GT(figure("PagefileUsage"), 0);
}

TEST(OLogger, HigherLevelsAreDroppedAndKeepThePendingContext) {
    LogCapture capture;
    std::string before = capture.Text();
    gLogger->SetContext("a.cpp", 3, "A::B");
    gLogger->Log(2, "dropped");
    gLogger->Log(3, "dropped too");
    // Neither line reaches the file at this capture's level.
    EXPECT_EQ(capture.Text(), before);
    // The context is still pending for the next line that passes.
    gLogger->Log(0, "kept");
    // No time prefix here, because this capture is made without the time flag.
    EXPECT_EQ(capture.Text().substr(before.size()), "A::B() - kept : a.cpp(3)\r\n");
}

TEST(OLogger, WarningsHaveNoTimeAndUseTheContextOnce) {
    LogCapture capture(true);
    std::string before = capture.Text();
    gLogger->SetContext("w.cpp", 9, "W::F");
    gLogger->Warning("first %s", "one");
    gLogger->Warning("second");
    // The context is used up by the first warning; the second line has none, even though
    // SetContext was not called again.
    EXPECT_EQ(capture.Text().substr(before.size()),
              "# WARNING # W::F() - first one : w.cpp(9)\r\n# WARNING # second\r\n");
}

TEST(OLogger, BoxesMatchTheGoldenBytes) {
    testsupport::TempDir dir;
    std::string path = dir / "game.log";
    OLogger* logger = OLogger::New();
    // With the time off, the boxes are stable enough to compare byte for byte.
    logger->SetShowTime(false);
    logger->Open(path.c_str());
    OLogger::Delete();
    std::string golden =
        testsupport::ReadFile(std::string(TEST_SOURCE_DIR) + "/engine/main/Logger/log_boxes.golden");
    size_t at = golden.find("LOGFILE");
    ASSERT_NE(at, std::string::npos);
    // The golden file holds the 7-letter placeholder LOGFILE where the real log path appears.
    golden.replace(at, 7, path);
    EXPECT_EQ(testsupport::ReadFile(path), golden);
}

TEST(OLogger, MessagesAreCutAt511Bytes) {
    LogCapture capture;
    std::string before = capture.Text();
    gLogger->Log(0, "%s", std::string(511, 'a').c_str());
    gLogger->Log(0, "%s", std::string(512, 'b').c_str());
    // The 511 'a' characters fit whole, while the 512 'b' characters lose their last byte.
    EXPECT_EQ(capture.Text().substr(before.size()),
              std::string(511, 'a') + "\r\n" + std::string(511, 'b') + "\r\n");
}

TEST(OLogger, OverlongLinesKeepTheirLineEnd) {
    LogCapture capture;
    std::string before = capture.Text();
    std::string message(500, 'm');
    std::string file(600, 'f');
    gLogger->SetContext(file.c_str(), 1, "F");
    gLogger->Log(0, "%s", message.c_str());
    std::string line = capture.Text().substr(before.size());
    // 500 message bytes plus a 600-byte file name exceed the limit, so the whole line is capped at
    // 1023 bytes and still ends in "\r\n".
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

// Not even the arguments are evaluated, and a failed assertion neither shows
// a box nor ends the process.
TEST(OLogger, WithoutALoggerNothingHappens) {
    ASSERT_EQ(gLogger, nullptr);
    testsupport::RecordingMessageBoxes boxes;
    // Turns a process exit into an exception, so EXPECT_NO_THROW would catch an O_PANIC or an
    // O_ASSERT that tried to end the process.
    testsupport::ScopedExitThrows exits;
    int evaluated = 0;
    EXPECT_NO_THROW({
        O_ASSERT(++evaluated == 0);
        O_ASSERT_SOFT(++evaluated == 0);
        O_WARNING("nobody hears this %d", ++evaluated);
        O_LOG(0, "nor this %d", ++evaluated);
        O_PANIC("nor a panic %d", ++evaluated);
    });
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(testsupport::RecordingMessageBoxes::Boxes().empty());
}

TEST(OLogger, SoftAssertionWarnsAndGoesOn) {
    LogCapture capture;
    // Records the line that holds O_ASSERT_SOFT, since the warning quotes it twice.
    int line = __LINE__ + 1;
    O_ASSERT_SOFT(1 + 1 == 3);
    // The file is named from the source root, not from wherever the tree was built.
    const std::string file = "tests/engine/main/Logger/OLoggerTest.cpp";
    std::string expected = "# WARNING # OLogger_SoftAssertionWarnsAndGoesOn_Test::TestBody() - "
                           "Assertion -> 1 + 1 == 3 <- failed in file " + file + " at line " +
                           std::to_string(line) + " : " + file + "(" + std::to_string(line) + ")";
    EXPECT_EQ(capture.Lines().at(0), expected);
}

void FailAnAssertion() {
    LogCapture capture;
    testsupport::RecordingMessageBoxes boxes;
    std::string path = capture.FilePath();
    // Child process only: checks happen after the panic through the exit hook.
    struct Check {
        // Runs at the panic's exit. It checks for exit code 1, a single "Error" box whose text
        // starts with the failed assertion, a final "# PANIC # " line ending the file with "\r\n",
        // and no "End Log" box. It then exits with 1 only if every check held, and with 3
        // otherwise.
        static void AtExit(int code) {
            const auto& recorded = testsupport::RecordingMessageBoxes::Boxes();
            bool ok = code == 1 && recorded.size() == 1 && recorded[0].caption == "Error" &&
                      recorded[0].text.find("FailAnAssertion() - Assertion -> 2 < 1 <- failed") == 0;
            std::string text = testsupport::ReadFile(LogPath());
            size_t last = text.rfind("# PANIC # ");
            ok = ok && last != std::string::npos && text.find("End Log") == std::string::npos &&
                 text.find("\r\n", last) == text.size() - 2;
            std::_Exit(ok ? 1 : 3);
        }
        // A static holder, because AtExit is a plain function with no captures and must reach the
        // path some other way.
        static std::string& LogPath() {
            static std::string path;
            return path;
        }
    };
    // Must be set before the hook is installed and the assertion fires.
    Check::LogPath() = path;
    os::SetExitHook(Check::AtExit);
    O_ASSERT(2 < 1);
}

TEST(OLoggerDeathTest, PanicEndsWithCodeOneAndNoEndBox) {
    // Passes only when the hook's own checks succeed, since a failure exits with 3.
    EXPECT_EXIT(FailAnAssertion(), ::testing::ExitedWithCode(1), "");
}

TEST(OLoggerDeathTest, PanicWithoutHookShowsTheErrorBoxOnStderr) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            gLogger->Panic("boom %d", 5);
        },
        "\\[Error\\] boom 5");
}

TEST(OLogger, SecondDeleteWritesNoSecondEndBox) {
    testsupport::TempDir dir;
    const std::string path = dir / "game.log";
    OLogger::New()->Open(path.c_str());
    OLogger::Delete();
    const std::string closed = testsupport::ReadFile(path);
    ASSERT_NE(closed.find("End Log"), std::string::npos);
    // A second Delete finds no logger and leaves the closed file byte for byte as it was.
    OLogger::Delete();
    EXPECT_FALSE(OLogger::Exists());
    EXPECT_EQ(testsupport::ReadFile(path), closed);
}

TEST(OLogger, UnwritableFileLeavesTheLoggerSilent) {
    OLogger* logger = OLogger::New();
    logger->Open("/nonexistent-folder/game.log");
    // Open failed, so the descriptor stays at -1 and the Log call below writes nothing.
    EXPECT_EQ(logger->GetFileDescriptor(), -1);
    logger->Log(0, "skipped");
    OLogger::Delete();
}

}  // namespace
