/*
 * Checks that a default sEngineEvent is zeroed apart from its key and its left mouse button. It
 * also checks that the platform key table and translateKey agree in both directions for each named
 * engine key.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/EngineEvent.h"
#include "platform/input/KWindowInput.h"
#include "platform/os/WindowMessages.h"

TEST(EngineEvent, FreshEventIsZeroButForTheKey) {
    const sEngineEvent event;
    EXPECT_EQ(event.Type, ENGINE_EVENT_NONE);
    EXPECT_EQ(event.X, 0.0f);
    EXPECT_EQ(event.Y, 0.0f);
    EXPECT_EQ(event.MouseButton, MOUSE_BUTTON_LEFT);
    EXPECT_EQ(event.WheelDelta, 0);
    EXPECT_EQ(event.Char, 0);
    EXPECT_EQ(event.VirtualKey, 0);
    EXPECT_EQ(event.MessageId, 0);
    EXPECT_EQ(event.Key, 100);
    EXPECT_EQ(event.LParam, 0);
    const sEngineEvent::sTouchData zero;
    // This compares raw bytes with a default sTouchData. The size check below pins the struct at
    // eight int32_t fields, so no padding escapes the comparison.
    EXPECT_EQ(std::memcmp(&event.Touch, &zero, sizeof zero), 0);
    EXPECT_EQ(sizeof(sEngineEvent::sTouchData), 8 * sizeof(int32_t));
}

TEST(EngineEvent, NamedKeysAreThePlatformsIndices) {
    struct Case {
        int32_t index;
        int32_t virtualKey;
    };
    // Letters map to their uppercase character codes, and F11 maps to VK_F1 + 10, so the platform
    // function key codes must run in order.
    const Case kCases[] = {
        {ENGINE_KEY_LEFT, static_cast<int32_t>(os::VK_LEFT)},
        {ENGINE_KEY_RIGHT, static_cast<int32_t>(os::VK_RIGHT)},
        {ENGINE_KEY_SPACE, static_cast<int32_t>(os::VK_SPACE)},
        {ENGINE_KEY_RETURN, static_cast<int32_t>(os::VK_RETURN)},
        {ENGINE_KEY_BACKSPACE, static_cast<int32_t>(os::VK_BACK)},
        {ENGINE_KEY_F11, static_cast<int32_t>(os::VK_F1) + 10},
        {ENGINE_KEY_C, 'C'},
        {ENGINE_KEY_E, 'E'},
        {ENGINE_KEY_H, 'H'},
        {ENGINE_KEY_S, 'S'},
        {ENGINE_KEY_DELETE, static_cast<int32_t>(os::VK_DELETE)},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(KWindowInput::keyTable[c.index], c.virtualKey) << "index " << c.index;
        EXPECT_EQ(KWindowInput::translateKey(c.virtualKey), c.index) << "index " << c.index;
    }
    // A code with no entry in the table translates to ENGINE_KEY_NONE.
    EXPECT_EQ(KWindowInput::translateKey(0x100), ENGINE_KEY_NONE);
}
