/*
 * Opens and runs one OpenGL game window. openGameWindow works in a fixed order: it releases any
 * earlier window, lays the game area out, creates the window and context, clears the first frames,
 * probes the driver and checks the minimum requirements, and only then attaches itself as the
 * current window for drawing state, pixel shaders and input. The KGLLayout in Layout holds the
 * game size, the on-screen size and offset and the mode size; openGameWindow and toggleFullScreen
 * recompute it, and the viewport, scissor and cursor clip are all derived from it.
 * isHardwareAccelerated opens a second, hidden instance with testWindow set, which skips logging,
 * events, showing and the global attachment. Afterwards the main context has to be made current
 * again.
 */
#include "platform/gl/KWindowGL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/gl/KBatchGL.h"
#include "platform/KDuvo.h"
#include "platform/gl/KGLState.h"
#include "platform/KGraphic.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/KPixelShader.h"
#include "platform/text/KTextFace.h"
#include "platform/input/KWindowInput.h"
#include "platform/input/KWindowProcedure.h"
#include "platform/os/Window.h"
#include "platform/resource/KPlatformLog.h"

namespace {

// The window whose context serves the pixel shaders.
KWindowGL* gPixelShaderWindow = nullptr;

// The hidden window that tells whether the driver accelerates.
constexpr int kProbeWindowWidth = 800;
constexpr int kProbeWindowHeight = 600;
// The render target made to check that render targets work.
constexpr int kProbeTargetSize = 256;

// Windows widened each byte of the title to one UTF-16 unit.
std::u16string WidenTitle(const char* title) {
    std::u16string out;
    // Stops at the first zero byte or after 255 bytes, and a null title gives an empty string.
    // Each byte becomes one unit without decoding, so byte 0xE9 becomes U+00E9.
    for (size_t i = 0; title != nullptr && i < 255 && title[i] != 0; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(title[i]));
    return out;
}

// A null input gives an empty string, so the substring searches in probeDriver also work when
// glGetString returned nothing.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Passes a null result on, so each caller chooses its own substitute (an empty string when
// logging).
const char* GLText(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : nullptr;
}

const char* Supported(bool yes) { return yes ? "supported" : "NOT supported"; }

// Handed to KGLCaps::probe so that extension entry points are looked up through SDL in the context
// that is current.
void* ResolveProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

KWindowGL::KWindowGL() = default;

KWindowGL::~KWindowGL() {
    messageHook = nullptr;
    eventCallback = nullptr;
    // A test window never attached itself, so only a real window tears down the shared text batch,
    // the input attachment, the GPU data of every batch and picture, and the globals that may
    // point at it.
    if (!testWindow) {
        os::ClipCursor(Window.Handle(), nullptr);
        delete KTextFace::sharedBatch;
        KTextFace::sharedBatch = nullptr;
        KWindowInput::detachWindow();
        // Batches and pictures outlive the window and can be filled again
        // under a new one.
        for (KBatchGL* batch : KBatchGL::list()) batch->freeVertices();
        for (KGraphicGL* picture : KGraphicGL::list()) picture->freePicture();
        if (KWindow::currentWindow == this) KWindow::currentWindow = nullptr;
        if (gPixelShaderWindow == this) gPixelShaderWindow = nullptr;
        if (KGLState::window == this) KGLState::window = nullptr;
    }
    // Runs for test windows too, so the hidden probe window's context and window are released when
    // it goes out of scope.
    cleanup();
}

// Called at the start of each open, on each failed open and from the destructor. Once the window
// is gone, a repeat call only releases the cursor and deletes the context again. The context is
// deleted before the window it was made on is destroyed.
void KWindowGL::cleanup() {
    os::ClipCursor(Window.Handle(), nullptr);
    Window.DeleteContext();
    if (Window.Exists()) {
        os::ForgetWindow(Window.Handle());
        if (fullScreen) {
            Window.LeaveFullScreen();
            if (!testWindow) platformLog("OpenGL: switched back to windowed mode");
        }
        Window.Destroy();
        if (!testWindow) platformLog("OpenGL: cleaned up");
    }
}

void KWindowGL::setAspectCorrection(bool enable) { AspectCorrectionRequested = enable; }

// The video memory argument is ignored.
void KWindowGL::setMinimumRequirements(int textureSize, int, int flags) {
    MinimumTextureSize = textureSize;
    RequirementFlags = flags;
}

int KWindowGL::getDesktopWidth() {
    os::DisplayMode mode;
    return os::GetDesktopDisplayMode(&mode) ? mode.width : 0;
}

int KWindowGL::getDesktopHeight() {
    os::DisplayMode mode;
    return os::GetDesktopDisplayMode(&mode) ? mode.height : 0;
}

// In full screen this is the rate of the mode that was entered. Windowed, it is the desktop's
// current rate, or the stored rate if the query fails.
int KWindowGL::getRefreshRate() {
    if (fullScreen) return RefreshRate;
    os::DisplayMode mode;
    return os::GetDesktopDisplayMode(&mode) ? mode.refreshRate : RefreshRate;
}

bool KWindowGL::canFitWindow(int width, int height) { return KWindow::fitsOnDesktop(width, height); }

void KWindowGL::computeLayout(int desktopWidth, int desktopHeight) {
    ::computeLayout(Layout, fullScreen, AspectCorrectionRequested, desktopWidth, desktopHeight, testWindow);
}

// Centres the outer frame on the display and returns the client rectangle inside it. Example: an
// 800x600 client with frame edges 8, 8, 31 and 8 on a 1920x1080 screen at 0,0 gives an outer
// 816x639 frame and a client rectangle at x=(1920-816)/2+8=560, y=(1080-639)/2+31=251.
os::ScreenRect KWindowGL::centredClientRect(int width, int height) const {
    const os::WindowFrame frame = os::GetCaptionFrame();
    os::ScreenRect screen;
    os::GetDisplayBounds(&screen);
    const int outerWidth = width + frame.left + frame.right;
    const int outerHeight = height + frame.top + frame.bottom;
    return os::ScreenRect{screen.x + (screen.width - outerWidth) / 2 + frame.left,
                          screen.y + (screen.height - outerHeight) / 2 + frame.top, width, height};
}

// Returns false so that each step of opening can fail with a single return, leaving no half-made
// window behind.
bool KWindowGL::failOpen(const char* message) {
    if (!testWindow) platformLog("%s", message);
    cleanup();
    return false;
}

// The last argument is unused. The test window returns before attachAsCurrent and the requirement
// checks, so it never becomes the current, drawing or pixel shader window.
bool KWindowGL::openGameWindow(int width, int height, int colorDepth, bool windowed, const char* title, int) {
    cleanup();
    if (!testWindow)
        platformLog("OpenGL: creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");

    // The window class of Windows stands for the video subsystem here.
    if (!os::InitVideo()) {
        if (!testWindow) platformLog("OpenGL: RegisterClassEx ERROR");
        return false;
    }
    resetLayout(width, height, colorDepth, windowed);
    if (!createWindowAndContext(title)) return false;
    // Both steps need the context that createWindowAndContext just made current; glGetString gives
    // nothing without it.
    if (!testWindow) clearFirstFrames();
    const int maxTexture = probeDriver();

    // Releases any earlier clip before full screen clips the cursor to the game area again.
    os::ClipCursor(Window.Handle(), nullptr);
    if (fullScreen && !testWindow) clipCursorToGameArea();
    CurrentWidth = Layout.gameWidth;
    CurrentHeight = Layout.gameHeight;
    RenderingToTarget = false;

    if (testWindow) {
        resetFrameTiming();
        pumpMessages();
        return true;
    }
    // meetsRequirements comes after this, so KGLState has already been reset to this window when
    // the probe render target is made.
    attachAsCurrent(true);
    if (!meetsRequirements(maxTexture)) {
        cleanup();
        return false;
    }
    applySwapInterval();
    resetFrameTiming();
    pumpMessages();
    return true;
}

void KWindowGL::resetLayout(int width, int height, int colorDepth, bool windowed) {
    // Starts from a default layout so that nothing from an earlier open or toggle leaks into the
    // new one.
    Layout = KGLLayout{};
    Layout.gameWidth = width;
    Layout.gameHeight = height;
    Layout.resetToWindowed();
    fullScreen = !windowed;
    ReenterFullScreen = false;
    skipNextWait = false;
    os::DisplayMode desktop;
    os::GetDesktopDisplayMode(&desktop);
    computeLayout(desktop.width, desktop.height);
    // The clearing flips already draw: they need the size now.
    CurrentWidth = Layout.gameWidth;
    CurrentHeight = Layout.gameHeight;
    // A depth of -1, as isHardwareAccelerated passes, takes the desktop's bits per pixel.
    ColorDepth = colorDepth == -1 ? desktop.bitsPerPixel : colorDepth;
    RefreshRate = desktop.refreshRate;
}

bool KWindowGL::createWindowAndContext(const char* title) {
    // The pixel format belongs to the window from its creation on.
    if (!os::GLWindow::ChoosePixelFormat(ColorDepth)) return failOpen("OpenGL: ChoosePixelFormat ERROR");
    // Non-ASCII bytes go through Latin-1 into UTF-8, so byte 0xE9 ends up as the two bytes C3 A9.
    const std::string windowTitle = os::Utf16ToUtf8(WidenTitle(title).c_str());
    // Full screen uses a client area at the origin in the mode size; windowed uses the scaled game
    // size, centred on the display.
    const os::ScreenRect client = fullScreen ? os::ScreenRect{0, 0, Layout.modeWidth, Layout.modeHeight}
                                             : centredClientRect(Layout.actualWidth, Layout.actualHeight);
    if (!Window.Create(windowTitle.c_str(), client, fullScreen)) return failOpen("OpenGL: CreateWindowEx ERROR");

    if (fullScreen) {
        os::DisplayMode mode{Layout.modeWidth, Layout.modeHeight, ColorDepth, RefreshRate};
        // Failing to change the mode does not fail the open; the window carries on as a centred
        // window.
        if (Window.EnterFullScreen(mode)) {
            if (!testWindow)
                platformLog("OpenGL: switched to fullscreen mode, %dx%dx%d", Layout.modeWidth, Layout.modeHeight,
                            ColorDepth);
        } else {
            if (!testWindow) platformLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
            fallBackToWindowed();
        }
    }

    // Without the procedure and user data the test window receives no events, and it is never
    // shown or activated.
    if (!testWindow) {
        os::SetWindowProcedure(Window.Handle(), KWindowProcedure);
        os::SetWindowUserData(Window.Handle(), static_cast<KWindow*>(this));
        Window.Show();
        os::ActivateWindow(Window.Handle());
    }

    // Each of these failures goes through failOpen, which destroys the window made above.
    if (!Window.HasPixelFormat()) return failOpen("OpenGL: SetPixelFormat ERROR");
    if (!Window.CreateContext()) return failOpen("OpenGL: wglCreateContext ERROR");
    if (!Window.MakeCurrent()) return failOpen("OpenGL: wglMakeCurrent ERROR");
    return true;
}

void KWindowGL::fallBackToWindowed() {
    // toggleFullScreen sets fullScreen before it calls this, so resetting it here makes
    // toggleFullScreen report that the switch failed.
    fullScreen = false;
    Layout.resetToWindowed();
    Window.SetPopup(false);
    Window.SetClientRect(centredClientRect(Layout.actualWidth, Layout.actualHeight));
}

// Sets up fixed-function 2D state with one unit per game pixel and y counting up from the bottom.
// The two clear-and-flip rounds leave both the front and the back buffer black.
void KWindowGL::clearFirstFrames() {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Layout.gameWidth, 0, Layout.gameHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setGameViewport();
    for (int i = 0; i < 2; ++i) {
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flipBackBuffer(true);
    }
    // Logs unconditionally, which is only correct because openGameWindow skips this step for the
    // test window.
    platformLog("OpenGL: game window successfully created, actual size is %dx%d", Layout.actualWidth,
                Layout.actualHeight);
}

int KWindowGL::probeDriver() {
    const char* version = GLText(GL_VERSION);
    const char* vendor = GLText(GL_VENDOR);
    const char* renderer = GLText(GL_RENDERER);
    // Caps must be filled before the log lines and applySwapInterval read it.
    Caps = KGLCaps::probe(version, GLText(GL_EXTENSIONS), Window.GetPlatformExtensions(), ResolveProc);
    if (!testWindow) platformLog("OpenGL: system supports version %g", Caps.version);
    // Truncates the renderer name to the 255 characters the buffer holds.
    std::snprintf(AdapterName, sizeof AdapterName, "%s", renderer ? renderer : "");
    if (!testWindow)
        platformLog("OpenGL: display adapter is '%s' '%s'", vendor ? vendor : "", renderer ? renderer : "");
    Accelerated = true;
    const std::string lowRenderer = Lower(renderer);
    // Mesa's software rasterizers stand where Windows' generic GDI driver did.
    const bool softwareRenderer = lowRenderer.find("gdi generic") != std::string::npos ||
                                  lowRenderer.find("llvmpipe") != std::string::npos ||
                                  lowRenderer.find("softpipe") != std::string::npos ||
                                  lowRenderer.find("swrast") != std::string::npos;
    // Both checks compare lowercased text, so the match ignores case. Either hit marks the driver
    // as unaccelerated.
    if (softwareRenderer || Lower(vendor).find("microsoft corporation") != std::string::npos) {
        if (!testWindow) platformLog("OpenGL: driver seems to do software rendering");
        Accelerated = false;
    }

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // If the driver reports 0, MaxTextureSize falls back to 1024, while the raw 0 is returned so
    // that meetsRequirements skips its size check.
    MaxTextureSize = maxTexture > 0 ? maxTexture : 1024;
    if (!testWindow) platformLog("OpenGL: display adapter supports %dx%d textures", MaxTextureSize, MaxTextureSize);

    if (!testWindow) {
        platformLog("OpenGL: non-square textures are %s", Supported(Caps.rectangleTextures));
        platformLog("OpenGL: wait for vertical blank is %s", Supported(Caps.swapControl));
        platformLog("OpenGL: multitexturing is %s", Supported(Caps.multitexture));
        platformLog("OpenGL: clamp to edge is %s", Supported(Caps.edgeClamp != 0));
        platformLog("OpenGL: render targets are %s", Supported(Caps.renderTargets));
        platformLog("OpenGL: VBOs are %s", Supported(Caps.vertexBufferObjects));
        platformLog("OpenGL: pixel shaders are %s", Supported(Caps.pixelShaders));
    }
    // Fragment programs stay off until bindPixelShader enables one.
    if (Caps.pixelShaders) glDisable(GL_FRAGMENT_PROGRAM_ARB);
    return maxTexture;
}

void KWindowGL::attachAsCurrent(bool mapMouse) {
    KGLState::reset(this);
    gPixelShaderWindow = this;
    KWindowInput::attachWindow(this);
    if (mapMouse) {
        // The mouse mapping is only installed when the layout says the game area lies on the
        // screen; callers pass false to keep the mapping as it is.
        const KGLLayout::CursorArea area = Layout.cursorArea();
        if (area.gameAreaOnScreen)
            KWindowInput::setMouseMapping(area.offsetX, area.offsetY, area.scaleX, area.scaleY);
    }
    KWindow::currentWindow = this;
}

bool KWindowGL::meetsRequirements(int maxTexture) {
    // The texture check runs only when the driver reported a positive size. The render target
    // probe runs only if kRequireRenderTargets was requested.
    if (maxTexture > 0 && maxTexture < MinimumTextureSize) {
        platformLog("OpenGL: minimum requirement of %dx%d textures not met, ERROR", MinimumTextureSize,
                    MinimumTextureSize);
        return false;
    }
    if (!(RequirementFlags & kRequireRenderTargets)) return true;
    KGraphic* probe = KDuvo::createKGraphic();
    // A 256x256 render target is made and deleted at once; whether creation succeeded is the whole
    // test.
    const bool ok = probe != nullptr && probe->createRenderTarget(kProbeTargetSize, kProbeTargetSize, 1, true, false);
    delete probe;
    if (ok) return true;
    const char* extensions = GLText(GL_EXTENSIONS);
    const char* platformExtensions = Window.GetPlatformExtensions();
    platformLog("OpenGL: render target test failed");
    // On failure both extension lists are logged to help diagnose the driver.
    platformLog("OpenGL: GL extensions: %s", extensions ? extensions : "");
    if (*platformExtensions) platformLog("OpenGL: WGL extensions: %s", platformExtensions);
    platformLog("OpenGL: minimum requirement of render targets support not met, ERROR");
    return false;
}

void KWindowGL::clipCursorToGameArea() {
    const KGLLayout::CursorArea area = Layout.cursorArea();
    os::ClipCursor(Window.Handle(), &area.rect);
}

void KWindowGL::setGameViewport() {
    // The viewport covers only the scaled game area at its offset, leaving the margins outside it
    // untouched.
    glViewport(Layout.offsetX, Layout.offsetY, Layout.actualWidth, Layout.actualHeight);
}

void KWindowGL::setScissorOnGameArea() {
    // Clears and draws are then confined to the game area as well.
    glScissor(Layout.offsetX, Layout.offsetY, Layout.actualWidth, Layout.actualHeight);
    glEnable(GL_SCISSOR_TEST);
}

bool KWindowGL::toggleFullScreen(bool toFullScreen) {
    if (toFullScreen == fullScreen) return true;
    // Queued drawing is flushed while the old layout and viewport still apply.
    KGLState::flush();
    // The cursor position is saved before the mouse mapping changes and is warped back afterwards.
    const int cursorX = KWindowInput::getCursorX();
    const int cursorY = KWindowInput::getCursorY();
    os::ClipCursor(Window.Handle(), nullptr);
    fullScreen = toFullScreen;
    bool switched = false;

    if (toFullScreen) {
        os::DisplayMode desktop;
        os::GetDesktopDisplayMode(&desktop);
        // The mode size is set to the game size before computeLayout, as that method requires.
        Layout.modeWidth = Layout.gameWidth;
        Layout.modeHeight = Layout.gameHeight;
        computeLayout(desktop.width, desktop.height);
        ColorDepth = desktop.bitsPerPixel;
        RefreshRate = desktop.refreshRate;
        platformLog("OpenGL: toggling display mode to fullscreen");
        Window.SetPopup(true);
        Window.SetClientRect(os::ScreenRect{0, 0, Layout.modeWidth, Layout.modeHeight});
        if (Window.EnterFullScreen(os::DisplayMode{Layout.modeWidth, Layout.modeHeight, ColorDepth, RefreshRate})) {
            platformLog("OpenGL: toggled to fullscreen mode, %dx%dx%d", Layout.modeWidth, Layout.modeHeight, ColorDepth);
            Window.Show();
            setGameViewport();
            clipCursorToGameArea();
            switched = true;
        } else {
            platformLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
            fallBackToWindowed();
            Window.Show();
            setGameViewport();
        }
    } else {
        platformLog("OpenGL: toggling to windowed mode");
        Window.LeaveFullScreen();
        Layout.resetToWindowed();
        os::DisplayMode desktop;
        if (os::GetDesktopDisplayMode(&desktop)) ColorDepth = desktop.bitsPerPixel;
        Window.SetPopup(false);
        Window.SetClientRect(centredClientRect(Layout.gameWidth, Layout.gameHeight));
        os::ActivateWindow(Window.Handle());
        setGameViewport();
    }

    CurrentWidth = Layout.gameWidth;
    CurrentHeight = Layout.gameHeight;
    RenderingToTarget = false;
    // The mouse mapping is only replaced after a successful switch to full screen.
    attachAsCurrent(switched);
    KWindowInput::warpMouse(cursorX, cursorY);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    // Clearing, flipping and clearing again blanks both buffers, so no stale frame from the old
    // layout shows in the margins.
    glClear(GL_COLOR_BUFFER_BIT);
    flipBackBuffer(true);
    glClear(GL_COLOR_BUFFER_BIT);
    if (Layout.mapped) setScissorOnGameArea();
    if (systemCursorShown) {
        // The system cursor is hidden again if the base window wants it hidden, since the switch
        // may have shown it.
        if (KWindow::cursorHidden) os::HideSystemCursor();
        systemCursorShown = false;
    }
    applySwapInterval();
    resetFrameTiming();
    pumpMessages();
    // Returns false when full screen was refused and the window fell back to windowed mode.
    return fullScreen == toFullScreen;
}

void KWindowGL::leaveFullScreen() {
    if (!fullScreen) return;
    toggleFullScreen(false);
    // Set only when full screen was actually left, after the toggle.
    ReenterFullScreen = true;
}

void KWindowGL::setWindowTitle(const char* title) {
    // Before the window exists this does nothing; the title then comes from openGameWindow.
    if (Window.Exists()) os::SetWindowTitle(Window.Handle(), WidenTitle(title).c_str());
}

void KWindowGL::setFadeLevel(float level) { FadeLevel = level; }

bool KWindowGL::isForeground() { return os::IsForegroundWindow(Window.Handle()); }
os::WindowHandle KWindowGL::getHwnd() { return Window.Handle(); }

bool KWindowGL::isHardwareAccelerated() {
    // The first answer is cached, including false when the probe window fails to open.
    if (AccelerationTested) return Accelerated;
    // The test window makes its own context current for a while.
    KGLState::flush();
    AccelerationTested = true;
    bool accelerated = false;
    {
        // The probe is destroyed at the end of this block; with testWindow set, its destructor
        // skips the global teardown and only runs cleanup.
        KWindowGL probe;
        probe.testWindow = true;
        if (probe.openGameWindow(kProbeWindowWidth, kProbeWindowHeight, -1, true, "_vantik_test_opengl_acceleration",
                                 0))
            accelerated = probe.Accelerated;
    }
    // The test window made its own context current and then none, and let
    // the cursor go.
    if (Window.Exists()) {
        // Restores this window's context and cursor clip, which the probe window took away.
        Window.MakeCurrent();
        if (fullScreen) clipCursorToGameArea();
    }
    Accelerated = accelerated;
    return Accelerated;
}

void KWindowGL::minimizeWindow() { Window.Minimize(); }
void KWindowGL::restoreWindow() { Window.Restore(); }

void KWindowGL::getAdapterName(char* buffer, int length) {
    if (buffer == nullptr || length <= 0) return;
    // Truncates to length-1 characters plus the terminator.
    std::snprintf(buffer, static_cast<size_t>(length), "%s", AdapterName);
}

bool KWindowGL::getMaxTextureSize(int* width, int* height) {
    // Both dimensions report the same square size; either pointer may be null.
    if (width) *width = MaxTextureSize;
    if (height) *height = MaxTextureSize;
    return true;
}

void KWindowGL::setMaxFrameRate(int fps) {
    Timing.maxFrameRate = fps;
    // If no window exists yet, openGameWindow applies the interval later.
    if (Window.Exists()) applySwapInterval();
}

void KWindowGL::applySwapInterval() {
    // Example: a rate of 60 gives interval 1, and VerticalSync is true only if the driver accepts
    // it. A rate of -1 gives interval 0, and VerticalSync stays false even if that call succeeds.
    const int interval = Timing.maxFrameRate >= 0 ? 1 : 0;
    // A driver may offer the extension and still refuse the interval.
    VerticalSync = Caps.swapControl && Window.SetSwapInterval(interval) && interval == 1;
}

void KWindowGL::setClearColor(float r, float g, float b, float a) {
    ClearColor[0] = r;
    ClearColor[1] = g;
    ClearColor[2] = b;
    ClearColor[3] = a;
}

void KWindowGL::setRenderingToTarget(bool toTarget, int width, int height) {
    // Drawing code reads CurrentWidth and CurrentHeight; openGameWindow and toggleFullScreen set
    // them back to the game size.
    RenderingToTarget = toTarget;
    CurrentWidth = width;
    CurrentHeight = height;
}

// The software cursor counts as visible only while the system cursor is hidden and this window is
// in front.
bool KWindowGL::isSoftwareCursorVisible() { return !systemCursorShown && os::IsForegroundWindow(Window.Handle()); }

void KWindowGL::enumerateDisplayModes(KDisplayModeCallback callback) { KWindow::listDisplayModes(callback); }

void KWindowGL::bindPixelShader(KPixelShader* shader) {
    // Queued drawing is flushed first so that it keeps the shader it was queued with.
    KGLState::flush();
    // The shader is recorded even when no GL call follows, so setPixelShaderConstant still reaches
    // it.
    BoundPixelShader = shader;
    if (gPixelShaderWindow == nullptr || !gPixelShaderWindow->Window.Exists() ||
        !gPixelShaderWindow->Caps.pixelShaders)
        return;
    if (shader == nullptr) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
        return;
    }
    // A shader whose program is -1 changes no GL state.
    if (shader->program != -1) {
        gKGLProcs.bindProgram(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(shader->program));
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    }
}

void KWindowGL::setPixelShaderConstant(int index, const float value[4]) {
    // Flushes first so that the new constant affects only drawing queued after it.
    KGLState::flush();
    if (BoundPixelShader) BoundPixelShader->setConstant(index, value);
}

void KWindowGL::pumpMessages() {
    if (!Window.Exists()) return;
    os::PumpMessages(Window.Handle());
}
