/*
 * Puts SDL's video subsystem and one OpenGL window behind the OS layer's display and window calls.
 * InitVideo starts video once, retrying with doubling waits when a named display does not answer.
 * It remembers a display that never did, so later calls fail at once. Every display query and
 * window call that needs video goes through it first. A GLWindow is used in order:
 * ChoosePixelFormat sets SDL's attributes for the next window, Create makes the hidden window,
 * CreateContext and MakeCurrent attach a context, and Destroy removes the context before the
 * window.
 */
#include "platform/os/GLWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/ProgramIcon.h"

namespace os {

namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
    // Windows counted a 24-bit desktop kept in 4 bytes as 32 bits per pixel.
    const int bytes = SDL_BYTESPERPIXEL(m.format);
    // SDL reports a 24-bit format kept in 4 bytes as 24 bits; here it counts as 32. An unknown
    // refresh rate of 0 becomes 60.
    const int bits = bytes == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
    return DisplayMode{m.w, m.h, bits, m.refresh_rate > 0 ? m.refresh_rate : 60};
}

// The waits double from 50 ms: 50 + 100 + 200 + 400 + 800 = 1550 ms over five waits, before the
// sixth and last try.
constexpr int kVideoRetries = 5;  // about 1.5 s of waiting in all
constexpr uint32_t kFirstVideoRetryWaitMs = 50;
VideoRetryWait gVideoRetryWait = SDL_Delay;
// Set when every try fails; while it is non-empty InitVideo fails at once, until SetVideoRetryWait
// clears it.
std::string gUnansweredDisplay;

// The display the environment names; empty when none.
std::string NamedDisplay() {
    // DISPLAY is looked at before WAYLAND_DISPLAY, and an empty value counts as unset.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != 0) return name;
    }
    return "";
}

// SDL_VIDEODRIVER in the environment or the hint set by the program.
bool DriverAskedFor() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver != nullptr && *driver != 0;
}

}  // namespace

bool IsStandInVideoDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Every caller would wait through the tries again.
    if (!gUnansweredDisplay.empty()) return false;
    // When the display named cannot be reached, SDL falls back to a driver
    // that only pretends to have a screen, where the game's window would
    // open and run unseen. A display that refuses for a moment (a busy or
    // restarting X server) is tried again, with waits that double; one that
    // stays away fails. A driver asked for by name is taken as it is.
    const bool mustReachDisplay = !NamedDisplay().empty() && !DriverAskedFor();
    uint32_t waitMs = kFirstVideoRetryWaitMs;
    for (int retry = 0;; ++retry) {
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started && (!mustReachDisplay || !IsStandInVideoDriver(SDL_GetCurrentVideoDriver()))) return true;
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Without a named display, one failure is final and nothing is waited for.
        if (!mustReachDisplay) return false;
        if (retry == kVideoRetries) {
            gUnansweredDisplay = NamedDisplay();
            return false;
        }
        gVideoRetryWait(waitMs);
        waitMs *= 2;
    }
}

std::string UnansweredDisplay() { return gUnansweredDisplay; }

void SetVideoRetryWait(VideoRetryWait wait) {
    gVideoRetryWait = wait ? wait : SDL_Delay;
    // Clearing the remembered display lets the next InitVideo go through its tries again.
    gUnansweredDisplay.clear();
}

bool GetDesktopDisplayMode(DisplayMode* mode) {
    SDL_DisplayMode m;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    *mode = FromSdl(m);
    return true;
}

bool GetDisplayBounds(ScreenRect* bounds) {
    SDL_Rect r;
    if (!InitVideo() || SDL_GetDisplayBounds(0, &r) != 0) return false;
    *bounds = ScreenRect{r.x, r.y, r.w, r.h};
    return true;
}

bool GetUsableDisplayBounds(ScreenRect* bounds) {
    SDL_Rect r;
    if (!InitVideo() || SDL_GetDisplayUsableBounds(0, &r) != 0) return false;
    *bounds = ScreenRect{r.x, r.y, r.w, r.h};
    return true;
}

std::vector<DisplayMode> GetDisplayModes() {
    std::vector<DisplayMode> modes;
    if (!InitVideo()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(FromSdl(m));
    }
    return modes;
}

WindowFrame GetCaptionFrame() { return WindowFrame{3, 29, 3, 3}; }

GLWindow::~GLWindow() { Destroy(); }

bool GLWindow::ChoosePixelFormat(int32_t colorBits) {
    if (!InitVideo()) return false;
    // The channel size follows the colour depth: 24 or 32 gives 8 bits each, 15 or 16 gives 5,
    // anything lower 4.
    const int channel = colorBits >= 24 ? 8 : colorBits >= 15 ? 5 : 4;
    // The chain stops at the first attribute SDL refuses, and the whole call is then false.
    bool ok = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) == 0;
    return ok;
}

bool GLWindow::Create(const char* titleUtf8, const ScreenRect& client, bool popup) {
    // An earlier window and its context are destroyed first, so Create may be called again on the
    // same object.
    Destroy();
    if (!InitVideo()) return false;
    // The window stays hidden until Show or Restore.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (popup) flags |= SDL_WINDOW_BORDERLESS;
    Window = SDL_CreateWindow(titleUtf8, client.x, client.y, client.width, client.height, flags);
    if (Window == nullptr) return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(GetProgramIcon()), kProgramIconSize,
                                                           kProgramIconSize, 32, kProgramIconSize * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    // A failed icon surface leaves the window without an icon, but Create still succeeds.
    if (icon != nullptr) {
        SDL_SetWindowIcon(Window, icon);
        SDL_FreeSurface(icon);
    }
    return true;
}

bool GLWindow::HasPixelFormat() const {
    return Window != nullptr && (SDL_GetWindowFlags(Window) & SDL_WINDOW_OPENGL) != 0;
}

bool GLWindow::CreateContext() {
    if (Window == nullptr) return false;
    Context = SDL_GL_CreateContext(Window);
    return Context != nullptr;
}

bool GLWindow::MakeCurrent() {
    return Window != nullptr && Context != nullptr && SDL_GL_MakeCurrent(Window, Context) == 0;
}

void GLWindow::DeleteContext() {
    if (Context == nullptr) return;
    // The context is released first when it is current, so the thread is not left with a deleted
    // context current.
    if (SDL_GL_GetCurrentContext() == Context) SDL_GL_MakeCurrent(Window, nullptr);
    SDL_GL_DeleteContext(Context);
    Context = nullptr;
}

void GLWindow::Destroy() {
    // The context goes before the window it was made on.
    DeleteContext();
    if (Window != nullptr) SDL_DestroyWindow(Window);
    Window = nullptr;
}

void GLWindow::Show() {
    if (Window) SDL_ShowWindow(Window);
}
void GLWindow::Minimize() {
    if (Window) SDL_MinimizeWindow(Window);
}
void GLWindow::Restore() {
    if (Window) {
        // Shown first because Create leaves the window hidden.
        SDL_ShowWindow(Window);
        SDL_RestoreWindow(Window);
    }
}
void GLWindow::SetPopup(bool popup) {
    if (Window) SDL_SetWindowBordered(Window, popup ? SDL_FALSE : SDL_TRUE);
}
void GLWindow::SetClientRect(const ScreenRect& client) {
    if (!Window) return;
    SDL_SetWindowSize(Window, client.width, client.height);
    SDL_SetWindowPosition(Window, client.x, client.y);
}

bool GLWindow::EnterFullScreen(const DisplayMode& mode) {
    if (!Window || !InitVideo()) return false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        // Only width and height are compared, so the first listed mode of that size is used,
        // whatever its depth and refresh rate.
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w != mode.width || m.h != mode.height) continue;
        if (SDL_SetWindowDisplayMode(Window, &m) != 0) return false;
        return SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    return false;
}

void GLWindow::LeaveFullScreen() {
    if (Window) SDL_SetWindowFullscreen(Window, 0);
}

void GLWindow::Swap() {
    if (Window) SDL_GL_SwapWindow(Window);
}

// SDL applies the interval to the current context, so one must be made current first.
bool GLWindow::SetSwapInterval(int32_t interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

const char* GLWindow::GetPlatformExtensions() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only X11 gives a GLX extension list here; no window, a failed query or another window system
    // gives "".
    if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
    Display* display = info.info.x11.display;
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    return list ? list : "";
}

}  // namespace os
