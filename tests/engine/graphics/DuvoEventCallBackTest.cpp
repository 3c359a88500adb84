/*
 * Checks MakeEngineEvent, which converts a platform KWindowEvent into an sEngineEvent and returns
 * whether the engine takes that type. WindowEvent fills the common fields with distinct nonzero
 * values, so a field that is dropped or swapped shows up. Case tables then drive the type and
 * button mapping, touch phases, the range of duvoKey and the dropped types, with each case named
 * in SCOPED_TRACE.
 */
#include "engine/graphics/DuvoEventCallBack.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace {

KWindowEvent WindowEvent(int32_t type) {
    KWindowEvent event;
    event.type = type;
    event.x = 321;
    event.y = 45;
    event.wheelDelta = -240;
    event.virtualKey = 0x2E;
    event.messageId = 0x0201;
    event.lParam = 0x002D0140;
    return event;
}

struct sMappingCase {
    const char* name;
    KWindowEvent in;
    int32_t type;
    int32_t button;
};

TEST(DuvoEventCallBackTest, TypesAndButtonsFollowTheTable) {
    // with takes the event by value and returns it with only the button changed.
    auto with = [](KWindowEvent event, int32_t button) {
        event.button = button;
        return event;
    };
    // Buttons map only from the known K_BUTTON values. Button 7, and events where no button was
    // set, come out as MOUSE_BUTTON_LEFT.
    const sMappingCase kCases[] = {
        {"none", WindowEvent(KEVENT_NONE), ENGINE_EVENT_NONE, MOUSE_BUTTON_LEFT},
        {"move", WindowEvent(KEVENT_MOUSE_MOVE), ENGINE_EVENT_MOUSE_MOVE, MOUSE_BUTTON_LEFT},
        {"left press", with(WindowEvent(KEVENT_MOUSE_DOWN), K_BUTTON_LEFT), ENGINE_EVENT_MOUSE_DOWN,
         MOUSE_BUTTON_LEFT},
        {"right press", with(WindowEvent(KEVENT_MOUSE_DOWN), K_BUTTON_RIGHT), ENGINE_EVENT_MOUSE_DOWN,
         MOUSE_BUTTON_RIGHT},
        {"middle release", with(WindowEvent(KEVENT_MOUSE_UP), K_BUTTON_MIDDLE), ENGINE_EVENT_MOUSE_UP,
         MOUSE_BUTTON_MIDDLE},
        {"middle double click", with(WindowEvent(KEVENT_DOUBLE_CLICK), K_BUTTON_MIDDLE),
         ENGINE_EVENT_MOUSE_DOUBLE_CLICK, MOUSE_BUTTON_MIDDLE},
        {"unknown button", with(WindowEvent(KEVENT_MOUSE_DOWN), 7), ENGINE_EVENT_MOUSE_DOWN, MOUSE_BUTTON_LEFT},
        {"wheel", WindowEvent(KEVENT_WHEEL), ENGINE_EVENT_MOUSE_WHEEL, MOUSE_BUTTON_LEFT},
        {"char", WindowEvent(KEVENT_KEY_CHAR), ENGINE_EVENT_CHAR, MOUSE_BUTTON_LEFT},
        {"key down", WindowEvent(KEVENT_KEY_DOWN), ENGINE_EVENT_KEY_DOWN, MOUSE_BUTTON_LEFT},
        {"key up", WindowEvent(KEVENT_KEY_UP), ENGINE_EVENT_KEY_UP, MOUSE_BUTTON_LEFT},
        {"context menu", WindowEvent(KEVENT_CONTEXT_MENU), ENGINE_EVENT_CONTEXT_MENU, MOUSE_BUTTON_LEFT},
        {"activate", WindowEvent(KEVENT_ACTIVATE), ENGINE_EVENT_WINDOW_ACTIVATED, MOUSE_BUTTON_LEFT},
        {"deactivate", WindowEvent(KEVENT_DEACTIVATE), ENGINE_EVENT_WINDOW_DEACTIVATED, MOUSE_BUTTON_LEFT},
        {"alt enter", WindowEvent(KEVENT_ALT_ENTER), ENGINE_EVENT_TOGGLE_FULLSCREEN, MOUSE_BUTTON_LEFT},
    };
    for (const sMappingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        sEngineEvent event;
        ASSERT_TRUE(MakeEngineEvent(c.in, event));
        EXPECT_EQ(event.Type, c.type);
        EXPECT_EQ(event.MouseButton, c.button);
        // Every passed type carries the common fields.
        EXPECT_EQ(event.X, 321.0f);
        EXPECT_EQ(event.Y, 45.0f);
        EXPECT_EQ(event.WheelDelta, -240);
        EXPECT_EQ(event.VirtualKey, 0x2E);
        EXPECT_EQ(event.MessageId, 0x0201);
        EXPECT_EQ(event.LParam, 0x002D0140);
        // With duvoKey as WindowEvent leaves it, Key comes out as ENGINE_KEY_NONE, and non-touch
        // types count no touches.
        EXPECT_EQ(event.Key, ENGINE_KEY_NONE);
        EXPECT_EQ(event.Touch.Count, 0);
    }
}

TEST(DuvoEventCallBackTest, KeyUpCarriesTheVirtualKeysLowByte) {
    KWindowEvent in = WindowEvent(KEVENT_KEY_UP);
    in.virtualKey = 0x41;
    in.keyByte = 0x41;  // the platform puts the virtual key's low byte here on a release
    in.duvoKey = 26;
    sEngineEvent event;
    ASSERT_TRUE(MakeEngineEvent(in, event));
    // On key up, Char is taken from keyByte, and duvoKey 26 comes through as key 26.
    EXPECT_EQ(event.Char, 0x41);
    EXPECT_EQ(event.Key, 26);
}

TEST(DuvoEventCallBackTest, TouchPhasesChooseTheTouchTypesAndCopyTheTouch) {
    struct sTouchCase {
        int32_t type, phase, expected, extra;
    };
    // Phases outside the known ones (3 for touch, -1 for multitouch) still return true but give
    // ENGINE_EVENT_NONE. For multitouch, Touch.Extra holds the same value WindowEvent puts in
    // messageId, while single touch leaves it 0.
    const sTouchCase kCases[] = {
        {KEVENT_TOUCH, K_TOUCH_BEGIN, ENGINE_EVENT_TOUCH_BEGIN, 0},
        {KEVENT_TOUCH, K_TOUCH_MOVE, ENGINE_EVENT_TOUCH_MOVE, 0},
        {KEVENT_TOUCH, K_TOUCH_END, ENGINE_EVENT_TOUCH_END, 0},
        {KEVENT_TOUCH, 3, ENGINE_EVENT_NONE, 0},
        {KEVENT_MULTITOUCH, K_TOUCH_BEGIN, ENGINE_EVENT_MULTITOUCH_BEGIN, 0x0201},
        {KEVENT_MULTITOUCH, K_TOUCH_END, ENGINE_EVENT_MULTITOUCH_END, 0x0201},
        {KEVENT_MULTITOUCH, -1, ENGINE_EVENT_NONE, 0x0201},
    };
    for (const sTouchCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.type) + " phase " + std::to_string(c.phase));
        KWindowEvent in = WindowEvent(c.type);
        in.touchPhase = c.phase;
        in.touchCount = 2;
        in.touchAux = 9;
        in.touchIndex = 1;
        in.touchX = 500;
        in.touchY = 600;
        in.touchPrevX = -1;
        in.touchPrevY = -1;
        sEngineEvent event;
        ASSERT_TRUE(MakeEngineEvent(in, event));
        EXPECT_EQ(event.Type, c.expected);
        // All touch fields are copied unchanged for every case, including the ENGINE_EVENT_NONE
        // ones and the negative previous coordinates.
        EXPECT_EQ(event.Touch.Count, 2);
        EXPECT_EQ(event.Touch.Aux, 9);
        EXPECT_EQ(event.Touch.Index, 1);
        EXPECT_EQ(event.Touch.X, 500);
        EXPECT_EQ(event.Touch.Y, 600);
        EXPECT_EQ(event.Touch.PrevX, -1);
        EXPECT_EQ(event.Touch.PrevY, -1);
        EXPECT_EQ(event.Touch.Extra, c.extra);
    }
}

TEST(DuvoEventCallBackTest, KeyIndicesOutsideTheTableBecomeUnknownWithAWarning) {
    struct sKeyCase {
        int32_t duvoKey, expected;
        bool warns;
    };
    const sKeyCase kCases[] = {
        {0, 0, false}, {100, ENGINE_KEY_NONE, false}, {-1, ENGINE_KEY_UNKNOWN, true}, {101, ENGINE_KEY_UNKNOWN, true}};
    for (const sKeyCase& c : kCases) {
        SCOPED_TRACE(c.duvoKey);
        // A fresh capture for each case, so one case's warning cannot satisfy another case's
        // check.
        testsupport::LogCapture log;
        KWindowEvent in = WindowEvent(KEVENT_KEY_DOWN);
        in.duvoKey = c.duvoKey;
        sEngineEvent event;
        ASSERT_TRUE(MakeEngineEvent(in, event));
        EXPECT_EQ(event.Key, c.expected);
        EXPECT_EQ(log.Contains("# WARNING # DuvoEventCallBack() - Unknown duvoEvent->duvoKey"), c.warns);
    }
}

TEST(DuvoEventCallBackTest, TypesTheEngineDoesNotKnowAreDropped) {
    // KEVENT_CHAR is a different type from KEVENT_KEY_CHAR. Like KEVENT_DOUBLE_TAP and the raw
    // values 4 and 300, it is not taken, and the function returns false.
    for (int32_t type : {int32_t(KEVENT_CHAR), int32_t(KEVENT_DOUBLE_TAP), 4, 300}) {
        SCOPED_TRACE(type);
        sEngineEvent event;
        // Preset to a type the function can produce, so any write to the output would show.
        event.Type = ENGINE_EVENT_CHAR;
        EXPECT_FALSE(MakeEngineEvent(WindowEvent(type), event));
        EXPECT_EQ(event.Type, ENGINE_EVENT_CHAR);  // untouched
    }
}

}  // namespace
