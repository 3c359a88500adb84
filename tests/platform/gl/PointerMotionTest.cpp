// Every pointer motion reaches the window procedure at its client position
// and the drawn cursor follows it: motion events made by the program's own
// event source, and absolute moves on the X server as other clients make
// them (XTest's motion, a warp by another client), which SDL's global
// pointer state does not see.
#include <SDL2/SDL.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/input/KWindowInput.h"
#include "platform/os/Window.h"
#include "tests/platform/gl/DrawFixture.h"
#include "tests/platform/gl/OtherClientPointer.h"
#include "tests/support/VirtualScreen.h"

namespace {

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

std::vector<Point> gMoves;
bool RecordMove(KWindowEvent* event) {
    if (event->type == KEVENT_MOUSE_MOVE) gMoves.push_back({event->x, event->y});
    return true;
}

// The pointer is shared by every window of a screen: other tests' windows
// opening under it and their pointer moves would reach this window too, so
// these tests run on a screen of their own.
class PointerMotionTest : public DrawFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Display.Started()) << "no virtual screen: " << Display.ErrorText();
        DrawFixture::SetUp();
        if (HasFatalFailure()) return;
        gMoves.clear();
        Window->setEventCallback(RecordMove);
        Window->pumpMessages();
    }
    os::WindowHandle Hwnd() { return Window->getHwnd(); }

    testsupport::OwnVirtualDisplay Display{1280, 1024};

    // Repeats the move until the window has seen a motion to the point: the
    // server may deliver the first move before the window is mapped.
    bool MoveUntilSeen(Point to, const std::function<void()>& move) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            move();
            for (int wait = 0; wait < 10; ++wait) {
                os::WaitAndPumpMessages(Hwnd(), 25);
                if (!gMoves.empty() && gMoves.back() == to) return true;
            }
        }
        return false;
    }

    // The drawn cursor's tip (dark) and body (light) at the point, on grey.
    void ExpectCursorDrawnAt(Point at) {
        Clear(0.5f, 0.5f, 0.5f);
        KWindowInput::drawSoftwareCursor();
        const Frame frame = Read();
        EXPECT_LT(Red(frame.at(at.x, at.y)), 64) << "no cursor tip at (" << at.x << ", " << at.y << ")";
        EXPECT_GT(Red(frame.at(at.x + 2, at.y + 5)), 192) << "no cursor body below (" << at.x << ", " << at.y << ")";
    }
    static int Red(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
};

TEST_F(PointerMotionTest, InjectedMotionReachesTheProcedureAndMovesTheDrawnCursor) {
    for (const Point at : {Point{200, 150}, Point{613, 401}}) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(Hwnd());
        event.motion.x = at.x;
        event.motion.y = at.y;
        SDL_PushEvent(&event);
        Window->pumpMessages();
        ASSERT_FALSE(gMoves.empty());
        EXPECT_EQ(gMoves.back(), at);
        ExpectCursorDrawnAt(at);
    }
}

TEST_F(PointerMotionTest, AbsoluteMovesOfOtherClientsMoveTheDrawnCursor) {
    OtherClientPointer pointer(Hwnd());
    if (!pointer.usable()) GTEST_SKIP() << "needs an X display with XTest";

    const Point first{300, 250};
    ASSERT_TRUE(MoveUntilSeen(first, [&] { pointer.moveWithXTest(first.x, first.y); }));
    ExpectCursorDrawnAt(first);

    // A warp, as command-line pointer tools make: SDL's global pointer state
    // never learns of it.
    const Point second{520, 90};
    ASSERT_TRUE(MoveUntilSeen(second, [&] { pointer.warp(second.x, second.y); }));
    ExpectCursorDrawnAt(second);
}

}  // namespace
