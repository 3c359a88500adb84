#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KWindow.h"
#include "platform/os/MessageBox.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/FakePlatform.h"

namespace {

testsupport::FakeWindowSystem* gSystem = nullptr;

std::string CursorState() { return gSystem->cursorVisible ? "cursor visible" : "cursor hidden"; }

// A window that records when it is asked to leave full screen.
class LeavingWindow : public testsupport::FakeWindow {
public:
    void leaveFullScreen() override { steps().push_back("leave full screen, " + CursorState()); }
    static std::vector<std::string>& steps() {
        static std::vector<std::string> recorded;
        return recorded;
    }
};

os::MessageBoxResult RecordBox(const os::MessageBoxRequest& request) {
    LeavingWindow::steps().push_back("box " + request.caption + ": " + request.text + ", " + CursorState());
    // A warning with one button and no owner: the box must not wait behind a
    // game window that is leaving full screen.
    EXPECT_EQ(request.icon, os::MessageBoxIcon::Warning);
    EXPECT_EQ(request.buttons, os::MessageBoxButtons::Ok);
    EXPECT_EQ(request.owner, nullptr);
    return os::MessageBoxResult::Ok;
}

class KWindowMessageBox : public ::testing::Test {
protected:
    KWindowMessageBox() {
        gSystem = &system;
        os::SetMessageBoxSink(RecordBox);
        os::SetMessageBoxOwner(&system);  // a game window exists
    }
    ~KWindowMessageBox() override {
        os::SetMessageBoxSink(nullptr);
        os::SetMessageBoxOwner(nullptr);
        KWindow::currentWindow = nullptr;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
        gSystem = nullptr;
    }
    testsupport::FakeWindowSystem system;
};

// A game window steps aside for the box, and a cursor the game hid shows
// while the box is open and hides again after it.
TEST_F(KWindowMessageBox, WindowAndHiddenCursorMakeRoomForTheBox) {
    struct Case {
        const char* name;
        bool window;
        bool cursorHidden;
        std::u16string caption;
        std::u16string text;
        std::vector<std::string> steps;
    };
    const Case kCases[] = {
        {"window, hidden cursor", true, true, u"Caption", u"Text \u00E9",
         {"leave full screen, cursor visible", "box Caption: Text \xC3\xA9, cursor visible"}},
        // A surrogate pair is one character; a lone low surrogate is replaced.
        {"window, visible cursor", true, false, u"C", std::u16string{u'a', 0xD83D, 0xDE00, 0xDC00},
         {"leave full screen, cursor visible", "box C: a\xF0\x9F\x98\x80\xEF\xBF\xBD, cursor visible"}},
        {"no window, hidden cursor", false, true, u"C", u"T", {"box C: T, cursor visible"}},
        {"no window, visible cursor", false, false, u"C", u"T", {"box C: T, cursor visible"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LeavingWindow window;
        KWindow::currentWindow = c.window ? &window : nullptr;
        KWindow::cursorHidden = c.cursorHidden;
        if (c.cursorHidden)
            os::HideSystemCursor();
        else
            os::ShowSystemCursor();
        LeavingWindow::steps().clear();

        EXPECT_EQ(KMiscTools::messageBox(c.caption, c.text), os::MessageBoxResult::Ok);
        EXPECT_EQ(LeavingWindow::steps(), c.steps);
        EXPECT_EQ(KWindow::cursorHidden, c.cursorHidden);
        EXPECT_EQ(system.cursorVisible, !c.cursorHidden);
        KWindow::currentWindow = nullptr;
    }
}

}  // namespace
