/*
 * Tests the touch emulation mode of the window. A held left button becomes touch begin, move and
 * end events followed by ordinary mouse events. The release is held back until ticks reach 20 ms,
 * and two begins less than 500 ms apart add a double tap. Describe reduces events to strings and
 * take drains them.
 */
#include "tests/platform/input/WindowFixture.h"
#include "tests/support/FakeClock.h"

namespace {

// type, x, y, button, then the touch fields that matter.
std::string Describe(const KWindowEvent& e) {
    // Fields are the type number, x,y, then b and the button. Touch and double-tap events add p
    // and the phase, the touch position, and prev with the previous position, so a begin reads
    // prev -1,-1.
    std::string text = std::to_string(e.type) + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " b" +
                       std::to_string(e.button);
    if (e.type == KEVENT_TOUCH || e.type == KEVENT_DOUBLE_TAP)
        text += " p" + std::to_string(e.touchPhase) + " " + std::to_string(e.touchX) + "," +
                std::to_string(e.touchY) + " prev " + std::to_string(e.touchPrevX) + "," +
                std::to_string(e.touchPrevY);
    return text;
}

}  // namespace

class KTouchEmulatorTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window.setTouchEmulation(true);
    }

    void at(int x, int y) {
        // Sets the fake system cursor that the window procedure reads as the press position.
        system.cursorX = x;
        system.cursorY = y;
    }

    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const KWindowEvent& e : events()) out.push_back(Describe(e));
        // Clearing after reading means each expectation sees only what the last sends produced.
        events().clear();
        return out;
    }

    // The fake clock is constructed with 5000; the double-tap test moves it with Advance.
    testsupport::FakeClock clock{5000};
};

TEST_F(KTouchEmulatorTest, LeftPressBecomesTouchBeginFollowedByMouseEvents) {
    at(40, 30);
    send(os::WM_LBUTTONDOWN);
    ASSERT_EQ(events().size(), 3u);
    const KWindowEvent& touch = events()[0];
    EXPECT_EQ(touch.type, KEVENT_TOUCH);
    EXPECT_EQ(touch.touchPhase, K_TOUCH_BEGIN);
    EXPECT_EQ(touch.touchCount, 1);
    EXPECT_EQ(touch.touchIndex, 0);
    EXPECT_EQ(touch.touchAux, 1);
    EXPECT_EQ(touch.messageId, os::WM_LBUTTONDOWN);
    // The emulator's own events are zero apart from what it names.
    EXPECT_EQ(events()[1].duvoKey, 0);
    EXPECT_EQ(events()[2].messageId, 0u);
    // The touch event itself carries 0,0 and button 1; the mouse events after it carry the cursor
    // position.
    EXPECT_EQ(take(), (std::vector<std::string>{"100 0,0 b1 p0 40,30 prev -1,-1", "1 40,30 b0", "3 40,30 b1"}));
    EXPECT_EQ(KWindowInput::lastTouchX, 40);
    EXPECT_EQ(KWindowInput::getMouseX(), 40);  // the touch, not the cursor
    at(90, 90);
    EXPECT_EQ(KWindowInput::getMouseX(), 40);
    EXPECT_EQ(KWindowInput::getCursorX(), 90);

    send(os::WM_MOUSEMOVE);
    // A move with the button held is phase 1, with the begin point as its previous position.
    EXPECT_EQ(take(), (std::vector<std::string>{"100 0,0 b0 p1 90,90 prev 40,30", "1 90,90 b0"}));
}

TEST_F(KTouchEmulatorTest, RightAndMiddlePressesAndFreeMovesAreDropped) {
    for (uint32_t message : {os::WM_RBUTTONDOWN, os::WM_MBUTTONDOWN, os::WM_RBUTTONDBLCLK, os::WM_MOUSEMOVE,
                             os::WM_LBUTTONUP, os::WM_RBUTTONUP})
        send(message);
    EXPECT_TRUE(events().empty());
    send(os::WM_ACTIVATE, os::WA_INACTIVE);  // not pressed: passes unchanged
    EXPECT_EQ(take(), std::vector<std::string>{"14 0,0 b0"});
}

TEST_F(KTouchEmulatorTest, ReleaseArrivesTwentyMillisecondsAfterTheTouchEnds) {
    at(10, 20);
    send(os::WM_LBUTTONDOWN);
    take();
    at(12, 22);
    send(os::WM_LBUTTONUP);
    EXPECT_EQ(take(), (std::vector<std::string>{"100 0,0 b1 p2 12,22 prev 10,20", "1 12,22 b0"}));
    // Ticks add up. 19 releases nothing; one more reaches 20 and sends the delayed button-up and a
    // move to -1000,-1000. Later ticks send nothing.
    KTouchEmulator::tick(19, Record);
    EXPECT_TRUE(events().empty());
    KTouchEmulator::tick(1, Record);
    EXPECT_EQ(take(), (std::vector<std::string>{"2 12,22 b1", "1 -1000,-1000 b1"}));
    KTouchEmulator::tick(100, Record);
    EXPECT_TRUE(events().empty());
}

TEST_F(KTouchEmulatorTest, DeactivationEndsATouch) {
    at(5, 6);
    send(os::WM_LBUTTONDOWN);
    take();
    send(os::WM_ACTIVATE, os::WA_INACTIVE);
    EXPECT_EQ(take(), (std::vector<std::string>{"100 0,0 b0 p2 5,6 prev 5,6", "1 5,6 b0"}));
}

TEST_F(KTouchEmulatorTest, DoubleTapNeedsTwoBeginsWithin500Milliseconds) {
    for (uint32_t gap : {499u, 500u}) {
        SCOPED_TRACE(gap);
        // reset clears the emulator state, so each gap is tried from a fresh first tap.
        KTouchEmulator::reset();
        at(50, 60);
        send(os::WM_LBUTTONDOWN);
        send(os::WM_LBUTTONUP);
        take();
        testsupport::FakeClock::Advance(gap);
        // A second press before the delayed release flushes that release first.
        send(os::WM_LBUTTONDBLCLK);
        std::vector<std::string> expected = {"2 50,60 b1", "1 -1000,-1000 b1"};
        // A gap of exactly 500 gives no double tap, so the limit is strict. The tap event carries
        // prev 0,0.
        if (gap < 500) expected.push_back("106 0,0 b0 p0 50,60 prev 0,0");
        expected.insert(expected.end(), {"100 0,0 b1 p0 50,60 prev -1,-1", "1 50,60 b0", "3 50,60 b1"});
        if (gap < 500) expected.insert(expected.end(), {"1 50,60 b0", "8 50,60 b1"});
        EXPECT_EQ(take(), expected);
    }
}
