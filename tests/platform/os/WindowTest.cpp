#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>

#include "platform/os/GLWindow.h"
#include "platform/os/Window.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/UserFolder.h"
#include "tests/support/VirtualScreen.h"

using namespace os;

namespace {

const WindowHandle kWindow = reinterpret_cast<WindowHandle>(0x3000);

std::vector<Message> gReceived;
LRESULT Record(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    gReceived.push_back({window, message, wParam, lParam});
    return 7;
}

}  // namespace

TEST(OsCursor, DisplayCounterShowsTheCursorFromZeroUp) {
    testsupport::FakeWindowSystem system;
    HideSystemCursor();
    ShowSystemCursor();  // the counter is now exactly 0
    EXPECT_TRUE(system.cursorVisible);
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(system.cursorVisible);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(system.cursorVisible);
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(system.cursorVisible);
    EXPECT_EQ(ShowCursor(true), 1);
    HideSystemCursor();
    EXPECT_EQ(ShowCursor(true), 0);  // hiding stopped at -1
    ShowCursor(false);
    ShowSystemCursor();
    EXPECT_TRUE(system.cursorVisible);
    EXPECT_EQ(ShowCursor(false), -1);  // showing stopped at 0
    ShowSystemCursor();
}

TEST(OsCursor, NewWindowFollowsACounterThatMovedBeforeTheDisplayWasUp) {
    testsupport::FakeWindowSystem system;
    HideSystemCursor();
    system.cursorVisible = true;  // the display came up showing it
    SetWindowProcedure(kWindow, Record);
    EXPECT_FALSE(system.cursorVisible);
    ForgetWindow(kWindow);
    ShowSystemCursor();
}

TEST(OsCursor, ClipWarpAndPositionReachTheWindowSystem) {
    testsupport::FakeWindowSystem system;
    CursorRect rect{96, 0, 1823, 1080};
    ClipCursor(kWindow, &rect);
    EXPECT_TRUE(system.clipped);
    EXPECT_EQ(system.clip.right, 1823);
    ClipCursor(kWindow, nullptr);
    EXPECT_FALSE(system.clipped);

    SetCursorPos(kWindow, 12, -4);
    int x = 0, y = 0;
    EXPECT_TRUE(GetCursorPos(kWindow, &x, &y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -4);
}

TEST(OsWindowTitle, Utf16BecomesUtf8) {
    struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"Game", "Game"},
        {u"\u00e9t\u00e9", "\xC3\xA9t\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, u'\xD800') + u"x", "\xEF\xBF\xBDx"},   // lone high surrogate
        {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"},           // lone low surrogate
    };
    for (const auto& test : cases) EXPECT_EQ(Utf16ToUtf8(test.in.c_str()), test.out);
    EXPECT_EQ(Utf16ToUtf8(nullptr), "");

    testsupport::FakeWindowSystem system;
    SetWindowTitle(kWindow, u"Wistmere \u00e9");
    EXPECT_EQ(system.title, "Wistmere \xC3\xA9");
}

TEST(OsWindowDispatch, MessagesGoToTheWindowsProcedure) {
    gReceived.clear();
    EXPECT_EQ(SendMessage(kWindow, WM_CLOSE, 0, 0), 0);  // no procedure: default processing
    SetWindowProcedure(kWindow, Record);
    int data = 0;
    SetWindowUserData(kWindow, &data);
    EXPECT_EQ(GetWindowUserData(kWindow), &data);
    EXPECT_EQ(SendMessage(kWindow, WM_CLOSE, 1, 2), 7);
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].message, WM_CLOSE);
    ForgetWindow(kWindow);
    EXPECT_EQ(GetWindowUserData(kWindow), nullptr);
    EXPECT_EQ(SendMessage(kWindow, WM_CLOSE, 0, 0), 0);
}

// The pump with SDL's dummy video driver: events without a window go to the
// pumped window, accelerator presses are dropped.
TEST(OsWindowDispatch, PumpTranslatesWaitingEvents) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    gReceived.clear();
    SetWindowProcedure(kWindow, Record);

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);  // Alt+Return press: taken by the accelerators
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);  // its release reaches the window
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    EXPECT_EQ(PumpMessages(kWindow), 2);
    ASSERT_EQ(gReceived.size(), 2u);
    EXPECT_EQ(gReceived[0].message, WM_SYSKEYUP);
    EXPECT_EQ(gReceived[0].wParam, VK_RETURN);
    EXPECT_EQ(gReceived[1].message, WM_CLOSE);
    EXPECT_EQ(gReceived[1].window, kWindow);

    ForgetWindow(kWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A wait for events through a stand-in for SDL's blocking wait: it records
// the slice asked for each time and lets the slices pass without an event
// until a close request comes.
class OsWaitForEvents : public ::testing::Test {
protected:
    // The 200 ms SDL 2's X11 driver holds a focus change back.
    static constexpr int kSdlFocusDelayMs = 200;
    // A focus change must not come a second late.
    static constexpr int kLongestSliceMs = 1000;
    // Ends a wait that would not end by itself.
    static constexpr size_t kManySlices = 1000;

    OsWaitForEvents() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Slices().clear();
        EmptySlices() = kManySlices;
        gReceived.clear();
        SetWindowProcedure(kWindow, Record);
        SetEventWait(&Wait);
    }
    ~OsWaitForEvents() override {
        SetEventWait(nullptr);
        ForgetWindow(kWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    static std::vector<int>& Slices() {
        static std::vector<int> slices;
        return slices;
    }
    // How many slices pass before the close request.
    static size_t& EmptySlices() {
        static size_t count = 0;
        return count;
    }
    static int Wait(SDL_Event* event, int timeoutMs) {
        Slices().push_back(timeoutMs);
        if (Slices().size() <= EmptySlices()) return 0;
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return 1;
    }
};

TEST_F(OsWaitForEvents, ATimedWaitWithoutEventsSleepsThroughItsTimeAndEnds) {
    for (int timeoutMs : {1, 25, 299, 300, 301, 1000, 2000}) {
        SCOPED_TRACE(timeoutMs);
        Slices().clear();
        EXPECT_EQ(WaitAndPumpMessages(kWindow, timeoutMs), 0);
        EXPECT_TRUE(std::all_of(Slices().begin(), Slices().end(), [](int slice) { return slice > 0; }))
            << "a wait that polls";
        EXPECT_EQ(std::accumulate(Slices().begin(), Slices().end(), 0), timeoutMs);
    }
    EXPECT_TRUE(gReceived.empty());
}

// Each slice ends with a pump of SDL's sources, which hands on a focus change
// SDL held back; slices longer than its delay keep a game waiting in the
// background to a few wake-ups a second.
TEST_F(OsWaitForEvents, AnUntimedWaitSleepsInSlicesLongerThanSdlsFocusDelayUntilAnEventComes) {
    EmptySlices() = 3;
    EXPECT_EQ(WaitAndPumpMessages(kWindow, -1), 1);
    EXPECT_EQ(Slices().size(), 4u);
    for (int slice : Slices()) {
        EXPECT_GT(slice, kSdlFocusDelayMs);
        EXPECT_LT(slice, kLongestSliceMs);
    }
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].message, WM_CLOSE);
    EXPECT_EQ(gReceived[0].window, kWindow);
}

// Starting the video subsystem on a display that does not answer: tried
// again, never left for SDL's stand-in screen, unless that was asked for.
class OsVideoStart : public ::testing::Test {
protected:
    OsVideoStart() {
        SDL_Quit();
        Waits().clear();
        Arrival().clear();
        SetVideoRetryWait(&Wait);
    }
    ~OsVideoStart() override {
        SDL_Quit();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SetVideoRetryWait(nullptr);
    }
    static std::vector<uint32_t>& Waits() {
        static std::vector<uint32_t> waits;
        return waits;
    }
    // The display that comes up during the first wait; empty: none does.
    static std::string& Arrival() {
        static std::string name;
        return name;
    }
    static void Wait(uint32_t ms) {
        Waits().push_back(ms);
        if (!Arrival().empty()) setenv("DISPLAY", Arrival().c_str(), 1);
    }
    static std::string Driver() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver ? driver : "";
    }

    testsupport::ScopedEnv NoDisplay{"DISPLAY", ":-1"};
    testsupport::ScopedEnv NoWayland{"WAYLAND_DISPLAY", nullptr};
    testsupport::ScopedEnv NoDriver{"SDL_VIDEODRIVER", nullptr};
};

TEST_F(OsVideoStart, ADisplayThatNeverAnswersFailsAfterWaitsThatDouble) {
    EXPECT_FALSE(InitVideo());
    EXPECT_EQ(Waits(), (std::vector<uint32_t>{50, 100, 200, 400, 800}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "no stand-in screen is kept";
    EXPECT_EQ(UnansweredDisplay(), ":-1");

    // The display bounds, the window and the like ask again: they fail at
    // once instead of waiting through the tries each.
    ScreenRect bounds;
    EXPECT_FALSE(GetDisplayBounds(&bounds));
    EXPECT_FALSE(InitVideo());
    EXPECT_EQ(Waits().size(), 5u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(OsVideoStart, ADisplayThatAnswersDuringTheWaitsIsTheOneStarted) {
    testsupport::VirtualScreen screen(640, 480);
    ASSERT_FALSE(screen.Name().empty()) << screen.ErrorText();
    Arrival() = screen.Name();
    ASSERT_TRUE(InitVideo());
    EXPECT_EQ(Driver(), "x11");
    EXPECT_EQ(Waits(), (std::vector<uint32_t>{50}));
    EXPECT_EQ(UnansweredDisplay(), "");
    SDL_Quit();  // before the screen goes
}

TEST_F(OsVideoStart, AStandInDriverAskedForIsTakenWithoutWaiting) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_TRUE(InitVideo());
    EXPECT_EQ(Driver(), "offscreen");
    EXPECT_TRUE(Waits().empty());
}

namespace {

// Ends a wait for events that would not end by itself: after the bound it
// pushes an event, which wakes SDL's wait, unless stopped first.
class WaitBreaker {
public:
    explicit WaitBreaker(std::chrono::seconds bound)
        : Thread([this, bound] {
              std::unique_lock<std::mutex> lock(Mutex);
              if (Stopped.wait_for(lock, bound, [this] { return Stop; })) return;
              Fired = true;
              SDL_Event event{};
              event.type = SDL_USEREVENT;
              SDL_PushEvent(&event);
          }) {}
    ~WaitBreaker() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stop = true;
        }
        Stopped.notify_one();
        Thread.join();
    }
    bool HasFired() {
        std::lock_guard<std::mutex> lock(Mutex);
        return Fired;
    }

private:
    std::mutex Mutex;
    std::condition_variable Stopped;
    bool Stop = false, Fired = false;
    std::thread Thread;
};

// The GL driver that SDL loads for the window keeps a small block for the
// process. SDL unloads the driver with the window, and the leak check then
// finds the block in a module without a name, which no suppression can
// match: every library loaded so far stays loaded, and named, to the end.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

// A full-screen window on a display without a window manager gets the focus
// that SDL gives it itself, but SDL hands the change on only at a pump a
// moment after the server reports it, and no other event comes: the windows
// wait for it this way before their first frame.
TEST(OsWindowFocus, AFullScreenWindowWithoutAWindowManagerComesToTheFrontWhileWaitingForEvents) {
    testsupport::ScopedEnv notAssumed{"GAME_ASSUME_FOREGROUND", nullptr};
    testsupport::OwnVirtualDisplay display(640, 480);
    ASSERT_TRUE(display.Started()) << display.ErrorText();
    {
        GLWindow window;
        ASSERT_TRUE(window.Create("focus", ScreenRect{0, 0, 640, 480}, true));
        ASSERT_TRUE(window.EnterFullScreen(DisplayMode{640, 480, 32, 60}));
        window.Show();
        KeepLoadedLibraries();
        ActivateWindow(window.Handle());
        WaitBreaker breaker(std::chrono::seconds(20));
        while (!IsForegroundWindow(window.Handle()) && !breaker.HasFired()) WaitAndPumpMessages(window.Handle(), -1);
        EXPECT_TRUE(IsForegroundWindow(window.Handle()));
        EXPECT_FALSE(breaker.HasFired()) << "the wait ended only by the pushed event";
        ForgetWindow(window.Handle());
    }
}

TEST(OsCursor, AnimationStepsRunRoundInWholeJiffies) {
    CursorAnimation animation;
    animation.steps = {{0, 1}, {1, 3}, {0, 2}};  // 16, 50 and 33 ms: 99 a round
    const std::pair<uint32_t, size_t> cases[] = {{0, 0},  {15, 0}, {16, 1}, {65, 1}, {66, 2},
                                                 {98, 2}, {99, 0}, {115, 1}, {99 * 1000 + 70, 2}};
    for (const auto& [elapsed, step] : cases) EXPECT_EQ(CursorStepAt(animation, elapsed), step) << elapsed;
    EXPECT_EQ(CursorStepAt(CursorAnimation{}, 500), 0u);
}

// The SDL cursors themselves: one colour cursor per picture, the picture due
// on the program clock, a transparent one for none.
TEST(OsCursor, SdlCursorsShowTheirPictureDueAndNoneIsTransparent) {
    // Drivers without a display (offscreen, dummy) make no cursors.
    const char* driver = InitVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "no X display";
    testsupport::FakeClock clock(5000);
    CursorImage red, green;
    red.width = red.height = green.width = green.height = 2;
    red.hotX = 1;
    red.pixels.assign(4, 0xFF0000FFu);
    green.pixels.assign(4, 0xFF00FF00u);
    CursorAnimation animation;
    animation.images = {red, green};
    animation.steps = {{0, 1}, {1, 2}};
    CursorHandle cursor = CreateCursor(animation);
    ASSERT_NE(cursor, nullptr);

    SetCursor(cursor);
    SDL_Cursor* first = SDL_GetCursor();
    testsupport::FakeClock::Advance(17);
    SetCursor(cursor);
    SDL_Cursor* second = SDL_GetCursor();
    EXPECT_NE(second, first);
    testsupport::FakeClock::Advance(33);
    SetCursor(cursor);
    EXPECT_EQ(SDL_GetCursor(), first);
    SetCursor(nullptr);
    EXPECT_NE(SDL_GetCursor(), first);
    EXPECT_NE(SDL_GetCursor(), second);
    DestroyCursor(cursor);
    DestroyCursor(nullptr);
    EXPECT_EQ(CreateCursor(CursorAnimation{}), nullptr);
}
