#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KWindow.h"
#include "platform/os/MessageBox.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/FakePlatform.h"

namespace {

// A window that records when it is asked to leave full screen.
class LeavingWindow : public testsupport::FakeWindow {
public:
    void leaveFullScreen() override { steps().push_back("leave full screen"); }
    static std::vector<std::string>& steps() {
        static std::vector<std::string> recorded;
        return recorded;
    }
};

testsupport::FakeWindowSystem* gSystem = nullptr;

os::MessageBoxResult RecordBox(const os::MessageBoxRequest&) {
    LeavingWindow::steps().push_back(std::string("box, cursor ") +
                                     (gSystem->cursorVisible ? "visible" : "hidden"));
    return os::MessageBoxResult::Ok;
}

class KWindowMessageBox : public ::testing::Test {
protected:
    KWindowMessageBox() {
        gSystem = &system;
        LeavingWindow::steps().clear();
        os::SetMessageBoxSink(RecordBox);
    }
    ~KWindowMessageBox() override {
        os::SetMessageBoxSink(nullptr);
        KWindow::currentWindow = nullptr;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
        gSystem = nullptr;
    }
    testsupport::FakeWindowSystem system;
};

TEST_F(KWindowMessageBox, GameWindowStepsAsideAndAHiddenCursorShowsDuringTheBox) {
    LeavingWindow window;
    KWindow::currentWindow = &window;
    KWindow::cursorHidden = true;
    os::HideSystemCursor();

    KMiscTools::messageBox(u"Caption", u"Text");
    EXPECT_EQ(LeavingWindow::steps(),
              (std::vector<std::string>{"leave full screen", "box, cursor visible"}));
    EXPECT_TRUE(KWindow::cursorHidden);
    EXPECT_FALSE(system.cursorVisible);
}

TEST_F(KWindowMessageBox, VisibleCursorAndNoWindowAreLeftAlone) {
    KWindow::cursorHidden = false;
    os::ShowSystemCursor();

    KMiscTools::messageBox(u"Caption", u"Text");
    EXPECT_EQ(LeavingWindow::steps(), std::vector<std::string>{"box, cursor visible"});
    EXPECT_FALSE(KWindow::cursorHidden);
    EXPECT_TRUE(system.cursorVisible);
}

}  // namespace
