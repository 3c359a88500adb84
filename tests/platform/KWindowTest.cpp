/*
 * Tests KMiscTools::messageBox with a sink that records whether the fake system cursor was visible
 * while the box was up. With a current window and a hidden cursor, the box causes one
 * leaveFullScreen call and shows the cursor, then hides it again afterwards; without them, only
 * the box appears. TearDown clears the window, cursor flag and sink before the fixture's own
 * teardown.
 */
#include "platform/os/MessageBox.h"
#include "platform/resource/KMiscTools.h"
#include "tests/platform/WindowFixture.h"

namespace {

// What the screen looked like while the box was up.
testsupport::FakeWindowSystem* gSystem = nullptr;
bool gCursorVisibleDuringBox = false;
os::MessageBoxResult SeeBox(const os::MessageBoxRequest&) {
    // gSystem must already point at the fixture's system, since it is read here during the box.
    gCursorVisibleDuringBox = gSystem->cursorVisible;
    return os::MessageBoxResult::Ok;
}

}  // namespace

class KWindowBoxTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Set before the sink is installed, because SeeBox dereferences it.
        gSystem = &system;
        os::SetMessageBoxSink(SeeBox);
    }
    void TearDown() override {
        os::SetMessageBoxSink(nullptr);
        KWindow::currentWindow = nullptr;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
        WindowFixture::TearDown();
    }
};

TEST_F(KWindowBoxTest, MessageBoxShowsTheHiddenCursorAndTakesTheWindowOutOfFullScreen) {
    KWindow::currentWindow = &window;
    KWindow::cursorHidden = true;
    // The game flag and the system cursor are both set so that they agree before the box.
    os::HideSystemCursor();

    KMiscTools::messageBox(u"Caption", u"Text");
    EXPECT_TRUE(gCursorVisibleDuringBox);
    EXPECT_EQ(window.calls, std::vector<std::string>{"leaveFullScreen"});
    // cursorHidden comes back true, so messageBox restores the flag it found.
    EXPECT_TRUE(KWindow::cursorHidden);  // hidden again afterwards
    EXPECT_FALSE(system.cursorVisible);
}

TEST_F(KWindowBoxTest, MessageBoxWithoutAWindowOrHiddenCursorOnlyShowsTheBox) {
    KMiscTools::messageBox(u"Caption", u"Text");
    EXPECT_TRUE(gCursorVisibleDuringBox);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(KWindow::cursorHidden);
    EXPECT_TRUE(system.cursorVisible);
}
