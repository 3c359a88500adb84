/*
 * Checks OWidget through a WidgetTestWindow, which builds RecordingWidgets under a root widget,
 * logs each handler call as a line of text and runs frames. Fade tests advance alpha with fixed
 * 16.667 ms frames and read the OnEvent lines of the log. Geometry tests compare Pos, the top-left
 * corner, with GetPos, the anchor that the alignment is measured from. Focus tests follow the
 * KeyFocusChild and PrevKeyFocus links, and the event and tree tests compare the exact order of
 * logged calls. The death tests expect each misuse to panic with the given message.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetTestWindow.h"

using testsupport::LogCapture;
using testsupport::RecordingWidget;
using testsupport::TempDir;
using testsupport::WidgetTestWindow;

namespace {

// One frame at 60 frames a second. With FadeIn(0.1667), each frame moves alpha by 0.016667 /
// 0.1667, which is very nearly 0.1.
constexpr float kFrameMs = 16.667f;

// Keeps only the OnEvent lines, so Tick, Render and other logged calls don't disturb the event
// comparisons.
std::vector<std::string> EventsOf(const std::vector<std::string>& log) {
    std::vector<std::string> events;
    for (const std::string& line : log) {
        if (line.find(".OnEvent(") != std::string::npos) events.push_back(line);
    }
    return events;
}

// Siblings a, b and c, given the focus in turn.
std::array<RecordingWidget*, 3> FocusedInTurn(WidgetTestWindow& win) {
    // Each SetKeyFocus records the widget focused before it, so afterwards c->PrevKeyFocus is b
    // and b->PrevKeyFocus is a.
    const std::array<RecordingWidget*, 3> widgets = {win.Make("a", nullptr, 0, 0, 10, 10),
                                                     win.Make("b", nullptr, 0, 0, 10, 10),
                                                     win.Make("c", nullptr, 0, 0, 10, 10)};
    for (RecordingWidget* w : widgets) w->SetKeyFocus();
    return widgets;
}

}  // namespace

TEST(OWidgetFade, FadeInRestartsFromFullResumesFromPartialAndFadeOutWins) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);

    // Alpha starts full here, and after one frame it reads 0.1.
    w->FadeIn(0.1667f);
    win.Frame(kFrameMs);
    EXPECT_EQ(w->FadeData.FadeState, OWidget::FADE_STATE_IN);
    EXPECT_NEAR(w->FadeData.Alpha, 0.1f, 1e-3f);  // from 0, not from 1

    // This is a fade-out part way through. FadeIn takes the current 0.4 as its start instead of
    // resetting, and one frame adds 0.1.
    w->FadeData.Alpha = 0.4f;
    w->FadeData.FadeState = OWidget::FADE_STATE_OUT;
    w->FadeIn(0.1667f);
    win.Frame(kFrameMs);
    EXPECT_NEAR(w->FadeData.Alpha, 0.5f, 1e-3f);  // goes on from 0.4

    // Both calls land before the frame, and the fade-out is the one applied: 0.5 drops by 0.1 to
    // 0.4 with state OUT.
    w->FadeIn(0.1667f);
    w->FadeOut(0);
    win.Frame(kFrameMs);
    EXPECT_EQ(w->FadeData.FadeState, OWidget::FADE_STATE_OUT);
    EXPECT_NEAR(w->FadeData.Alpha, 0.4f, 1e-3f);
}

TEST(OWidgetFade, FadeInPassesOneInFrameElevenAndReportsAtTheEndOfFrameTwelve) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);
    RecordingWidget* child = win.Make("child", w, 0, 0, 5, 5);
    w->FadeIn(0.1667f);
    // Ten frames add 10 * 0.09998, about 0.9998, so alpha stays below 1. The child copies the
    // parent's alpha in every one of these frames.
    for (int frame = 1; frame <= 10; ++frame) {
        win.Frame(kFrameMs);
        ASSERT_LT(w->FadeData.Alpha, 1.0f) << "frame " << frame;
        EXPECT_EQ(child->FadeData.Alpha, w->FadeData.Alpha);
    }
    // The eleventh frame passes 1. Alpha is clamped to exactly 1, the state returns to NONE and
    // FadeInFinished is set, but no event is sent yet.
    win.Frame(kFrameMs);
    EXPECT_EQ(w->FadeData.Alpha, 1.0f);
    EXPECT_EQ(w->FadeData.FadeState, OWidget::FADE_STATE_NONE);
    EXPECT_TRUE(w->FadeData.FadeInFinished);
    EXPECT_TRUE(EventsOf(win.TakeLog()).empty());

    // The report with id 1 goes out one frame later. No one claims it, so it bubbles from w to
    // root.
    win.Frame(kFrameMs);
    EXPECT_EQ(EventsOf(win.TakeLog()),
              (std::vector<std::string>{"w.OnEvent(w,1,0)", "root.OnEvent(w,1,0)"}));
}

TEST(OWidgetFade, HiddenWidgetReportsItsFinishedFadeWhenShownAgain) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);
    // w claims the fade-out report, so the report stops at w instead of bubbling to root.
    w->ClaimedIds = {WIDGET_EVENT_FADE_OUT_FINISHED};
    w->FadeOut(1);
    // Runs frames until the fade ends, at most 12. The ASSERT below stops the test if the fade
    // never ends.
    for (int frame = 0; frame < 12 && !w->FadeData.FadeOutFinished; ++frame) win.Frame(kFrameMs);
    ASSERT_TRUE(w->FadeData.FadeOutFinished);
    // The widget is hidden right after finishing, before the report's frame. The three frames show
    // that a hidden widget holds its report back.
    w->SetVisible(false);
    for (int frame = 0; frame < 3; ++frame) win.Frame(kFrameMs);
    EXPECT_TRUE(EventsOf(win.TakeLog()).empty());

    // Once shown again, the held report goes out on the next frame.
    w->SetVisible(true);
    win.Frame(kFrameMs);
    // Id 2 carries 0, not the value given to FadeOut.
    EXPECT_EQ(EventsOf(win.TakeLog()), std::vector<std::string>{"w.OnEvent(w,2,0)"});
}

TEST(OWidgetFade, ChildIgnoringParentAlphaKeepsItsSubtreeAlpha) {
    WidgetTestWindow win;
    RecordingWidget* parent = win.Make("parent", nullptr, 0, 0, 10, 10);
    RecordingWidget* keeper = win.Make("keeper", parent, 0, 0, 5, 5);
    RecordingWidget* below = win.Make("below", keeper, 0, 0, 2, 2);
    RecordingWidget* follower = win.Make("follower", parent, 0, 0, 5, 5);
    // keeper keeps its own alpha and, with it, shields its children. follower, an ordinary child,
    // takes the parent's 0.25.
    keeper->FadeData.IgnoreParentAlpha = true;
    keeper->FadeData.Alpha = 0.8f;
    below->FadeData.Alpha = 0.7f;

    parent->SetFadeAlpha(0.25f);
    EXPECT_EQ(follower->FadeData.Alpha, 0.25f);
    EXPECT_EQ(keeper->FadeData.Alpha, 0.8f);
    EXPECT_EQ(below->FadeData.Alpha, 0.7f);
}

TEST(OWidgetFade, SaveRoundTripAndWrongMarker) {
    TempDir dir;
    const std::string path = dir / "fade.save";
    // The fields get distinct values, so a field written out of place shows in the file text.
    OWidget::sFadeData saved;
    saved.FadeInRequested = true;
    saved.FadeTime = 0.5f;
    saved.FadeOutParam = -7;
    saved.FadeState = OWidget::FADE_STATE_OUT;
    saved.Alpha = 0.375f;
    saved.FadeOutFinished = true;
    saved.IgnoreParentAlpha = true;
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        saved.SaveGamePlay(saver);
        saver.Close();
    }
    // A marker, then the nine fields one a line.
    EXPECT_EQ(testsupport::ReadFile(path), ")\r\n1\r\n0\r\n0.5\r\n-7\r\n2\r\n0.375\r\n0\r\n1\r\n1\r\n");

    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);
    {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        // Loading goes through the widget, which refills FadeData from the same file, so every
        // saved field comes back.
        w->LoadGamePlay(saver);
    }
    const OWidget::sFadeData& loaded = w->FadeData;
    EXPECT_TRUE(loaded.FadeInRequested);
    EXPECT_FALSE(loaded.FadeOutRequested);
    EXPECT_EQ(loaded.FadeTime, 0.5f);
    EXPECT_EQ(loaded.FadeOutParam, -7);
    EXPECT_EQ(loaded.FadeState, OWidget::FADE_STATE_OUT);
    EXPECT_EQ(loaded.Alpha, 0.375f);
    EXPECT_FALSE(loaded.FadeInFinished);
    EXPECT_TRUE(loaded.FadeOutFinished);
    EXPECT_TRUE(loaded.IgnoreParentAlpha);

    // This file starts with a different marker character. LoadGamePlay throws the error text as a
    // const char*.
    const std::string wrong = dir.Write("wrong.save", "(\r\n1\r\n");
    OGameSaver saver;
    saver.CreateToRead(wrong.c_str());
    std::string error;
    try {
        w->LoadGamePlay(saver);
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, "Missing marker");
}

TEST(OWidgetGeometry, AnchorFollowsAlignment) {
    struct Case {
        int32_t align;
        int32_t width, height;
        float anchorX, anchorY;
        float left, top;
    };
    // Each row gives alignment, size, anchor and expected top-left. Left keeps x, centre subtracts
    // width / 2 in integers, and right subtracts the width; the vertical flags work the same with
    // the height. For example, right and bottom with 40 x 20 at (100, 50) give (60, 30).
    const Case kCases[] = {
        {ALIGN_LEFT | ALIGN_TOP, 40, 20, 100, 50, 100, 50},
        {ALIGN_HCENTER | ALIGN_TOP, 101, 20, 200, 50, 150, 50},  // integer half: 50
        {ALIGN_RIGHT | ALIGN_BOTTOM, 40, 20, 100, 50, 60, 30},
        {ALIGN_HCENTER | ALIGN_VCENTER, 41, 21, 100, 50, 80, 40},
        {ALIGN_HCENTER | ALIGN_RIGHT, 40, 20, 100, 50, 80, 50},   // centre tested first
        {ALIGN_VCENTER | ALIGN_BOTTOM, 40, 20, 100, 50, 100, 40},
        {ALIGN_LEFT | ALIGN_TOP, -3, -5, 10, 10, 10, 10},
        {ALIGN_RIGHT | ALIGN_VCENTER, -3, -5, 10, 10, 13, 12},  // -5 / 2 is -2
    };
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);
    for (const Case& c : kCases) {
        w->SetAlign(c.align);
        w->SetPosSize(c.anchorX, c.anchorY, c.width, c.height);
        // Pos must hold the derived corner, while GetPos returns the anchor passed to SetPosSize.
        EXPECT_EQ(w->Pos, OVector2(c.left, c.top)) << "align " << c.align << " width " << c.width;
        EXPECT_EQ(w->GetPos(), OVector2(c.anchorX, c.anchorY)) << "align " << c.align;
    }
}

TEST(OWidgetGeometry, SetAlignReadsTheOldCornerAsTheNewAnchor) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 100, 50, 40, 20);
    // Made at (100, 50) with the top-left alignment, that corner becomes the centre anchor: 100 -
    // 40 / 2 = 80 and 50 - 20 / 2 = 40.
    w->SetAlign(ALIGN_HCENTER | ALIGN_VCENTER);
    EXPECT_EQ(w->Pos, OVector2(80, 40));
    EXPECT_EQ(w->GetPos(), OVector2(100, 50));

    // SetSize keeps the anchor; the rectangle overload truncates its size.
    w->SetSize(60, 30);
    // Anchor (100, 50) with 60 x 30 gives 100 - 30 = 70 and 50 - 15 = 35.
    EXPECT_EQ(w->Pos, OVector2(70, 35));
    w->SetPosSize(OVector2(10, 10), sRect{0.0f, 0.0f, 20.9f, 10.5f});
    EXPECT_EQ(w->GetWidth(), 20);
    EXPECT_EQ(w->GetHeight(), 10);
    // The size becomes 20 x 10, centred on (10, 10): 10 - 10 = 0 and 10 - 5 = 5.
    EXPECT_EQ(w->Pos, OVector2(0, 5));
}

TEST(OWidgetGeometry, ZeroSizeTakesTheWindowSizeAndPositionsAddUp) {
    WidgetTestWindow win;
    // Create is given only the parent, so no size is set and the widget takes the window's 1366 x
    // 854.
    auto* w = new RecordingWidget("w", &win.Log);
    win.Adopt(w)->Create(win.Root);
    EXPECT_EQ(w->Width, 1366);
    EXPECT_EQ(w->Height, 854);
    EXPECT_TRUE(w->Visible);
    EXPECT_TRUE(w->Enabled);
    EXPECT_EQ(w->GetGameWindow(), win.Root->GetGameWindow());
    EXPECT_EQ(w->GetMessageWindow(), &win.Window);

    w->SetPosSize(10, 20, 100, 50);
    RecordingWidget* child = win.Make("child", w, 5.5f, 6, 11, 3);
    float x = 0, y = 0;
    // The absolute position adds the parent's: (10 + 5.5, 20 + 6). The centre adds half the size
    // in floats: 15.5 + 5.5 = 21 and 26 + 1.5 = 27.5.
    child->GetAbsolutePos(x, y);
    EXPECT_EQ(x, 15.5f);
    EXPECT_EQ(y, 26.0f);
    EXPECT_EQ(child->GetAbsoluteCenterPos(), OVector2(21.0f, 27.5f));
}

TEST(OWidgetGeometry, MouseTargetExcludesRightAndBottomEdgesAndInactiveWidgets) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 10, 20, 30, 40);
    // The target area is x in [10, 40) and y in [20, 60). The left and top edges count, but x 40
    // and y 60 don't.
    EXPECT_TRUE(w->IsMouseTarget(10, 20));
    EXPECT_TRUE(w->IsMouseTarget(39, 59));
    EXPECT_FALSE(w->IsMouseTarget(40, 30));
    EXPECT_FALSE(w->IsMouseTarget(20, 60));
    EXPECT_FALSE(w->IsMouseTarget(9, 30));
    w->SetEnabled(false);
    EXPECT_FALSE(w->IsMouseTarget(15, 25));
    w->SetEnabled(true);
    w->SetVisible(false);
    EXPECT_FALSE(w->IsMouseTarget(15, 25));
}

TEST(OWidgetFocus, FocusChainAndGivingItBack) {
    WidgetTestWindow win;
    RecordingWidget* first = win.Make("first", nullptr, 0, 0, 10, 10);
    RecordingWidget* second = win.Make("second", nullptr, 0, 0, 10, 10);
    RecordingWidget* inner = win.Make("inner", second, 0, 0, 5, 5);

    // Focus is set at every level: the root holds first as its KeyFocusChild, and the message
    // window holds the root.
    first->SetKeyFocus();
    EXPECT_EQ(win.Root->KeyFocusChild, first);
    EXPECT_EQ(win.Window.KeyFocusChild, win.Root);
    // Focusing inner also focuses its parent, second, within the root. second remembers first as
    // the widget to give the focus back to.
    inner->SetKeyFocus();
    EXPECT_EQ(second->KeyFocusChild, inner);
    EXPECT_EQ(win.Root->KeyFocusChild, second);
    EXPECT_EQ(second->PrevKeyFocus, first);

    // Hiding the focused widget gives the focus back to the one before.
    second->SetVisible(false);
    EXPECT_EQ(win.Root->KeyFocusChild, first);
    // A hidden widget takes no focus.
    second->SetKeyFocus();
    EXPECT_EQ(win.Root->KeyFocusChild, first);

    // Once shown, second takes the focus again with first before it, which the removal below
    // relies on.
    second->SetVisible(true);
    second->SetKeyFocus();
    EXPECT_EQ(win.Root->KeyFocusChild, second);
    // Removing the focused child hands the focus on the same way.
    win.Root->RemoveKeyFocusChild(second);
    EXPECT_EQ(win.Root->KeyFocusChild, first);
}

// A widget that leaves while a sibling would give the focus back to it
// passes that sibling on to the widget before it.
TEST(OWidgetFocus, ALeavingWidgetPassesItsPlaceInTheChainOn) {
    WidgetTestWindow win;
    const auto [a, b, c] = FocusedInTurn(win);
    EXPECT_EQ(c->PrevKeyFocus, b);
    // Deleting b relinks c to a, so hiding c gives the focus to a rather than to a deleted widget.
    delete b;
    EXPECT_EQ(c->PrevKeyFocus, a);
    c->SetVisible(false);
    EXPECT_EQ(win.Root->KeyFocusChild, a);
}

// The first of the chain leaving leaves the next one with nothing to give
// the focus back to: once the rest are hidden, no child has the focus.
TEST(OWidgetFocus, TheFirstOfTheChainLeavingLeavesNoLinkToIt) {
    WidgetTestWindow win;
    const auto [a, b, c] = FocusedInTurn(win);
    // a had no predecessor, so b inherits none.
    delete a;
    EXPECT_EQ(b->PrevKeyFocus, nullptr);
    c->SetVisible(false);
    EXPECT_EQ(win.Root->KeyFocusChild, b);
    // With no predecessor, hiding b leaves the root with no focused child.
    b->SetVisible(false);
    EXPECT_EQ(win.Root->KeyFocusChild, nullptr);
}

TEST(OWidgetFocus, HidingOrDisablingTheCaptureHolderReleasesTheCapture) {
    WidgetTestWindow win;
    RecordingWidget* w = win.Make("w", nullptr, 0, 0, 10, 10);
    // The capture is set directly on the message window. Both hiding and disabling the holder
    // clear it.
    win.Window.CapturedWidget = w;
    w->SetVisible(false);
    EXPECT_EQ(win.Window.CapturedWidget, nullptr);
    w->SetVisible(true);
    win.Window.CapturedWidget = w;
    w->SetEnabled(false);
    EXPECT_EQ(win.Window.CapturedWidget, nullptr);
}

TEST(OWidgetEvents, SendEventBubblesUpToTheFirstTaker) {
    WidgetTestWindow win;
    RecordingWidget* parent = win.Make("parent", nullptr, 0, 0, 10, 10);
    RecordingWidget* child = win.Make("child", parent, 0, 0, 5, 5);
    // Drops the creation log, so only the sends are compared.
    win.TakeLog();

    // No widget claims id 101. The event visits child, parent and root in turn, and SendEvent
    // returns false.
    EXPECT_FALSE(child->SendEvent(child, 101, 3));
    EXPECT_EQ(win.TakeLog(), (std::vector<std::string>{"child.OnEvent(child,101,3)",
                                                       "parent.OnEvent(child,101,3)",
                                                       "root.OnEvent(child,101,3)"}));
    parent->ClaimedIds = {101};
    // parent claims the event, so the walk ends there after two calls and returns true.
    EXPECT_TRUE(child->SendEvent(child, 101, 4));
    EXPECT_EQ(win.TakeLog().size(), 2u);
    child->ClaimedIds = {101};
    // child now claims the event first, so parent isn't called.
    EXPECT_TRUE(child->SendEvent(child, 101, 5));
    EXPECT_EQ(win.TakeLog(), std::vector<std::string>{"child.OnEvent(child,101,5)"});
}

TEST(OWidgetTree, TickTreeReachesHiddenWidgetsOldestFirst) {
    WidgetTestWindow win;
    RecordingWidget* older = win.Make("older", nullptr, 0, 0, 10, 10);
    RecordingWidget* hidden = win.Make("hidden", older, 0, 0, 10, 10);
    RecordingWidget* newer = win.Make("newer", nullptr, 0, 0, 10, 10);
    for (RecordingWidget* w : {win.Root, older, hidden, newer}) w->RecordUpdates = true;
    hidden->SetVisible(false);
    win.TakeLog();

    // TickTree visits every widget, hidden ones included, each parent before its children and
    // older siblings first.
    win.Root->TickTree(7, 60);
    EXPECT_EQ(win.TakeLog(), (std::vector<std::string>{"root.Tick(7,60)", "older.Tick(7,60)",
                                                       "hidden.Tick(7,60)", "newer.Tick(7,60)"}));
    // The update skips hidden subtrees and children updated by their owner.
    newer->UpdateWithParent = false;
    // The frame renders root and older only. hidden is skipped with its subtree, and newer no
    // longer updates with its parent.
    win.Frame();
    EXPECT_EQ(win.TakeLog(), (std::vector<std::string>{"root.Render", "older.Render"}));
}

TEST(OWidgetDeathTest, MisuseIsFatal) {
    // The expected message is matched as a regular expression, which is why the parentheses in the
    // later messages are escaped.
    EXPECT_PANIC(
        {
            LogCapture log;
            OWidget orphan;
            orphan.Create(nullptr);
        },
        "Assertion -> MessageWindow <- failed");
    EXPECT_PANIC(
        {
            LogCapture log;
            OWidget parent;
            OWidget child;
            child.AddToParent(&parent);
        },
        "MessageWindow = NULL, use SetMessageWindow\\(\\) before add any child widget!");
    // WidgetTestWindow(false) leaves the message window without a game window, so creating a child
    // under it fails.
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win(false);
            OWidget child;
            child.Create(&win.Window);
        },
        "GameWindow = NULL, use OGameWindow->SetGameWindow\\(\\) before add any child widget!");
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win;
            win.Root->SetAlign(0);
        },
        "Assertion -> align > 0 <- failed");
    // Deleting a parent while its child is still attached is fatal.
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win;
            RecordingWidget* parent = win.Make("parent", nullptr, 0, 0, 10, 10);
            win.Make("child", parent, 0, 0, 5, 5);
            delete parent;
        },
        "Destroyed widget has unreleased children!");
    // b is a's child, not the root's, so the root rejects it as a parameter.
    EXPECT_PANIC(
        {
            LogCapture log;
            WidgetTestWindow win;
            RecordingWidget* a = win.Make("a", nullptr, 0, 0, 10, 10);
            RecordingWidget* b = win.Make("b", a, 0, 0, 10, 10);
            win.Root->RemoveKeyFocusChild(b);
        },
        "Invalid parameter");
}
