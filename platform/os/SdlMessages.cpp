/*
 * Turns SDL events into the Windows-style messages the game's window procedure reads.
 * TranslateSdlEvent dispatches on the event type and returns zero or more messages. Key events
 * look up the physical key in kKeys for its virtual key and scan code, and text input becomes one
 * WM_CHAR per UTF-16 unit. Mouse events update the SdlInputState passed in and carry the held
 * buttons and modifiers, and window events become activation, close and leave messages. The same
 * state object must be passed on every call, since wheel and leave messages use the last pointer
 * position and mouse messages use the modifiers from the last key event.
 */
#include "platform/os/SdlMessages.h"

#include <cstring>

namespace os {
namespace {

// One physical key: its virtual key, the virtual key the keypad gives with
// Num Lock off (0: the same), its set-1 scan code and the extended-key bit.
struct KeyInfo {
    // The SDL key position, the field FindKey matches on.
    SDL_Scancode scancode;
    // For letters, TranslateKey replaces this with the letter the keyboard layout gives.
    uint32_t virtualKey;
    uint32_t keypadOffKey;
    // Goes into bits 16 to 23 of a key message's lParam.
    uint32_t scanCode;
    // Sets KEY_EXTENDED_BIT, which tells apart keys that share a scan code, such as left and right
    // Control.
    bool extended;
};

// Left and right modifiers share one virtual key (VK_CONTROL, VK_SHIFT, VK_MENU) and differ only
// in the extended bit or scan code. A scancode missing from the table gives no key message at all.
const KeyInfo kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0, 0x1E, false}, {SDL_SCANCODE_B, 'B', 0, 0x30, false},
    {SDL_SCANCODE_C, 'C', 0, 0x2E, false}, {SDL_SCANCODE_D, 'D', 0, 0x20, false},
    {SDL_SCANCODE_E, 'E', 0, 0x12, false}, {SDL_SCANCODE_F, 'F', 0, 0x21, false},
    {SDL_SCANCODE_G, 'G', 0, 0x22, false}, {SDL_SCANCODE_H, 'H', 0, 0x23, false},
    {SDL_SCANCODE_I, 'I', 0, 0x17, false}, {SDL_SCANCODE_J, 'J', 0, 0x24, false},
    {SDL_SCANCODE_K, 'K', 0, 0x25, false}, {SDL_SCANCODE_L, 'L', 0, 0x26, false},
    {SDL_SCANCODE_M, 'M', 0, 0x32, false}, {SDL_SCANCODE_N, 'N', 0, 0x31, false},
    {SDL_SCANCODE_O, 'O', 0, 0x18, false}, {SDL_SCANCODE_P, 'P', 0, 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0, 0x10, false}, {SDL_SCANCODE_R, 'R', 0, 0x13, false},
    {SDL_SCANCODE_S, 'S', 0, 0x1F, false}, {SDL_SCANCODE_T, 'T', 0, 0x14, false},
    {SDL_SCANCODE_U, 'U', 0, 0x16, false}, {SDL_SCANCODE_V, 'V', 0, 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0, 0x11, false}, {SDL_SCANCODE_X, 'X', 0, 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0, 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0, 0x2C, false},
    {SDL_SCANCODE_1, '1', 0, 0x02, false}, {SDL_SCANCODE_2, '2', 0, 0x03, false},
    {SDL_SCANCODE_3, '3', 0, 0x04, false}, {SDL_SCANCODE_4, '4', 0, 0x05, false},
    {SDL_SCANCODE_5, '5', 0, 0x06, false}, {SDL_SCANCODE_6, '6', 0, 0x07, false},
    {SDL_SCANCODE_7, '7', 0, 0x08, false}, {SDL_SCANCODE_8, '8', 0, 0x09, false},
    {SDL_SCANCODE_9, '9', 0, 0x0A, false}, {SDL_SCANCODE_0, '0', 0, 0x0B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0, 0x3B, false}, {SDL_SCANCODE_F2, VK_F1 + 1, 0, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0, 0x3D, false}, {SDL_SCANCODE_F4, VK_F1 + 3, 0, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0, 0x3F, false}, {SDL_SCANCODE_F6, VK_F1 + 5, 0, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0, 0x41, false}, {SDL_SCANCODE_F8, VK_F1 + 7, 0, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0, 0x43, false}, {SDL_SCANCODE_F10, VK_F10, 0, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0, 0x57, false}, {SDL_SCANCODE_F12, VK_F12, 0, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0, 0x5C, true},
};

// A linear search that returns the first match, or null for a key the table lacks.
const KeyInfo* FindKey(SDL_Scancode scancode) {
    for (const KeyInfo& key : kKeys)
        if (key.scancode == scancode) return &key;
    return nullptr;
}

Message Make(WindowHandle window, uint32_t id, WPARAM wParam, LPARAM lParam) {
    Message message;
    message.window = window;
    message.message = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

WPARAM MouseKeys(const SdlInputState& state) {
    // state.buttons already holds MK_ flags, so the result serves directly as a mouse message's
    // wParam.
    return state.buttons | (state.shift ? MK_SHIFT : 0) | (state.control ? MK_CONTROL : 0);
}

void TranslateKey(const SDL_KeyboardEvent& key, WindowHandle window, SdlInputState& state,
                  std::vector<Message>& out) {
    const bool down = key.type == SDL_KEYDOWN;
    const uint16_t mod = key.keysym.mod;
    // The modifiers are refreshed from every key event, even one for a key the table lacks, so
    // later mouse messages carry the current Shift and Control.
    state.shift = (mod & KMOD_SHIFT) != 0;
    state.control = (mod & KMOD_CTRL) != 0;
    const KeyInfo* info = FindKey(key.keysym.scancode);
    if (!info) return;

    uint32_t virtualKey = info->virtualKey;
    // Letters follow the keyboard layout, as Windows' virtual keys do.
    if (key.keysym.sym >= 'a' && key.keysym.sym <= 'z' && virtualKey >= 'A' && virtualKey <= 'Z')
        virtualKey = static_cast<uint32_t>(key.keysym.sym - 'a' + 'A');
    // With Num Lock off, the keypad digits and period give navigation keys instead: KP_7 gives
    // VK_HOME, while KP_5 gives VK_CLEAR.
    if (info->keypadOffKey && !(mod & KMOD_NUM)) virtualKey = info->keypadOffKey;

    // Alt with Control is AltGr, which types characters rather than
    // reaching the system menu.
    bool alt = (mod & KMOD_ALT) != 0;
    // A quick hand, like a key-combination tool, may let go of Alt just
    // before Return: the combination still ends as Alt+Return.
    if (virtualKey == VK_RETURN && down && !key.repeat) state.returnWithAlt = alt && !state.control;
    if (virtualKey == VK_RETURN && !down) {
        // Alt held without Control at Return's press makes its release Alt+Return. For example,
        // Alt down, Return down, Alt up, Return up still ends in WM_SYSKEYUP with the Alt bit. The
        // flag is cleared at every release.
        alt = alt || state.returnWithAlt;
        state.returnWithAlt = false;
    }
    // F10 is a system key even without Alt; Alt together with Control is not.
    const bool system = (alt && !state.control) || virtualKey == VK_F10;

    // Bit 0 holds the repeat count of 1 and bits 16 to 23 the scan code, so a first press of a key
    // with scan code 0x1E gives 0x001E0001.
    uint32_t lParam = 1 | (info->scanCode << 16);
    if (info->extended) lParam |= KEY_EXTENDED_BIT;
    if (alt) lParam |= KEY_ALT_BIT;
    // The previous-state bit is set for releases and for auto-repeats; the transition bit only for
    // releases.
    if (!down || key.repeat) lParam |= KEY_PREVIOUS_STATE_BIT;
    if (!down) lParam |= KEY_TRANSITION_BIT;

    uint32_t id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(Make(window, id, virtualKey, static_cast<LPARAM>(lParam)));
}

// Decodes one UTF-8 sequence; malformed input gives U+FFFD and moves on by
// one byte.
uint32_t NextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int extra;
    uint32_t code;
    uint32_t minimum;
    // The lead byte gives the sequence length and its own payload bits: 0xC3 starts a two-byte
    // sequence carrying 0x03.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // Every continuation byte must be 10xxxxxx. A terminating NUL fails the test, so the check
        // stops at the string's end.
        if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) code = (code << 6) | (p[i] & 0x3F);
    // Overlong forms, values above U+10FFFF and surrogates are rejected. For example, C0 80
    // decodes to 0, below the 0x80 minimum, and gives U+FFFD.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
    // The pointer passes the continuation bytes only on success; on any failure it has moved by
    // the lead byte alone.
    p += extra;
    return code;
}

void TranslateText(const char* text, WindowHandle window, std::vector<Message>& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // strnlen keeps the scan within SDL's fixed-size text buffer.
    const unsigned char* end = p + strnlen(text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    while (p < end && *p) {
        uint32_t code = NextCodePoint(p);
        // A code point above U+FFFF becomes a surrogate pair, high unit first. U+1F600 minus
        // 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00. lParam 1 is a repeat count of
        // one.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(Make(window, WM_CHAR, 0xD800 + (code >> 10), 1));
            out.push_back(Make(window, WM_CHAR, 0xDC00 + (code & 0x3FF), 1));
        } else {
            out.push_back(Make(window, WM_CHAR, code, 1));
        }
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button, WindowHandle window, SdlInputState& state,
                     std::vector<Message>& out) {
    uint32_t flag, downId, upId, doubleId;
    // Only the left, right and middle buttons are translated; any other button gives nothing.
    switch (button.button) {
    case SDL_BUTTON_LEFT: flag = MK_LBUTTON, downId = WM_LBUTTONDOWN, upId = WM_LBUTTONUP, doubleId = WM_LBUTTONDBLCLK; break;
    case SDL_BUTTON_RIGHT: flag = MK_RBUTTON, downId = WM_RBUTTONDOWN, upId = WM_RBUTTONUP, doubleId = WM_RBUTTONDBLCLK; break;
    case SDL_BUTTON_MIDDLE: flag = MK_MBUTTON, downId = WM_MBUTTONDOWN, upId = WM_MBUTTONUP, doubleId = WM_MBUTTONDBLCLK; break;
    default: return;
    }
    // A button event also moves the remembered pointer, which later wheel and leave messages use.
    state.mouseX = button.x;
    state.mouseY = button.y;
    state.pointerInside = true;
    const LPARAM position = MakeLParam(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // The flag is set before MouseKeys runs, so a down message includes the pressed button and
        // an up message no longer does.
        state.buttons |= flag;
        // Windows reports every second press of a click run as a double click.
        const bool second = button.clicks >= 2 && button.clicks % 2 == 0;
        // For example, SDL click counts of 1, 2, 3 and 4 give down, double, down, double.
        out.push_back(Make(window, second ? doubleId : downId, MouseKeys(state), position));
    } else {
        state.buttons &= ~flag;
        out.push_back(Make(window, upId, MouseKeys(state), position));
        // A right-button release is followed by WM_CONTEXTMENU, with the window itself as wParam.
        if (button.button == SDL_BUTTON_RIGHT)
            out.push_back(Make(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), position));
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, WindowHandle window, SdlInputState& state,
                    std::vector<Message>& out) {
    // Only whole steps of wheel.y count, and a flipped device's sign is turned back here. y = -3
    // gives three messages of -WHEEL_DELTA; y = 0 gives none.
    int steps = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    const int16_t delta = steps > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    // Windows gives the wheel position in screen coordinates; the window's
    // own procedure reads the cursor instead, so the client position serves.
    const LPARAM position = MakeLParam(state.mouseX, state.mouseY);
    for (int i = 0, n = steps < 0 ? -steps : steps; i < n; ++i) {
        // The low word holds the key flags and the high word the delta as a 16-bit value, so a
        // negative delta is stored as its two's complement.
        const WPARAM wParam = (MouseKeys(state) & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16);
        out.push_back(Make(window, WM_MOUSEWHEEL, wParam, position));
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event, WindowHandle window, SdlInputState& state,
                          std::vector<Message>& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Make(window, WM_ACTIVATE, WA_ACTIVE, 0)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Make(window, WM_ACTIVATE, WA_INACTIVE, 0)); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back(Make(window, WM_CLOSE, 0, 0)); break;
    case SDL_WINDOWEVENT_LEAVE:
        // WM_NCMOUSEMOVE with HTNOWHERE at the last known position tells the window that the
        // pointer has left.
        state.pointerInside = false;
        out.push_back(Make(window, WM_NCMOUSEMOVE, HTNOWHERE, MakeLParam(state.mouseX, state.mouseY)));
        break;
    default: break;
    }
}

}  // namespace

// An event type not handled below gives an empty vector.
std::vector<Message> TranslateSdlEvent(const SDL_Event& event, WindowHandle window, SdlInputState& state) {
    std::vector<Message> out;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key, window, state, out); break;
    case SDL_TEXTINPUT: TranslateText(event.text.text, window, out); break;
    case SDL_MOUSEMOTION:
        state.mouseX = event.motion.x;
        state.mouseY = event.motion.y;
        state.pointerInside = true;
        // Motion replaces the held buttons with SDL's own button mask rather than keeping the
        // flags built up by button events.
        state.buttons = ((event.motion.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0) |
                        ((event.motion.state & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0) |
                        ((event.motion.state & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0);
        out.push_back(Make(window, WM_MOUSEMOVE, MouseKeys(state), MakeLParam(event.motion.x, event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button, window, state, out); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel, window, state, out); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, window, state, out); break;
    // A quit request is sent as WM_CLOSE, the same message as closing the window.
    case SDL_QUIT: out.push_back(Make(window, WM_CLOSE, 0, 0)); break;
    default: break;
    }
    return out;
}

}  // namespace os
