/*
 * Tests the window procedure that turns system messages into KWindowEvent records for the game
 * callback. A table of cases checks each event's fields after one message, with the cursor mapped
 * to fixed game coordinates. The other tests cover cutting positions to 16 bits, a consuming
 * callback, a message hook and a window without user data. They also cover how activation, frame
 * moves and WM_SETCURSOR show, hide or pick the system cursor.
 */
#include "tests/platform/input/WindowFixture.h"

namespace {

// Unset fields default to an event with only a type. filled false marks an event whose position,
// message id and lParam are expected to be zero, as for the key-character event ahead of a
// character.
struct ExpectedEvent {
    int32_t type;
    int32_t button = 0;
    int32_t keyByte = 0;
    int32_t virtualKey = 0;
    int32_t duvoKey = K_NO_KEY;
    int32_t character = 0;
    int32_t wheelDelta = 0;
    bool filled = true;  // position, message id and lParam filled in
};

struct Case {
    const char* name;
    uint32_t message;
    os::WPARAM wParam;
    os::LPARAM lParam;
    std::vector<ExpectedEvent> events;
};

// Repeat count 1 in the low word and scan code 0x1E in bits 16 to 23. Key down reports that scan
// code as keyByte, while key up reports the virtual key.
const os::LPARAM kScanA = 1 | 0x1E << 16;

// Characters below 256 give a key-character event ahead of the character event; from 256 up only
// the character event comes. Double clicks add a press before the double click, with buttons
// numbered 1 left, 2 right and 3 middle. The wheel delta is wParam's high word read as signed, so
// 0xFF88 gives -120.
const Case kCases[] = {
    {"character below 256", os::WM_CHAR, 0x41, 1,
     {{KEVENT_KEY_CHAR, 0, 0x41, 0, K_NO_KEY, 0, 0, false}, {KEVENT_CHAR, 0, 0, 0, K_NO_KEY, 0x41}}},
    {"character of 256 or more", os::WM_CHAR, 0x416, 1, {{KEVENT_CHAR, 0, 0, 0, K_NO_KEY, 0x416}}},
    // What the text input makes of malformed UTF-8 never becomes a key character.
    {"replacement character", os::WM_CHAR, 0xFFFD, 1, {{KEVENT_CHAR, 0, 0, 0, K_NO_KEY, 0xFFFD}}},
    {"key down", os::WM_KEYDOWN, 'A', kScanA, {{KEVENT_KEY_DOWN, 0, 0x1E, 'A', 25}}},
    {"key up", os::WM_KEYUP, 'A', kScanA, {{KEVENT_KEY_UP, 0, 'A', 'A', 25}}},
    {"Shift reads as 6", os::WM_KEYDOWN, os::VK_SHIFT, 0, {{KEVENT_KEY_DOWN, 0, 0, os::VK_SHIFT, 6}}},
    {"Control reads as 9", os::WM_KEYUP, os::VK_CONTROL, 0, {{KEVENT_KEY_UP, 0, os::VK_CONTROL, os::VK_CONTROL, 9}}},
    {"virtual key above 255", os::WM_KEYDOWN, 0x141, 0, {{KEVENT_KEY_DOWN, 0, 0, 0x141, K_NO_KEY}}},
    {"key outside the table", os::WM_KEYDOWN, os::VK_PAUSE, 0, {{KEVENT_KEY_DOWN, 0, 0, os::VK_PAUSE, K_NO_KEY}}},
    {"Alt+Return", os::WM_SYSKEYUP, os::VK_RETURN, static_cast<os::LPARAM>(os::KEY_ALT_BIT), {{KEVENT_ALT_ENTER}}},
    {"Return released without Alt", os::WM_SYSKEYUP, os::VK_RETURN, 0, {}},
    {"left double click", os::WM_LBUTTONDBLCLK, 0, 0, {{KEVENT_MOUSE_DOWN, 1}, {KEVENT_DOUBLE_CLICK, 1}}},
    {"middle double click", os::WM_MBUTTONDBLCLK, 0, 0, {{KEVENT_MOUSE_DOWN, 3}, {KEVENT_DOUBLE_CLICK, 3}}},
    {"right press", os::WM_RBUTTONDOWN, 0, 0, {{KEVENT_MOUSE_DOWN, 2}}},
    {"middle release", os::WM_MBUTTONUP, 0, 0, {{KEVENT_MOUSE_UP, 3}}},
    {"move", os::WM_MOUSEMOVE, 0, 0, {{KEVENT_MOUSE_MOVE}}},
    {"wheel toward the user", os::WM_MOUSEWHEEL, static_cast<os::WPARAM>(0xFF88) << 16, 0,
     {{KEVENT_WHEEL, 0, 0, 0, K_NO_KEY, 0, -120}}},
    {"context menu", os::WM_CONTEXTMENU, 0, 0, {{KEVENT_CONTEXT_MENU}}},
    {"close makes no event", os::WM_CLOSE, 0, 0, {}},
};

}  // namespace

using KWindowProcedureTest = WindowFixture;

TEST_F(KWindowProcedureTest, MessagesBecomeEvents) {
    // Cursor at client (100, 50) with the game area offset by 10 and halved.
    system.cursorX = 100;
    system.cursorY = 50;
    KWindowInput::setMouseMapping(10, 0, 0.5f, 0.5f);
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Cleared for each case so the size check counts only this message's events.
        events().clear();
        send(test.message, test.wParam, test.lParam);
        ASSERT_EQ(events().size(), test.events.size());
        for (size_t i = 0; i < events().size(); ++i) {
            const KWindowEvent& got = events()[i];
            const ExpectedEvent& want = test.events[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.button, want.button);
            EXPECT_EQ(got.keyByte, want.keyByte);
            EXPECT_EQ(got.virtualKey, want.virtualKey);
            EXPECT_EQ(got.duvoKey, want.duvoKey);
            EXPECT_EQ(got.character, want.character);
            EXPECT_EQ(got.wheelDelta, want.wheelDelta);
            // 45 is (100 - 10) x 0.5 and 25 is 50 x 0.5.
            EXPECT_EQ(got.x, want.filled ? 45 : 0);
            EXPECT_EQ(got.y, want.filled ? 25 : 0);
            EXPECT_EQ(got.messageId, want.filled ? test.message : 0u);
            EXPECT_EQ(got.lParam, want.filled ? static_cast<int32_t>(test.lParam) : 0);
            // Only touch events carry touch data.
            EXPECT_EQ(std::vector<int32_t>({got.touchPhase, got.touchCount, got.touchIndex, got.touchAux, got.touchX,
                                            got.touchY, got.touchPrevX, got.touchPrevY}),
                      std::vector<int32_t>(8, 0));
        }
    }
}

TEST_F(KWindowProcedureTest, PositionIsCutTo16Bits) {
    system.cursorX = 70000;  // 70000 + 0.5 truncates to 70000 = 0x11170
    send(os::WM_MOUSEMOVE);
    ASSERT_EQ(events().size(), 1u);
    // Keeping the low 16 bits drops the 0x10000 from 0x11170.
    EXPECT_EQ(events()[0].x, 0x1170);
}

TEST_F(KWindowProcedureTest, ConsumingCallbackSkipsTheWindowsOwnHandling) {
    answer() = false;
    window.systemCursorShown = true;
    // A callback answer of false counts as consumed: the procedure returns 0 and skips hiding the
    // cursor.
    EXPECT_EQ(send(os::WM_MOUSEMOVE), 0);
    EXPECT_TRUE(window.systemCursorShown);  // not hidden again: the event was consumed

    // A close request makes no event, so the callback cannot stop it.
    EXPECT_EQ(send(os::WM_CLOSE), 1);
    // The close still sets the quit flag, posts a quit message and returns 1.
    EXPECT_TRUE(window.getQuitFlag());
    EXPECT_TRUE(os::IsQuitMessagePosted());
}

TEST_F(KWindowProcedureTest, HookAnsweringFalseSuppressesOnlyTheEvent) {
    window.setMessageHook([](os::WindowHandle, uint32_t, os::WPARAM, os::LPARAM) { return false; });
    send(os::WM_LBUTTONDOWN);
    // The hook blocks the press event, but the close is still handled.
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(send(os::WM_CLOSE), 1);
    EXPECT_TRUE(window.getQuitFlag());
}

TEST_F(KWindowProcedureTest, WindowWithoutUserDataGetsDefaultProcessingOnly) {
    os::SetWindowUserData(window.handle, nullptr);
    // With no window found from the user data, the close gets only default processing: result 0,
    // no quit flag and no events.
    EXPECT_EQ(send(os::WM_CLOSE), 0);
    EXPECT_FALSE(window.getQuitFlag());
    EXPECT_TRUE(events().empty());
}

TEST_F(KWindowProcedureTest, ActivationShowsAndHidesTheHiddenCursorWhenWindowed) {
    KWindow::cursorHidden = true;
    os::HideSystemCursor();
    os::CursorRect rect{0, 0, 10, 10};
    os::ClipCursor(window.handle, &rect);

    // Windowed with the cursor hidden, deactivation releases the clip, shows the cursor and sets
    // skipNextWait.
    send(os::WM_ACTIVATE, os::WA_INACTIVE);
    EXPECT_EQ(events().back().type, KEVENT_DEACTIVATE);
    EXPECT_FALSE(system.clipped);
    EXPECT_TRUE(system.cursorVisible);
    EXPECT_TRUE(window.skipNextWait);

    send(os::WM_ACTIVATE, os::WA_CLICKACTIVE);
    EXPECT_EQ(events().back().type, KEVENT_ACTIVATE);
    // Activation hides the cursor again.
    EXPECT_FALSE(system.cursorVisible);
    EXPECT_TRUE(system.calls.empty());  // windowed: not re-activated

    window.fullScreen = true;
    window.skipNextWait = false;
    send(os::WM_ACTIVATE, os::WA_INACTIVE);
    EXPECT_FALSE(system.cursorVisible);  // full screen keeps it hidden
    EXPECT_FALSE(window.skipNextWait);
    // In full screen, WA_ACTIVE leads to one activate call.
    send(os::WM_ACTIVATE, os::WA_ACTIVE);
    EXPECT_EQ(system.calls, std::vector<std::string>{"activate"});
}

TEST_F(KWindowProcedureTest, SystemCursorShowsOverTheFrameOnly) {
    KWindow::cursorHidden = true;
    os::HideSystemCursor();

    // A move over the frame shows the hidden cursor; a client move hides it again only while the
    // window is in front.
    send(os::WM_NCMOUSEMOVE);
    EXPECT_TRUE(window.systemCursorShown);
    EXPECT_TRUE(system.cursorVisible);

    system.foreground = false;
    send(os::WM_MOUSEMOVE);  // not in front: stays shown
    EXPECT_TRUE(window.systemCursorShown);

    system.foreground = true;
    send(os::WM_MOUSEMOVE);
    EXPECT_FALSE(window.systemCursorShown);
    EXPECT_FALSE(system.cursorVisible);
}

TEST_F(KWindowProcedureTest, ArrowCursorOnlyWhileInBackground) {
    // In front, WM_SETCURSOR gets 0; in the background the procedure sets the arrow cursor and
    // returns 1.
    EXPECT_EQ(send(os::WM_SETCURSOR), 0);
    system.foreground = false;
    EXPECT_EQ(send(os::WM_SETCURSOR), 1);
    EXPECT_EQ(system.calls, std::vector<std::string>{"setArrowCursor"});
}
