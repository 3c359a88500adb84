#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"

namespace {

std::vector<std::string> gSteps;
bool gCursorHidden = false;

os::MessageBoxResult RecordBox(const os::MessageBoxRequest& request) {
    gSteps.push_back("box " + request.caption + ": " + request.text);
    EXPECT_EQ(request.icon, os::MessageBoxIcon::Warning);
    EXPECT_EQ(request.buttons, os::MessageBoxButtons::Ok);
    EXPECT_EQ(request.owner, nullptr);
    return os::MessageBoxResult::Ok;
}

class KMiscToolsBox : public ::testing::Test {
protected:
    KMiscToolsBox() {
        gSteps.clear();
        os::SetMessageBoxSink(RecordBox);
        os::SetMessageBoxOwner(&gSteps);  // a game window exists
        KMiscTools::MessageBoxHooks hooks;
        hooks.showHiddenCursor = [] {
            gSteps.push_back("show cursor");
            return gCursorHidden;
        };
        hooks.leaveFullScreen = [] { gSteps.push_back("leave full screen"); };
        hooks.hideCursor = [] { gSteps.push_back("hide cursor"); };
        KMiscTools::setMessageBoxHooks(hooks);
    }
    ~KMiscToolsBox() override {
        KMiscTools::setMessageBoxHooks({});
        os::SetMessageBoxSink(nullptr);
        os::SetMessageBoxOwner(nullptr);
    }
};

TEST_F(KMiscToolsBox, HiddenCursorIsShownAroundTheBoxAfterLeavingFullScreen) {
    gCursorHidden = true;
    EXPECT_EQ(KMiscTools::messageBox(u"Caption", u"Text \u00E9"), os::MessageBoxResult::Ok);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"show cursor", "leave full screen",
                                                "box Caption: Text \xC3\xA9", "hide cursor"}));
}

TEST_F(KMiscToolsBox, VisibleCursorStaysVisible) {
    gCursorHidden = false;
    KMiscTools::messageBox(u"C", std::u16string{u'a', 0xD83D, 0xDE00, 0xDC00});
    EXPECT_EQ(gSteps, (std::vector<std::string>{"show cursor", "leave full screen",
                                                "box C: a\xF0\x9F\x98\x80\xEF\xBF\xBD"}));
}

TEST_F(KMiscToolsBox, WithoutAWindowLayerOnlyTheBoxShows) {
    KMiscTools::setMessageBoxHooks({});
    KMiscTools::messageBox(u"C", u"T");
    EXPECT_EQ(gSteps, std::vector<std::string>{"box C: T"});
}

TEST(KMiscTools, ClockCountsFromItsStartAndWraps) {
    testsupport::FakeClock clock(5000);
    uint32_t first = KMiscTools::getMilliseconds();
    clock.Advance(16);
    EXPECT_EQ(KMiscTools::getMilliseconds() - first, 16u);
    clock.Set(0xFFFFFFF0u);
    uint32_t beforeWrap = KMiscTools::getMilliseconds();
    clock.Advance(0x20);
    EXPECT_EQ(KMiscTools::getMilliseconds() - beforeWrap, 0x20u);
}

TEST(KMiscTools, SystemSetUpRanBeforeMain) {
    EXPECT_EQ(std::string(KMiscTools::getDataPath()), os::GetExecutableFolder() + "/");
    size_t length = 0;
    const char* text = KMiscTools::getMemoryLog(&length);
    std::string log(text, length);
    EXPECT_NE(log.find("System: running on "), std::string::npos) << log;
    EXPECT_NE(log.find("System: using system time"), std::string::npos) << log;
    EXPECT_NE(log.find("System: data path is " + os::GetExecutableFolder() + "\n"), std::string::npos) << log;
}

TEST(KMiscTools, ExitCleansUpFontsThenResources) {
    static std::vector<std::string> steps;
    KMiscTools::setFontLibraryRelease([] { steps.push_back("fonts"); });
    KMiscTools::setResourceCleanup([] { steps.push_back("resources"); });
    { KMiscTools another; }
    KMiscTools::setFontLibraryRelease(nullptr);
    KMiscTools::setResourceCleanup(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"fonts", "resources"}));
}

}  // namespace
