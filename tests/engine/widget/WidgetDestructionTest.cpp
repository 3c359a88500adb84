// Handlers may delete widgets anywhere in the tree, the one they run on
// included (a game-state switch deletes whole screens from inside an event).
// These cases run under the address sanitizer: a walk that touches a deleted
// widget fails them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widget/OMessageWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

using testsupport::LogCapture;
using testsupport::RecordingWidget;
using testsupport::WidgetTestWindow;
using Log = std::vector<std::string>;

namespace {

// The lines of the log that name the handler.
Log Only(const Log& log, const std::string& handler) {
    Log kept;
    for (const std::string& line : log) {
        if (line.find("." + handler) != std::string::npos) kept.push_back(line);
    }
    return kept;
}

class Destruction : public ::testing::Test {
protected:
    Destruction() {
        win.Move(1300, 800);  // away from the widgets, so moves of the hover stay out of the way
        x = win.Make("x", nullptr, 0, 0, 100, 100);
        y = win.Make("y", nullptr, 200, 0, 100, 100);
        z = win.Make("z", nullptr, 400, 0, 100, 100);
        for (RecordingWidget* w : {win.Root, x, y, z}) w->RecordUpdates = true;
        win.TakeLog();
    }

    WidgetTestWindow win;
    RecordingWidget* x = nullptr;
    RecordingWidget* y = nullptr;
    RecordingWidget* z = nullptr;
};

}  // namespace

TEST_F(Destruction, HandlerDeletingSenderAndParentEndsTheWalkAsHandled) {
    RecordingWidget* child = win.Make("child", y, 0, 0, 10, 10);
    win.TakeLog();
    y->SetAction("OnEvent", [&] {
        delete child;
        delete y;
    });
    EXPECT_TRUE(child->SendEvent(child, 101, 0));
    EXPECT_EQ(win.TakeLog(), (Log{"child.OnEvent(child,101,0)", "y.OnEvent(child,101,0)"}));
    EXPECT_EQ(win.Root->GetFirstChild(), z);
    EXPECT_EQ(z->GetOlderSibling(), x);
}

TEST_F(Destruction, TickDeletingItselfAndItsNextSiblingLeavesTheRestTicking) {
    x->SetAction("Tick", [&] {
        delete x;
        delete y;
    });
    win.Root->TickTree(1, 60);
    EXPECT_EQ(win.TakeLog(), (Log{"root.Tick(1,60)", "x.Tick(1,60)", "z.Tick(1,60)"}));
}

TEST_F(Destruction, UpdateDeletingItselfAndItsNextSiblingLeavesTheRestUpdating) {
    RecordingWidget* added = nullptr;
    x->SetAction("Update", [&] {
        delete x;
        delete y;
        added = win.Make("added", nullptr, 0, 0, 5, 5);
        added->RecordUpdates = true;
    });
    win.Frame();
    // The widget added during the pass waits for the next one.
    EXPECT_EQ(Only(win.TakeLog(), "Render"), (Log{"root.Render", "z.Render"}));
    win.Frame();
    EXPECT_EQ(Only(win.TakeLog(), "Render"), (Log{"root.Render", "z.Render", "added.Render"}));
}

TEST_F(Destruction, BroadcastSkipsWidgetsDeletedOrAddedOnTheWay) {
    RecordingWidget* added = nullptr;
    x->SetAction("OnWindowDeactivated", [&] {
        delete y;
        added = win.Make("added", nullptr, 0, 0, 5, 5);
    });
    win.TakeLog();
    win.Event(ENGINE_EVENT_WINDOW_DEACTIVATED);
    Log log = Only(win.TakeLog(), "OnWindowDeactivated");
    // The new widget took y's slot ahead of z; it hears nothing this time.
    EXPECT_EQ(added->WidgetCollectionIdx, 2);
    EXPECT_EQ(log, (Log{"root.OnWindowDeactivated", "x.OnWindowDeactivated", "z.OnWindowDeactivated"}));
}

TEST_F(Destruction, MouseOutDeletingTheNewHoverSearchesAgain) {
    win.Move(50, 50);
    x->SetAction("OnMouseOut", [&] { delete y; });
    win.TakeLog();
    win.Move(250, 50);
    EXPECT_EQ(win.TakeLog(), (Log{"x.OnMouseOut", "root.OnMouseOver", "root.OnMouseMove(250,50)"}));
    EXPECT_EQ(win.Window.MouseOverWidget, win.Root);
}

TEST_F(Destruction, MouseOutDeletingItselfHandsTheHoverOn) {
    win.Move(50, 50);
    x->SetAction("OnMouseOut", [&] { delete x; });
    win.TakeLog();
    win.Move(250, 50);
    EXPECT_EQ(win.Window.MouseOverWidget, y);
    win.Down();
    EXPECT_EQ(win.TakeLog().back(), "y.OnMouseDown(0,50,50)");
}

TEST_F(Destruction, DeletingTheHoverOrTheCaptureHolderClearsThem) {
    win.Move(250, 50);
    win.Window.CapturedWidget = y;
    delete y;
    EXPECT_EQ(win.Window.CapturedWidget, nullptr);
    EXPECT_EQ(win.Window.MouseOverWidget, win.Root);
    win.Down();
    EXPECT_EQ(win.TakeLog().back(), "root.OnMouseDown(0,250,50)");
}

TEST_F(Destruction, KeyHandlerDeletingItsWidgetTakesTheKey) {
    y->SetKeyFocus();
    y->SetAction("OnKeyDown", [&] { delete y; });
    win.KeyDown(ENGINE_KEY_RETURN);
    EXPECT_EQ(win.TakeLog(), Log{"y.OnKeyDown(7)"});
    EXPECT_EQ(win.Root->KeyFocusChild, nullptr);
}

TEST_F(Destruction, ModalWidgetDeletedWithoutUnsetIsWarnedAndCleared) {
    LogCapture capture;
    win.Window.SetModalWidget("dialog", y);
    win.Move(50, 50);
    EXPECT_EQ(win.Window.MouseOverWidget, y);
    delete y;
    EXPECT_TRUE(capture.Contains("# WARNING # "));
    EXPECT_TRUE(capture.Contains("Modal widget dialog destroyed while modal"));
    EXPECT_EQ(win.Window.ModalWidget, nullptr);
    EXPECT_EQ(win.Window.MouseOverWidget, x);
    // A new dialog may go modal again.
    win.Window.SetModalWidget("next", z);
    win.Window.UnsetModalWidget(z);
}
