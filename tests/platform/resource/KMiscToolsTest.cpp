/*
 * Checks the process-wide services of KMiscTools: message boxes routed to a replaceable sink, the
 * millisecond clock on a fake time source, the set-up done before main, and the release order when
 * a KMiscTools object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"

namespace {

std::vector<std::string> gBoxes;

// Records each box as its caption and text joined by a colon and answers Ok, so the test sees
// exactly which boxes were asked for.
os::MessageBoxResult RecordBox(const os::MessageBoxRequest& request) {
    gBoxes.push_back(request.caption + ": " + request.text);
    return os::MessageBoxResult::Ok;
}

// The window layer's part around a box is checked with the window; without
// one, the box alone shows.
TEST(KMiscTools, WithoutAWindowLayerOnlyTheBoxShows) {
    gBoxes.clear();
    os::SetMessageBoxSink(RecordBox);
    // Empty hooks mean no window layer, so only the sink is reached.
    KMiscTools::setMessageBoxHooks({});
    EXPECT_EQ(KMiscTools::messageBox(u"C", u"T"), os::MessageBoxResult::Ok);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"C: T"});
    os::SetMessageBoxSink(nullptr);
}

TEST(KMiscTools, ClockCountsFromItsStartAndWraps) {
    testsupport::FakeClock clock(5000);
    uint32_t first = KMiscTools::getMilliseconds();
    clock.Advance(16);
    EXPECT_EQ(KMiscTools::getMilliseconds() - first, 16u);
    // Set near the top of the 32-bit range so that a 0x20 step passes 2^32. Unsigned subtraction
    // still yields 0x20 across the wrap.
    clock.Set(0xFFFFFFF0u);
    uint32_t beforeWrap = KMiscTools::getMilliseconds();
    clock.Advance(0x20);
    EXPECT_EQ(KMiscTools::getMilliseconds() - beforeWrap, 0x20u);
}

TEST(KMiscTools, SystemSetUpRanBeforeMain) {
    // The data path carries a trailing slash, while the log line about it does not.
    EXPECT_EQ(std::string(KMiscTools::getDataPath()), os::GetExecutableFolder() + "/");
    size_t length = 0;
    const char* text = KMiscTools::getMemoryLog(&length);
    std::string log(text, length);
    EXPECT_NE(log.find("System: running on "), std::string::npos) << log;
    EXPECT_NE(log.find("System: using system time"), std::string::npos) << log;
    EXPECT_NE(log.find("System: data path is " + os::GetExecutableFolder() + "\n"), std::string::npos) << log;
}

TEST(KMiscTools, ExitCleansUpFontsThenResources) {
    // Static so that the captureless lambdas can reach it. The hooks are cleared once the object
    // is gone, so later destructions call no test code.
    static std::vector<std::string> steps;
    KMiscTools::setFontLibraryRelease([] { steps.push_back("fonts"); });
    KMiscTools::setResourceCleanup([] { steps.push_back("resources"); });
    { KMiscTools another; }
    KMiscTools::setFontLibraryRelease(nullptr);
    KMiscTools::setResourceCleanup(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"fonts", "resources"}));
}

}  // namespace
