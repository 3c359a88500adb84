/*
 * Checks the display part of the system report: while a DisplayQuery makes the display query
 * answer a fixed high-dpi desktop, the six logged lines from the device count onward must match
 * exactly, including the desktop scaled to 96 dpi. DisplayQuery installs the answer when it is
 * built and removes it when it is destroyed, so it must exist before LogSystemInformation runs.
 */
#include "startup/SystemReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/SystemInfo.h"
#include "tests/support/LogCapture.h"

namespace {

// The display query answers through `source` for the object's lifetime.
struct DisplayQuery {
    explicit DisplayQuery(os::DisplayInfoSource source) { os::SetDisplayInfoSource(source); }
    ~DisplayQuery() { os::SetDisplayInfoSource(nullptr); }
};

// A 2560 x 1440 desktop at one and a half times 96 dpi.
os::DisplayInfo HighDpiDisplay() {
    os::DisplayInfo info;
    info.devices.push_back({true, 2560, 1440, 32, 60});
    info.desktopWidth = 2560;
    info.desktopHeight = 1440;
    // 144 dpi is 1.5 times 96, so the scaled desktop is 2560 / 1.5 = 1706.67, rounded to 1707, by
    // 1440 / 1.5 = 960.
    info.dpiX = info.dpiY = 144;
    return info;
}

TEST(SystemReport, TheScaledDesktopIsTheDesktopAt96DpiRoundedToTheNearestPixel) {
    testsupport::LogCapture log;
    DisplayQuery query(HighDpiDisplay);
    LogSystemInformation();
    const std::vector<std::string> lines = log.Lines();
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("Number of Display Devices: ", 0) != 0) ++at;
    // Six lines from that one must exist, or the slice below would reach past the end.
    ASSERT_LE(at + 6, lines.size());
    const std::vector<std::string> expected = {"Number of Display Devices: 1",
                                               "Primary Device: 2560 x 1440 , 32 bit / 60 Hz",
                                               "Primary Desktop: 2560 x 1440",
                                               "Scaled Primary Desktop: 1707 x 960",
                                               "DPI: x: 144, y: 144",
                                               ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.begin() + at + 6), expected);
}

}  // namespace
