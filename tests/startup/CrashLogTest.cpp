#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/CrashLog.h"
#include "tests/support/LogCapture.h"

namespace {

struct BlockCase {
    const char* name;
    uint32_t code;
    uintptr_t address;
    std::vector<std::string> expected;
};

TEST(CrashLog, BlockNamesTheExceptionAndTheWholeAddress) {
    const BlockCase cases[] = {
        {"breakpoint, 32-bit address", os::kExceptionBreakpoint, 0x1234,
         {"###########################", "### Unhandled Exception ###", "BREAKPOINT",
          "A breakpoint was encountered.", "Address of Exception: (00001234)",
          "###########################"}},
        {"stack overflow, 64-bit address", os::kExceptionStackOverflow, 0x7FFF1234ABCD,
         {"###########################", "### Unhandled Exception ###", "STACK_OVERFLOW",
          "The thread used up its stack.", "Address of Exception: (7FFF1234ABCD)",
          "###########################"}},
        {"code outside the table", 0xE06D7363, 0xFFFFFFFFFFFFFFF0,
         {"###########################", "### Unhandled Exception ###", "Unknown exception.",
          "Address of Exception: (FFFFFFFFFFFFFFF0)", "###########################"}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture capture;
        os::ExceptionInformation information;
        information.code = c.code;
        information.address = c.address;
        EXPECT_EQ(LogUnhandledException(information), kExceptionContinueSearch);
        EXPECT_EQ(capture.Lines(), c.expected);
    }
}

TEST(CrashLog, TimeStampsLikeTheLog) {
    testsupport::LogCapture capture(true);
    PrepareCrashLog();
    LogUnhandledException(os::ExceptionInformation{os::kExceptionIntOverflow, 0});
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line.size() > 13 && line.compare(0, 2, "@ ") == 0 &&
                    line.compare(10, 3, " - ") == 0)
            << line;
    EXPECT_EQ(lines[2].substr(13), "INT_OVERFLOW");
}

}  // namespace
