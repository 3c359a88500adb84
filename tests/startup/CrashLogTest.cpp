#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/main/Logger/OLogger.h"
#include "platform/os/Process.h"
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

TEST(CrashLog, TimeStampsComeFromTheLogsClock) {
    testsupport::LogCapture capture(true);  // the log's clock reads 12:34:56
    PrepareCrashLog();
    LogUnhandledException(os::ExceptionInformation{os::kExceptionIntOverflow, 0});
    gLogger->Log(0, "after");
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 7u);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 13), "@ 12:34:56 - ") << line;
    EXPECT_EQ(lines[2].substr(13), "INT_OVERFLOW");
}

// Seconds since midnight of a time of day.
long SecondOfDay(const os::LocalTime& time) { return long(time.hour) * 3600 + time.minute * 60 + time.second; }

// A zone five and a half hours east of UTC, so that a stamp in UTC shows;
// the zone and the crash log's offset are put back after.
class ScopedEastZone {
public:
    ScopedEastZone() {
        if (const char* saved = std::getenv("TZ")) Saved = saved;
        setenv("TZ", "<+0530>-5:30", 1);
        tzset();
    }
    ~ScopedEastZone() {
        if (Saved)
            setenv("TZ", Saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        PrepareCrashLog();
    }

private:
    std::optional<std::string> Saved;
};

// The line's stamp, "@ hh:mm:ss - ", lies between two seconds of the day.
void ExpectStampBetween(const std::string& line, long before, long after) {
    ASSERT_TRUE(line.size() > 13 && line.compare(0, 2, "@ ") == 0 && line.compare(10, 3, " - ") == 0) << line;
    const long stamped = std::stol(line.substr(2, 2)) * 3600 + std::stol(line.substr(5, 2)) * 60 +
                         std::stol(line.substr(8, 2));
    // The readings may straddle midnight.
    const bool within = before <= after ? before <= stamped && stamped <= after
                                        : stamped >= before || stamped <= after;
    EXPECT_TRUE(within) << line << " between " << before << " and " << after;
}

// On the system clock the stamp is the local time of day, not UTC's: it lies
// between two local readings taken around the crash.
TEST(CrashLog, SystemClockStampIsTheLocalTime) {
    ScopedEastZone zone;
    testsupport::LogCapture capture(true);
    os::SetLocalTimeSource(nullptr);
    PrepareCrashLog();
    const long before = SecondOfDay(os::GetLocalTime());
    LogUnhandledException(os::ExceptionInformation{os::kExceptionIntOverflow, 0});
    const long after = SecondOfDay(os::GetLocalTime());
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_FALSE(lines.empty());
    ExpectStampBetween(lines[0], before, after);
}

// The system's clock held at one second while the object lives.
class FixedSystemSecond {
public:
    explicit FixedSystemSecond(std::time_t second) {
        Second() = second;
        os::SetSystemSecondsSource(&Read);
    }
    ~FixedSystemSecond() { os::SetSystemSecondsSource(nullptr); }

private:
    static std::time_t& Second() {
        static std::time_t second = 0;
        return second;
    }
    static std::time_t Read() { return Second(); }
};

// Seconds far from now, so that a stamp from any clock but the log's shows;
// in the zone the second one falls on the next day.
TEST(CrashLog, StampIsTheLocalTimeOfTheLogsSecond) {
    const std::pair<std::time_t, const char*> cases[] = {
        {1000000000, "@ 07:16:40 - "},  // 2001-09-09 01:46:40 UTC
        {1234567890, "@ 05:01:30 - "},  // 2009-02-13 23:31:30 UTC
    };
    ScopedEastZone zone;
    for (const auto& [second, stamp] : cases) {
        SCOPED_TRACE(stamp);
        FixedSystemSecond clock(second);
        testsupport::LogCapture capture(true);
        os::SetLocalTimeSource(nullptr);
        PrepareCrashLog();
        gLogger->Log(0, "before");
        LogUnhandledException(os::ExceptionInformation{os::kExceptionIntOverflow, 0});
        const std::vector<std::string> lines = capture.Lines();
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], std::string(stamp) + "before");
        for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 13), stamp) << line;
    }
}

// Let go, a fixed second gives the system's clock back: the log's stamps
// follow the real time again, read here without the os layer.
TEST(CrashLog, TheRealClockComesBackOnceTheSystemsSecondsAreLetGo) {
    ScopedEastZone zone;
    { FixedSystemSecond clock(1000000000); }
    testsupport::LogCapture capture(true);
    os::SetLocalTimeSource(nullptr);
    PrepareCrashLog();
    const auto secondOfDay = [](std::time_t at) {
        std::tm parts{};
        localtime_r(&at, &parts);
        return long(parts.tm_hour) * 3600 + parts.tm_min * 60 + parts.tm_sec;
    };
    const std::time_t before = std::time(nullptr);
    const std::time_t read = os::SystemSeconds();
    gLogger->Log(0, "now");
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(before <= read && read <= after) << read << " between " << before << " and " << after;
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectStampBetween(lines[0], secondOfDay(before), secondOfDay(after));
}

}  // namespace
