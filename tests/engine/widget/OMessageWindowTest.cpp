/*
 * Tests OMessageWindow's routing of engine events to a tree of recording widgets. Each widget logs
 * every call it gets as a "name.Method(args)" line. The Routing fixture builds one tree in which
 * stacking follows creation order. Its tests drive the pointer, buttons, keys, wheel, touch,
 * activation and posted events through the test window, then compare the drained log and the
 * window's hover, modal and capture state. The hover is found by hit search from the pointer, or
 * taken from the modal or captured widget. Key input climbs the focus chain, and posted events go
 * to their target and then to the root within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

using testsupport::LogCapture;
using testsupport::RecordingWidget;
using testsupport::WidgetTestWindow;
using Log = std::vector<std::string>;

namespace {

// One tree for the routing cases, in window coordinates:
//   a  100..400 x 100..300, its child a1 260..310 x 160..210 (under b)
//   b  250..550 x 150..350, newer than a, so on top where they overlap
//   c  600..800 x 400..500, its child c1 620..660 x 420..460
class Routing : public ::testing::Test {
protected:
    // Make takes (name, parent, x, y, w, h), with children placed relative to their parent: a1 at
    // (160, 60) inside a lands at 260..310 × 160..210.
    Routing() {
        a = win.Make("a", nullptr, 100, 100, 300, 200);
        a1 = win.Make("a1", a, 160, 60, 50, 50);
        b = win.Make("b", nullptr, 250, 150, 300, 200);
        c = win.Make("c", nullptr, 600, 400, 200, 100);
        c1 = win.Make("c1", c, 20, 20, 40, 40);
        // The creation log is dropped, so each test starts with an empty log.
        win.TakeLog();
    }

    void Post(OWidget* to, int32_t id, int32_t param) {
        // A posted entry names its target by collection slot, not by pointer, which the
        // destroyed-widget test relies on.
        win.Window.PostedEvents.push_back({to->WidgetCollectionIdx, id, param});
    }

    WidgetTestWindow win;
    RecordingWidget* a = nullptr;
    RecordingWidget* a1 = nullptr;
    RecordingWidget* b = nullptr;
    RecordingWidget* c = nullptr;
    RecordingWidget* c1 = nullptr;
};

}  // namespace

TEST_F(Routing, ClickLandsWhereTheLastMoveLeftThePointer) {
    win.Move(10, 10);
    // The click lands at the last move's point (200, 100), not at the event's own (5, 5), which is
    // (100, 0) in a's coordinates.
    win.Move(200, 100);
    sEngineEvent down;
    down.Type = ENGINE_EVENT_MOUSE_DOWN;
    down.X = 5;
    down.Y = 5;
    down.MouseButton = MOUSE_BUTTON_RIGHT;
    // Routed event types answer false.
    EXPECT_FALSE(win.Send(down));
    EXPECT_TRUE(win.Window.MouseButtonDown);
    EXPECT_EQ(win.TakeLog(), (Log{"root.OnMouseMove(10,10)", "root.OnMouseOut",
                                  "a.OnMouseOver", "a.OnMouseMove(100,0)", "a.OnMouseDown(2,100,0)"}));
    win.Up(MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(win.Window.MouseButtonDown);
    EXPECT_EQ(win.TakeLog(), Log{"a.OnMouseUp(2,100,0)"});
}

TEST_F(Routing, NewerChildWinsUntilHiddenOrDisabled) {
    win.Move(300, 200);
    win.Down();
    EXPECT_EQ(win.Window.MouseOverWidget, b);
    for (bool hide : {true, false}) {
        win.TakeLog();
        if (hide) {
            b->SetVisible(false);
        } else {
            b->SetEnabled(false);
        }
        // The refresh moved the hover at once; a1 lies under b inside a.
        EXPECT_EQ(win.TakeLog(), (Log{"b.OnMouseOut", "a1.OnMouseOver", "a1.OnMouseMove(40,40)"}));
        win.Down();
        EXPECT_EQ(win.TakeLog(), Log{"a1.OnMouseDown(0,40,40)"});
        b->SetVisible(true);
        b->SetEnabled(true);
        // Restoring b moves the hover back to b at once, without a pointer move.
        EXPECT_EQ(win.Window.MouseOverWidget, b);
    }
}

TEST_F(Routing, HitChildIsTheHoverEvenOverAnOlderSiblingsChild) {
    win.Move(270, 170);
    EXPECT_EQ(win.Window.MouseOverWidget, b);
    // (270, 170) lies inside a1 as well as b. b, the newer top-level widget, wins at its local
    // (20, 20).
    EXPECT_EQ(win.Window.MouseOverPos.x, 20);
    EXPECT_EQ(win.Window.MouseOverPos.y, 20);
    // Nothing but the root under the point: the root is the hover.
    win.Move(1300, 800);
    EXPECT_EQ(win.Window.MouseOverWidget, win.Root);
}

TEST_F(Routing, ModalWidgetTakesClicksOutsideItInItsOwnCoordinates) {
    win.Window.SetModalWidget("dialog", c);
    win.TakeLog();
    win.Move(10, 10);
    win.Down();
    // A click outside the modal c goes to c in c's own coordinates: 10 - 600 = -590 and 10 - 400 =
    // -390.
    EXPECT_EQ(win.TakeLog(), (Log{"c.OnMouseMove(-590,-390)", "c.OnMouseDown(0,-590,-390)"}));
    win.Move(630, 430);
    // Inside c, the usual search still finds its child.
    EXPECT_EQ(win.Window.MouseOverWidget, c1);

    win.Window.UnsetModalWidget(c);
    win.Move(300, 200);
    EXPECT_EQ(win.Window.MouseOverWidget, b);
    // Unsetting empties the modal id, and the hit search works over the whole tree again.
    EXPECT_EQ(win.Window.ModalWidgetId, "");
}

TEST_F(Routing, CaptureHoldsTheHoverUntilReleased) {
    win.Move(270, 170);
    win.Window.CapturedWidget = b;
    win.TakeLog();
    win.Move(900, 700);
    win.Up();
    // The captured b gets the move and the up at (900 - 250, 700 - 150) = (650, 550), though the
    // point is outside it.
    EXPECT_EQ(win.TakeLog(), (Log{"b.OnMouseMove(650,550)", "b.OnMouseUp(0,650,550)"}));
    win.Window.CapturedWidget = nullptr;
    win.Move(900, 700);
    // Once released, the next move hands the hover from b to the root.
    EXPECT_EQ(win.TakeLog(), (Log{"b.OnMouseOut", "root.OnMouseOver", "root.OnMouseMove(900,700)"}));
}

TEST_F(Routing, KeysFollowTheFocusChainUpToTheFirstTaker) {
    // No focus anywhere: the message window itself gets the key and takes it not.
    EXPECT_FALSE(win.KeyDown(ENGINE_KEY_RETURN));
    EXPECT_TRUE(win.TakeLog().empty());

    a1->SetKeyFocus();
    win.KeyDown(ENGINE_KEY_RETURN);
    // Unclaimed, the key climbs from the focused a1 through a to the root.
    EXPECT_EQ(win.TakeLog(), (Log{"a1.OnKeyDown(7)", "a.OnKeyDown(7)", "root.OnKeyDown(7)"}));
    // With a claiming input, characters and focused events stop at a, after a1.
    a->ClaimInput = true;
    sEngineEvent typed;
    typed.Type = ENGINE_EVENT_CHAR;
    typed.Char = 'x';
    win.Send(typed);
    win.Event(ENGINE_EVENT_FOCUSED_13);
    EXPECT_EQ(win.TakeLog(),
              (Log{"a1.OnChar(x)", "a.OnChar(x)", "a1.OnFocusedEvent13", "a.OnFocusedEvent13"}));
}

TEST_F(Routing, DeactivatedWindowKeepsTheHoverEmptyAndEveryWidgetHears) {
    win.Move(630, 430);
    win.TakeLog();
    win.Event(ENGINE_EVENT_WINDOW_DEACTIVATED);
    // Deactivation reaches every widget, each parent before its children, in creation order.
    EXPECT_EQ(win.TakeLog(), (Log{"root.OnWindowDeactivated", "a.OnWindowDeactivated", "a1.OnWindowDeactivated",
                                  "b.OnWindowDeactivated", "c.OnWindowDeactivated", "c1.OnWindowDeactivated"}));
    win.Move(640, 440);
    // The first move after deactivation only takes the hover away, and the click that follows
    // reaches no widget.
    EXPECT_EQ(win.TakeLog(), Log{"c1.OnMouseOut"});
    EXPECT_EQ(win.Window.MouseOverWidget, nullptr);
    win.Move(300, 200);
    win.Down();
    EXPECT_TRUE(win.TakeLog().empty());

    win.Event(ENGINE_EVENT_WINDOW_ACTIVATED);
    win.TakeLog();
    win.Move(300, 200);
    // After activation, a move finds the hover by hit search again.
    EXPECT_EQ(win.Window.MouseOverWidget, b);

    sEngineEvent application;
    application.Type = ENGINE_EVENT_APPLICATION;
    application.MessageId = 200;
    win.Send(application);
    // The application event reaches c1, whose line comes last.
    EXPECT_EQ(win.TakeLog().back(), "c1.OnApplicationEvent(200)");
}

TEST_F(Routing, WheelClimbsToTheRootInEachParentsCoordinates) {
    win.Move(630, 430);
    win.TakeLog();
    sEngineEvent wheel;
    wheel.Type = ENGINE_EVENT_MOUSE_WHEEL;
    wheel.WheelDelta = -120;
    win.Send(wheel);
    // The wheel starts at the hover c1 and climbs through each ancestor in that ancestor's
    // coordinates: (10, 10), (30, 30), then (630, 430).
    EXPECT_EQ(win.TakeLog(), (Log{"c1.OnMouseWheel(-120,10,10)", "c.OnMouseWheel(-120,30,30)",
                                  "root.OnMouseWheel(-120,630,430)"}));
}

TEST_F(Routing, TouchSearchesAtTheTouchAndLeavesThePointerAlone) {
    win.Move(300, 200);
    win.TakeLog();
    sEngineEvent touch;
    touch.Type = ENGINE_EVENT_TOUCH_BEGIN;
    touch.Touch.X = 630;
    touch.Touch.Y = 430;
    win.Send(touch);
    touch.Type = ENGINE_EVENT_MULTITOUCH_END;
    win.Send(touch);
    // Touch moves the hover to c1 at the touch point, yet c1 gets the window coordinates and
    // MousePos stays at the last move.
    EXPECT_EQ(win.TakeLog(), (Log{"b.OnMouseOut", "c1.OnMouseOver", "c1.OnTouchBegin(630,430)",
                                  "c1.OnMultiTouchEnd(630,430)"}));
    EXPECT_EQ(win.Window.MousePos, OVector2(300, 200));
}

TEST_F(Routing, ProcessEventAnswersFalseForRoutedTypesOnly) {
    for (int32_t type = -1; type <= 23; ++type) {
        // Types 1 to 21, except the context menu, are routed and answer false; every other type
        // answers true.
        const bool routed = type >= 1 && type <= 21 && type != ENGINE_EVENT_CONTEXT_MENU;
        EXPECT_EQ(win.Event(type), !routed) << "type " << type;
    }
    win.Event(ENGINE_EVENT_WINDOW_ACTIVATED);
}

TEST_F(Routing, PostedEventsChainInOneFrameAndGameIdsTravelLikeOwnOnes) {
    // a's handler posts to b while its own entry is being handled. Both run in the same frame,
    // each reaching its target and then the root, and the queue ends empty.
    a->SetAction("OnEvent", [&] { Post(b, 151, 2); });
    Post(a, 180, 9);
    win.Frame();
    EXPECT_EQ(win.TakeLog(),
              (Log{"a.OnEvent(a,180,9)", "root.OnEvent(a,180,9)", "b.OnEvent(b,151,2)", "root.OnEvent(b,151,2)"}));
    EXPECT_TRUE(win.Window.PostedEvents.empty());
}

TEST_F(Routing, EntriesOfDestroyedWidgetsReachNeitherThemNorTheirSlotsSuccessor) {
    // c1's fade ended last frame; it reports this frame and is then deleted
    // by its newer sibling, which makes a widget that takes c1's slot.
    RecordingWidget* c2 = win.Make("c2", c, 0, 0, 10, 10);
    c1->FadeData.FadeInFinished = true;
    Post(c1, 150, 0);
    const int32_t slot = c1->WidgetCollectionIdx;
    RecordingWidget* successor = nullptr;
    // Deleting c1 and making a widget at once puts the successor in c1's freed slot, where both
    // the posted entry and the fade report point.
    c2->SetAction("Update", [&] {
        delete c1;
        successor = win.Make("successor", c, 0, 0, 10, 10);
    });
    win.Frame();
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(successor->WidgetCollectionIdx, slot);
    // Neither entry is delivered, whether to the successor or to any other widget.
    for (const std::string& line : win.TakeLog()) EXPECT_EQ(line.find("OnEvent"), std::string::npos) << line;
}

TEST_F(Routing, FadeOutReportsIdTwoWithParamZero) {
    // Within 13 frames of 16.667 ms the fade-out reports exactly once, to c and then to the root.
    c->FadeOut(1);
    for (int frame = 0; frame < 13; ++frame) win.Frame(16.667f);
    Log events;
    for (const std::string& line : win.TakeLog()) {
        if (line.find("OnEvent") != std::string::npos) events.push_back(line);
    }
    EXPECT_EQ(events, (Log{"c.OnEvent(c,2,0)", "root.OnEvent(c,2,0)"}));
}

TEST(OMessageWindowDeathTest, MisuseIsFatal) {
    // Setting a second modal widget while one is modal panics, naming both ids.
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win;
            RecordingWidget* first = win.Make("first", nullptr, 0, 0, 10, 10);
            RecordingWidget* second = win.Make("second", nullptr, 0, 0, 10, 10);
            win.Window.SetModalWidget("menu", first);
            win.Window.SetModalWidget("options", second);
        },
        "An other widget already modal. New widgetId: options, already modal widgetID: menu");
    // Unsetting a widget that is not the modal one panics.
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win;
            RecordingWidget* first = win.Make("first", nullptr, 0, 0, 10, 10);
            win.Window.UnsetModalWidget(first);
        },
        "An other widget is modal, invalid unset.");
    // Removing a widget that was never added to the collection panics.
    EXPECT_PANIC(
        {
            LogCapture log;
            OMessageWindow window;
            OWidget loose;
            window.RemoveWidgetFromCollection(&loose);
        },
        "Assertion -> WidgetCollection.IsValid\\(widget->WidgetCollectionIdx\\) <- failed");
    // Destroying a window whose collection still has an occupied slot panics, here one holding a
    // null entry.
    EXPECT_PANIC(
        {
            LogCapture log;
            auto* window = new OMessageWindow;
            window->WidgetCollection.Add(nullptr);
            delete window;
        },
        "Assertion -> WidgetCollection.GetOccupied\\(\\) == 0 <- failed");
}
