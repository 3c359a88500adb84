/*
 * Runs the game's windows on SDL behind a Windows-style message interface. Each window handle maps
 * to an entry holding its procedure, user data and SdlInputState. PumpMessages and
 * WaitAndPumpMessages pull SDL events and route each one to the window it names; TranslateSdlEvent
 * turns it into messages, which are sent to that window's procedure, with Alt+Return and plain F10
 * key-downs held back. Most cursor, focus and title calls go through a replaceable WindowSystem,
 * whose SDL default skips its work until the video subsystem is up. A counter like Windows'
 * ShowCursor decides whether the cursor shows, and animated cursors pick their picture by elapsed
 * time.
 */
#include "platform/os/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/os/Clock.h"
#include "platform/os/SdlMessages.h"

namespace os {
namespace {

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

constexpr uint64_t kJiffiesPerSecond = 60;
// How long a wait for events goes without pumping SDL's own sources. A
// focus change SDL holds back comes within one slice after its delay (200 ms
// in SDL 2's X11 driver) runs out; slices longer than that delay wake a game
// waiting in the background only about three times a second.
constexpr int kWaitSliceMs = 300;

// Converts 60ths of a second to milliseconds, rounding down and counting zero or negative steps as
// one jiffy: 1 jiffy is 16 ms, 6 jiffies are 100 ms.
uint64_t JiffiesToMs(int jiffies) { return static_cast<uint64_t>(jiffies > 0 ? jiffies : 1) * 1000 / kJiffiesPerSecond; }

SDL_Cursor* MakeSdlCursor(const CursorImage& image) {
    // The words hold red in the low byte: SDL's ABGR8888 on this machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    // The surface is freed whether or not the cursor was made; a failure gives a null cursor.
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

// pictures is indexed by the image number each step names; startMs is where the animation's clock
// starts.
struct CursorObject {
    std::vector<SDL_Cursor*> pictures;  // one per image of the animation
    CursorAnimation steps;              // the steps alone, the images dropped
    uint32_t startMs = 0;
};

namespace {

struct WindowEntry {
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    SdlInputState input;
};
// A function-local static map, built on first use. SetWindowProcedure, SetWindowUserData and
// Dispatch create entries, and only ForgetWindow removes them.
std::unordered_map<WindowHandle, WindowEntry>& Windows() {
    static std::unordered_map<WindowHandle, WindowEntry> windows;
    return windows;
}

// The input state of a window we run; null for any other.
SdlInputState* InputOf(WindowHandle window) {
    auto found = Windows().find(window);
    return found == Windows().end() ? nullptr : &found->second.input;
}

// Frees each SDL picture and then the object; serves both a half-built cursor and DestroyCursor.
void FreeCursorObject(CursorObject* cursor) {
    for (SDL_Cursor* picture : cursor->pictures) SDL_FreeCursor(picture);
    delete cursor;
}

class SdlWindowSystem : public WindowSystem {
public:
    bool isForeground(WindowHandle window) override {
        if (!window) return false;
        // A non-empty GAME_ASSUME_FOREGROUND other than "0" makes any non-null window count as
        // focused; otherwise SDL's input focus decides.
        const char* assume = std::getenv("GAME_ASSUME_FOREGROUND");
        if (assume && *assume && std::strcmp(assume, "0") != 0) return true;
        return VideoReady() && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    void activate(WindowHandle window) override {
        if (!window || !VideoReady()) return;
        // Restoring brings back a minimized window and showing makes a hidden one visible, before
        // raising asks for focus.
        SDL_RestoreWindow(window);
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    void setCursorVisible(bool visible) override {
        if (VideoReady()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    void setArrowCursor() override {
        if (VideoReady()) SDL_SetCursor(SDL_GetDefaultCursor());
    }
    bool getCursorPosition(WindowHandle window, int* x, int* y) override {
        *x = *y = 0;
        if (!window || !VideoReady()) return false;
        // Over the window its motion events tell where the pointer is. SDL's
        // global pointer state follows only the input extension's raw moves,
        // which absolute moves (warps by another client, remote desktops,
        // tablets) do not make.
        if (const SdlInputState* input = InputOf(window); input && input->pointerInside) {
            *x = input->mouseX;
            *y = input->mouseY;
            return true;
        }
        // Outside the window, or for a window with no entry, the position is the global pointer
        // minus the window's top-left corner: a pointer at 1100,500 with the window at 1000,400
        // gives 100,100. The result may be negative or lie past the window's size.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        *x = globalX - windowX;
        *y = globalY - windowY;
        return true;
    }
    void warpCursor(WindowHandle window, int x, int y) override {
        if (!window || !VideoReady()) return;
        SDL_WarpMouseInWindow(window, x, y);
        // The warp's motion event comes later; the position holds from now.
        if (SdlInputState* input = InputOf(window)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            input->mouseX = x;
            input->mouseY = y;
            // In an 800x600 window, 799,599 counts as inside and 800,0 does not.
            input->pointerInside = x >= 0 && y >= 0 && x < width && y < height;
        }
    }
    void clipCursor(WindowHandle window, const CursorRect* rect) override {
        if (!window || !VideoReady()) return;
        if (!rect) {
            SDL_SetWindowMouseRect(window, nullptr);
            return;
        }
        // Edges become SDL's origin and size: left 10, top 20, right 110, bottom 220 gives a
        // 100x200 rectangle at 10,20. A null rect lifts the confinement.
        SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
        SDL_SetWindowMouseRect(window, &area);
    }
    void setTitle(WindowHandle window, const char* utf8) override {
        if (window && VideoReady()) SDL_SetWindowTitle(window, utf8);
    }
    CursorHandle createCursor(const CursorAnimation& animation) override {
        // An animation with no images or no steps is refused. When one picture fails, all the
        // pictures made so far are freed, so a cursor is either complete or null.
        if (!VideoReady() || animation.images.empty() || animation.steps.empty()) return nullptr;
        auto* cursor = new CursorObject;
        for (const CursorImage& image : animation.images) {
            SDL_Cursor* picture = MakeSdlCursor(image);
            if (!picture) {
                FreeCursorObject(cursor);
                return nullptr;
            }
            cursor->pictures.push_back(picture);
        }
        cursor->steps.steps = animation.steps;
        // The clock starts at creation, so a new cursor shows its first step.
        cursor->startMs = GetMilliseconds();
        return cursor;
    }
    void setCursor(CursorHandle cursor, uint32_t nowMs) override {
        if (!VideoReady()) return;
        // The step due for the time since creation names an image, and that image number indexes
        // pictures, so it must lie within pictures. A null cursor shows the transparent picture.
        SDL_Cursor* picture = cursor ? cursor->pictures[static_cast<size_t>(
                                           cursor->steps.steps[CursorStepAt(cursor->steps, nowMs - cursor->startMs)]
                                               .image)]
                                     : Transparent();
        // SDL_SetCursor is called only when the picture changes, so calling this every frame does
        // nothing while a step lasts.
        if (picture && SDL_GetCursor() != picture) SDL_SetCursor(picture);
    }
    void destroyCursor(CursorHandle cursor) override {
        if (cursor) FreeCursorObject(cursor);
    }

    // The display may go with the last window; the picture goes before it.
    void dropTransparent() {
        // The picture is freed only while video is up. The pointer is cleared in every case, so a
        // later Transparent call builds a new picture.
        if (TransparentCursor && VideoReady()) SDL_FreeCursor(TransparentCursor);
        TransparentCursor = nullptr;
    }

private:
    // Windows shows nothing for a null cursor; SDL needs a picture for that.
    SDL_Cursor* Transparent() {
        // Built on first use as one fully transparent 1x1 pixel, and kept until dropTransparent.
        if (!TransparentCursor) {
            CursorImage clear;
            clear.width = clear.height = 1;
            clear.pixels.assign(1, 0);
            TransparentCursor = MakeSdlCursor(clear);
        }
        return TransparentCursor;
    }
    SDL_Cursor* TransparentCursor = nullptr;
};

SdlWindowSystem gSdlWindowSystem;
// SetWindowSystem replaces this, and passing null restores the SDL implementation.
WindowSystem* gWindowSystem = &gSdlWindowSystem;

// SetEventWait replaces this, so the wait loop can run without SDL; null restores
// SDL_WaitEventTimeout.
EventWait gEventWait = SDL_WaitEventTimeout;

bool gQuitPosted = false;
// Cursor counter as in Windows: the cursor shows while it is 0 or more, and it starts visible at
// 0.
int gDisplayCount = 0;

uint32_t EventWindowId(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    // Events without a window id give 0 and go to the caller's window.
    default: return 0;
    }
}

int Dispatch(const SDL_Event& event, WindowHandle fallback) {
    WindowHandle target = fallback;
    if (uint32_t id = EventWindowId(event)) {
        WindowHandle owner = SDL_GetWindowFromID(id);
        // An event for another SDL window is dropped unless that window is the fallback or has an
        // entry. An id SDL no longer knows falls back to the caller's window.
        if (owner && owner != fallback && !Windows().count(owner)) return 0;  // a window we do not run
        if (owner) target = owner;
    }
    if (!target) return 0;
    // operator[] creates an entry for a window first met here, so its input state lasts between
    // events. Its messages reach DefWindowProc until a procedure is set.
    std::vector<Message> messages = TranslateSdlEvent(event, target, Windows()[target].input);
    int dispatched = 0;
    for (const Message& message : messages) {
        // Held-back accelerators are neither sent nor counted; the return value is the number of
        // messages actually sent.
        if (IsAcceleratorMessage(message)) continue;
        SendMessage(message.window, message.message, message.wParam, message.lParam);
        ++dispatched;
    }
    return dispatched;
}

}  // namespace

void SetWindowSystem(WindowSystem* system) { gWindowSystem = system ? system : &gSdlWindowSystem; }

WindowSystem& GetWindowSystem() { return *gWindowSystem; }

void SetWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    Windows()[window].procedure = procedure;
    // The counter may have moved before the display was up (the game hides
    // the cursor before it opens its window); the new window follows it.
    gWindowSystem->setCursorVisible(gDisplayCount >= 0);
}

void SetWindowUserData(WindowHandle window, void* data) { Windows()[window].userData = data; }

void* GetWindowUserData(WindowHandle window) {
    auto found = Windows().find(window);
    return found == Windows().end() ? nullptr : found->second.userData;
}

void ForgetWindow(WindowHandle window) {
    Windows().erase(window);
    // When the last entry goes, the transparent cursor is freed while the display may still be
    // there.
    if (Windows().empty()) gSdlWindowSystem.dropTransparent();
}

LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    auto found = Windows().find(window);
    // A window with no entry or no procedure gets DefWindowProc, which answers 0 to every message.
    if (found == Windows().end() || !found->second.procedure) return DefWindowProc(window, message, wParam, lParam);
    return found->second.procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(WindowHandle, uint32_t, WPARAM, LPARAM) { return 0; }

bool IsAcceleratorMessage(const Message& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    // Alt+Return and plain F10 are held back, while Alt+F10 and plain Return pass through; the Alt
    // test reads the bit the translation sets in lParam while Alt is held.
    const bool alt = (static_cast<uint32_t>(message.lParam) & KEY_ALT_BIT) != 0;
    if (message.wParam == VK_RETURN) return alt;
    if (message.wParam == VK_F10) return !alt;
    return false;
}

int PumpMessages(WindowHandle window) {
    if (!VideoReady()) return 0;
    int dispatched = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatched += Dispatch(event, window);
    return dispatched;
}

int WaitAndPumpMessages(WindowHandle window, int timeoutMs) {
    if (!VideoReady()) return 0;
    SDL_Event event;
    // SDL's X11 driver hands on a focus change only at its first pump 200 ms
    // or more after the server reports it. A wait without an end would hold
    // it back until another event comes, which a full-screen window on a
    // display without a window manager may never get: the wait pumps in
    // slices.
    int leftMs = timeoutMs;
    for (;;) {
        // A negative timeout waits in 300 ms slices without end, and a zero timeout polls once.
        // 700 ms waits in slices of 300, 300 and 100, then returns 0 with nothing dispatched.
        const int sliceMs = leftMs < 0 || leftMs > kWaitSliceMs ? kWaitSliceMs : leftMs;
        if (gEventWait(&event, sliceMs)) break;
        if (leftMs >= 0 && (leftMs -= sliceMs) <= 0) return 0;
    }
    // The event that ended the wait is dispatched first, then everything else in the queue.
    return Dispatch(event, window) + PumpMessages(window);
}

void SetEventWait(EventWait wait) { gEventWait = wait ? wait : SDL_WaitEventTimeout; }

// The exit code is dropped; the flag stays set until ClearQuitMessage.
void PostQuitMessage(int) { gQuitPosted = true; }

bool IsQuitMessagePosted() { return gQuitPosted; }

void ClearQuitMessage() { gQuitPosted = false; }

// Returns the new count. The window system is told only when the count crosses between -1 and 0:
// two hides from 0 give -1 and then -2 with one hide call, and one show from -2 leaves the cursor
// hidden at -1.
int ShowCursor(bool show) {
    const bool wasVisible = gDisplayCount >= 0;
    gDisplayCount += show ? 1 : -1;
    const bool visible = gDisplayCount >= 0;
    if (visible != wasVisible) gWindowSystem->setCursorVisible(visible);
    return gDisplayCount;
}

// Brings a negative count up to exactly 0 and leaves a count of 0 or more as it is.
void ShowSystemCursor() {
    while (gDisplayCount < 0) ShowCursor(true);
}

// Brings a count of 0 or more down to exactly -1 and leaves a negative count as it is.
void HideSystemCursor() {
    while (gDisplayCount >= 0) ShowCursor(false);
}

void ClipCursor(WindowHandle window, const CursorRect* rect) { gWindowSystem->clipCursor(window, rect); }

// The animation loops: elapsed time is taken modulo the full cycle, and step lengths are then
// subtracted in order. Steps of 6 and 12 jiffies last 100 and 200 ms, so 350 ms lands 50 ms into
// step 0 and 420 ms lands 20 ms into step 1. An empty step list gives 0.
size_t CursorStepAt(const CursorAnimation& animation, uint32_t elapsedMs) {
    uint64_t cycle = 0;
    for (const CursorAnimation::Step& step : animation.steps) cycle += JiffiesToMs(step.jiffies);
    if (cycle == 0) return 0;
    uint64_t at = elapsedMs % cycle;
    for (size_t i = 0; i < animation.steps.size(); ++i) {
        const uint64_t length = JiffiesToMs(animation.steps[i].jiffies);
        if (at < length) return i;
        at -= length;
    }
    return 0;
}

CursorHandle CreateCursor(const CursorAnimation& animation) { return gWindowSystem->createCursor(animation); }

// The step shown is the one due at the moment of the call, so the animation moves on only as often
// as this is called.
void SetCursor(CursorHandle cursor) { gWindowSystem->setCursor(cursor, GetMilliseconds()); }

void DestroyCursor(CursorHandle cursor) { gWindowSystem->destroyCursor(cursor); }

bool GetCursorPos(WindowHandle window, int* x, int* y) { return gWindowSystem->getCursorPosition(window, x, y); }

void SetCursorPos(WindowHandle window, int x, int y) { gWindowSystem->warpCursor(window, x, y); }

bool IsForegroundWindow(WindowHandle window) { return gWindowSystem->isForeground(window); }

void ActivateWindow(WindowHandle window) { gWindowSystem->activate(window); }

void FlashWindow(WindowHandle window, bool flash) {
    // Flashing lasts until the window gains focus, and false stops it. This call goes straight to
    // SDL, not through the window system.
    if (window != nullptr) SDL_FlashWindow(window, flash ? SDL_FLASH_UNTIL_FOCUSED : SDL_FLASH_CANCEL);
}

void SetWindowTitle(WindowHandle window, const char16_t* title) {
    // The UTF-8 text lives only until the end of this statement, so its pointer is valid only
    // during setTitle.
    gWindowSystem->setTitle(window, Utf16ToUtf8(title).c_str());
}

// A null title is set as an empty one.
void SetWindowTitleUtf8(WindowHandle window, const char* title) { gWindowSystem->setTitle(window, title ? title : ""); }

// A null pointer gives an empty string.
std::string Utf16ToUtf8(const char16_t* text) { return text ? Utf16ToUtf8(std::u16string_view(text)) : std::string(); }

// A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x1F600, written as
// the four bytes F0 9F 98 80. An unpaired surrogate becomes U+FFFD, the three bytes EF BF BD.
std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace os
