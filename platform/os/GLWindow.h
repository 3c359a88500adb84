#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// The OpenGL side of the OS layer: the display, and a window with an
// OpenGL 2.1 compatibility context (Mesa's software renderer when there is
// no GPU).
namespace os {

struct DisplayMode {
    int32_t width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

struct ScreenRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Frame that the window manager draws around a window with a caption.
struct WindowFrame {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Starts the video subsystem once; false when there is no display, or when
// the display named in the environment cannot be reached after a few tries.
// Such a display is tried once per run: later calls fail at once.
bool InitVideo();
// The display named in the environment (DISPLAY, else WAYLAND_DISPLAY) that
// InitVideo could not reach; empty when it was reached, or none was named.
std::string UnansweredDisplay();
// SDL's drivers that only pretend to have a screen (offscreen, dummy), or
// none at all.
bool IsStandInVideoDriver(const char* driver);
// How InitVideo waits between its tries (SDL_Delay); null puts that back.
// Either way a display found not to answer is tried afresh at the next call.
using VideoRetryWait = void (*)(uint32_t ms);
void SetVideoRetryWait(VideoRetryWait wait);

// The primary screen's current mode; false without a display.
bool GetDesktopDisplayMode(DisplayMode* mode);
// Whole primary screen and the part not taken by panels and docks.
bool GetDisplayBounds(ScreenRect* bounds);
bool GetUsableDisplayBounds(ScreenRect* bounds);
// Every mode of the first display device.
std::vector<DisplayMode> GetDisplayModes();
// The decorations are the window manager's and unknown before a window
// exists, so a typical caption frame is assumed.
WindowFrame GetCaptionFrame();

class GLWindow {
public:
    GLWindow() = default;
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Sets the attributes of the next window's pixel format: RGBA, double
    // buffered, the colour bits given, no depth or stencil buffer, a 2.1
    // compatibility context.
    static bool ChoosePixelFormat(int32_t colorBits);

    // Creates the window hidden, with the program's icon; `popup` means
    // without decorations.
    bool Create(const char* titleUtf8, const ScreenRect& client, bool popup);
    // The window was made for OpenGL drawing.
    bool HasPixelFormat() const;
    bool CreateContext();
    bool MakeCurrent();
    // Makes no context current and deletes this window's context.
    void DeleteContext();
    void Destroy();

    bool Exists() const { return Window != nullptr; }
    SDL_Window* Handle() const { return Window; }

    void Show();
    void Minimize();
    void Restore();
    void SetPopup(bool popup);
    void SetClientRect(const ScreenRect& client);

    // Switches the display to exactly the mode's size, the window covering
    // it; false when the display has no such mode or refuses.
    bool EnterFullScreen(const DisplayMode& mode);
    // Back to the desktop's mode and a normal window.
    void LeaveFullScreen();

    void Swap();
    bool SetSwapInterval(int32_t interval);
    // The window system's extension list for this window ("" when unknown).
    const char* GetPlatformExtensions() const;

private:
    SDL_Window* Window = nullptr;
    void* Context = nullptr;
};

}  // namespace os
