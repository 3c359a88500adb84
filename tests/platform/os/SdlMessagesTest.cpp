/*
 * Checks os::TranslateSdlEvent, which turns each SDL event into zero or more Win32-style messages
 * for one window. It also checks the pointer record the translation keeps, and
 * IsAcceleratorMessage. Small builders fill only the SDL_Event fields each kind needs and zero the
 * rest. The table feeds each case's events in order through one fresh SdlInputState. State a case
 * builds up, such as held Alt or Shift or the last pointer position, carries from event to event
 * but never between cases.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/os/SdlMessages.h"
#include "platform/os/Window.h"

using namespace os;

namespace {

// Every translated message must carry this handle, and the context-menu message also carries it in
// wParam.
const WindowHandle kWindow = reinterpret_cast<WindowHandle>(0x2000);

// repeat marks an SDL auto-repeat press, and mod is the modifier state reported with the key.
SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a nul. The table
// expects text split into UTF-16 units with one WM_CHAR each: a character past 0xFFFF becomes a
// surrogate pair, and malformed UTF-8 yields U+FFFD replacement characters.
SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

// clicks is SDL's count of quick presses in a row. The table shows 2 turning a press into a
// double-click message and 3 giving a plain press again.
SDL_Event Button(bool down, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// state is SDL's button mask, which the table expects as MK_ flags in wParam.
SDL_Event Motion(int x, int y, uint32_t state = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = state;
    return event;
}

// y counts wheel notches, and direction says whether SDL reports them flipped.
SDL_Event Wheel(int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = direction;
    return event;
}

// what is one of SDL's window event kinds; the table covers focus, close and leave.
SDL_Event WindowEvent(uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The table expects SDL_QUIT to become WM_CLOSE, the same message as a window close request.
SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// lParam is kept as 32 bits, and the test compares it with only the low 32 bits of the real one.
struct Expected {
    uint32_t message;
    WPARAM wParam;
    uint32_t lParam;
};

// One named scenario: its events go through the translator in order, and all the messages they
// produce, joined, must equal messages exactly.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expected> messages;
};

// A key release sets both the previous-state and transition bits, while an auto-repeat press sets
// only the previous-state bit.
constexpr uint32_t kUp = KEY_PREVIOUS_STATE_BIT | KEY_TRANSITION_BIT;
// Puts a wheel delta in the high 16 bits as a signed 16-bit value: -120 becomes 0xFF88, so
// Wheel16(-120) is 0xFF880000.
constexpr uint32_t Wheel16(int delta) { return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16; }

// Key lParams follow the Win32 keystroke layout: a repeat count of 1 in the low word, the scan
// code from bit 16 and flag bits above it. Mouse lParams hold x in the low word and y in the high
// word, so a motion to (-3, 7) gives 0xFFFD | 7 << 16. Each wheel notch is its own message of
// ±120, so Wheel(-2) gives two. Wheel messages carry the last pointer position, which is 0 when no
// motion came first.
const Case kCases[] = {
    {"key A", {Key(true, SDL_SCANCODE_A, SDLK_a), Key(false, SDL_SCANCODE_A, SDLK_a)},
     {{WM_KEYDOWN, 'A', 1 | 0x1E << 16}, {WM_KEYUP, 'A', 1 | 0x1E << 16 | kUp}}},
    {"auto-repeat keeps the previous-state bit", {Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true)},
     {{WM_KEYDOWN, 'A', 1 | 0x1E << 16 | KEY_PREVIOUS_STATE_BIT}}},
    {"letters follow the layout", {Key(true, SDL_SCANCODE_Q, SDLK_a)}, {{WM_KEYDOWN, 'A', 1 | 0x10 << 16}}},
    {"Alt+A is a system key", {Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_LALT)},
     {{WM_SYSKEYDOWN, 'A', 1 | 0x1E << 16 | KEY_ALT_BIT}}},
    {"Alt+Return released", {Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT)},
     {{WM_SYSKEYUP, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT | kUp}}},
    {"Alt let go just before Return: still Alt+Return",
     {Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
      Key(false, SDL_SCANCODE_LALT, SDLK_LALT), Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN)},
     {{WM_SYSKEYDOWN, VK_MENU, 1 | 0x38 << 16 | KEY_ALT_BIT},
      {WM_SYSKEYDOWN, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT},
      {WM_KEYUP, VK_MENU, 1 | 0x38 << 16 | kUp},
      {WM_SYSKEYUP, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT | kUp}}},
    {"Return pressed alone stays plain after an Alt+Return",
     {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
      Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN)},
     {{WM_SYSKEYDOWN, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT},
      {WM_SYSKEYUP, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT | kUp},
      {WM_KEYDOWN, VK_RETURN, 1 | 0x1C << 16},
      {WM_KEYUP, VK_RETURN, 1 | 0x1C << 16 | kUp}}},
    {"Return typed with AltGr and let go after it stays a plain Return",
     {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL),
      Key(true, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_LCTRL | KMOD_RALT),
      Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL | KMOD_RALT),
      Key(false, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_LCTRL), Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL),
      Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN)},
     {{WM_KEYDOWN, VK_CONTROL, 1 | 0x1D << 16},
      {WM_KEYDOWN, VK_MENU, 1 | 0x38 << 16 | KEY_EXTENDED_BIT | KEY_ALT_BIT},
      {WM_KEYDOWN, VK_RETURN, 1 | 0x1C << 16 | KEY_ALT_BIT},
      {WM_KEYUP, VK_MENU, 1 | 0x38 << 16 | KEY_EXTENDED_BIT | kUp},
      {WM_KEYUP, VK_CONTROL, 1 | 0x1D << 16 | kUp},
      {WM_KEYUP, VK_RETURN, 1 | 0x1C << 16 | kUp}}},
    {"AltGr types instead", {Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | KMOD_LCTRL)},
     {{WM_KEYDOWN, 'Q', 1 | 0x10 << 16 | KEY_ALT_BIT}}},
    {"F10 is a system key without Alt", {Key(true, SDL_SCANCODE_F10, SDLK_F10), Key(false, SDL_SCANCODE_F10, SDLK_F10)},
     {{WM_SYSKEYDOWN, VK_F10, 1 | 0x44 << 16}, {WM_SYSKEYUP, VK_F10, 1 | 0x44 << 16 | kUp}}},
    {"arrows are extended keys", {Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT)},
     {{WM_KEYDOWN, VK_LEFT, 1 | 0x4B << 16 | KEY_EXTENDED_BIT}}},
    {"both shifts read as VK_SHIFT", {Key(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT)},
     {{WM_KEYDOWN, VK_SHIFT, 1 | 0x36 << 16}}},
    {"keypad without Num Lock", {Key(true, SDL_SCANCODE_KP_8, SDLK_KP_8)}, {{WM_KEYDOWN, VK_UP, 1 | 0x48 << 16}}},
    {"keypad with Num Lock", {Key(true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM)},
     {{WM_KEYDOWN, VK_NUMPAD0 + 8, 1 | 0x48 << 16}}},
    {"unknown keys give nothing", {Key(true, SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT)}, {}},
    {"text A", {Text("A")}, {{WM_CHAR, 0x41, 1}}},
    {"text outside Latin-1", {Text("\xD0\x96")}, {{WM_CHAR, 0x416, 1}}},
    {"text outside the BMP is two units", {Text("\xF0\x9F\x98\x80")}, {{WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
    {"broken UTF-8", {Text("\xC3(")}, {{WM_CHAR, 0xFFFD, 1}, {WM_CHAR, '(', 1}}},
    {"Latin-1 letter is one unit", {Text("\xC3\xA9")}, {{WM_CHAR, 0xE9, 1}}},
    {"overlong, surrogate, stray and cut-off bytes are each replaced",
     {Text("\xC0\xAF" "\xED\xA0\x80" "\x80" "\xE2\x82")},
     {{WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1},
      {WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1}, {WM_CHAR, 0xFFFD, 1}}},
    {"click run: the second press is a double click",
     {Button(true, SDL_BUTTON_LEFT, 1, 10, 20), Button(false, SDL_BUTTON_LEFT, 1, 10, 20),
      Button(true, SDL_BUTTON_LEFT, 2, 10, 20), Button(false, SDL_BUTTON_LEFT, 2, 10, 20),
      Button(true, SDL_BUTTON_LEFT, 3, 10, 20)},
     {{WM_LBUTTONDOWN, MK_LBUTTON, 10 | 20 << 16},
      {WM_LBUTTONUP, 0, 10 | 20 << 16},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 10 | 20 << 16},
      {WM_LBUTTONUP, 0, 10 | 20 << 16},
      {WM_LBUTTONDOWN, MK_LBUTTON, 10 | 20 << 16}}},
    {"middle double click with Shift held",
     {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Button(true, SDL_BUTTON_MIDDLE, 2, 1, 2)},
     {{WM_KEYDOWN, VK_SHIFT, 1 | 0x2A << 16}, {WM_MBUTTONDBLCLK, MK_MBUTTON | MK_SHIFT, 1 | 2 << 16}}},
    {"right release brings the context menu",
     {Button(true, SDL_BUTTON_RIGHT, 1, 5, 6), Button(false, SDL_BUTTON_RIGHT, 1, 5, 6)},
     {{WM_RBUTTONDOWN, MK_RBUTTON, 5 | 6 << 16},
      {WM_RBUTTONUP, 0, 5 | 6 << 16},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(kWindow), 5 | 6 << 16}}},
    {"motion with the left button, negative position", {Motion(-3, 7, SDL_BUTTON_LMASK)},
     {{WM_MOUSEMOVE, MK_LBUTTON, 0xFFFD | 7 << 16}}},
    {"wheel up and down in steps of 120", {Motion(4, 5), Wheel(1), Wheel(-2)},
     {{WM_MOUSEMOVE, 0, 4 | 5 << 16},
      {WM_MOUSEWHEEL, Wheel16(120), 4 | 5 << 16},
      {WM_MOUSEWHEEL, Wheel16(-120), 4 | 5 << 16},
      {WM_MOUSEWHEEL, Wheel16(-120), 4 | 5 << 16}}},
    {"flipped wheel", {Wheel(1, SDL_MOUSEWHEEL_FLIPPED)}, {{WM_MOUSEWHEEL, Wheel16(-120), 0}}},
    {"focus", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
     {{WM_ACTIVATE, WA_ACTIVE, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}}},
    {"close request and quit", {WindowEvent(SDL_WINDOWEVENT_CLOSE), Quit()}, {{WM_CLOSE, 0, 0}, {WM_CLOSE, 0, 0}}},
    {"leaving the client area", {Motion(30, 40), WindowEvent(SDL_WINDOWEVENT_LEAVE)},
     {{WM_MOUSEMOVE, 0, 30 | 40 << 16}, {WM_NCMOUSEMOVE, HTNOWHERE, 30 | 40 << 16}}},
};

}  // namespace

TEST(SdlMessages, TranslationTable) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        SdlInputState state;
        std::vector<Message> got;
        for (const SDL_Event& event : test.events) {
            std::vector<Message> part = TranslateSdlEvent(event, kWindow, state);
            got.insert(got.end(), part.begin(), part.end());
        }
        // ASSERT_EQ returns from the whole test, so a count mismatch also stops the remaining
        // cases. It must come before test.messages is indexed by got's size.
        ASSERT_EQ(got.size(), test.messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].window, kWindow);
            EXPECT_EQ(got[i].message, test.messages[i].message);
            EXPECT_EQ(got[i].wParam, test.messages[i].wParam);
            EXPECT_EQ(static_cast<uint32_t>(got[i].lParam), test.messages[i].lParam);
        }
    }
}

// The window's own record of the pointer: set by every motion and click in
// it, given up when the pointer leaves.
TEST(SdlMessages, PointerIsInsideFromAMotionOrClickUntilItLeaves) {
    SdlInputState state;
    EXPECT_FALSE(state.pointerInside);
    TranslateSdlEvent(Motion(30, 40), kWindow, state);
    EXPECT_TRUE(state.pointerInside);
    EXPECT_EQ(state.mouseX, 30);
    EXPECT_EQ(state.mouseY, 40);
    TranslateSdlEvent(WindowEvent(SDL_WINDOWEVENT_LEAVE), kWindow, state);
    EXPECT_FALSE(state.pointerInside);
    // A button press alone, with no motion before it, marks the pointer inside again at the
    // click's position.
    TranslateSdlEvent(Button(true, SDL_BUTTON_LEFT, 1, 7, 9), kWindow, state);
    EXPECT_TRUE(state.pointerInside);
    EXPECT_EQ(state.mouseX, 7);
    EXPECT_EQ(state.mouseY, 9);
}

// Only presses are taken: Alt+Return and F10 going down as system keys. Their releases, a plain
// Return, and Alt with a letter all pass through.
TEST(SdlMessages, AcceleratorsTakeAltReturnAndF10Presses) {
    struct {
        uint32_t message;
        WPARAM key;
        uint32_t lParam;
        bool taken;
    } cases[] = {
        {WM_SYSKEYDOWN, VK_RETURN, KEY_ALT_BIT, true},
        {WM_KEYDOWN, VK_RETURN, 0, false},
        {WM_SYSKEYUP, VK_RETURN, KEY_ALT_BIT, false},  // still reaches the window as Alt+Return
        {WM_SYSKEYDOWN, VK_F10, 0, true},
        {WM_SYSKEYUP, VK_F10, 0, false},
        {WM_SYSKEYDOWN, 'A', KEY_ALT_BIT, false},
    };
    for (const auto& test : cases) {
        Message message;
        message.message = test.message;
        message.wParam = test.key;
        message.lParam = test.lParam;
        EXPECT_EQ(IsAcceleratorMessage(message), test.taken) << test.message << " " << test.key;
    }
}
