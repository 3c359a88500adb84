// The end of each frame of the Direct3D window: bars, fade, presentation,
// recovery of a lost device, pacing; the resets of the mode changes and the
// read-back of the back buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d/KBatchD3DT.h"
#include "platform/d3d/KGraphicD3DT.h"
#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/input/KTouchEmulator.h"
#include "platform/input/KWindowInput.h"
#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"

namespace {

// Opaque black in the device's ARGB word, the clear colour of the restore after a flip's recovery.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// Pause between retries in the toggle's waits.
constexpr uint32_t kToggleRetryMs = 3;

// The 16 floats are copied in the order they are stored, with no transpose.
d3d::Matrix ToDevice(const KMatrix& m) {
    d3d::Matrix out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

}  // namespace

template <typename Traits>
void KWindowD3DT<Traits>::setBackBufferViewport() {
    // Covers the whole back buffer, bars included, unlike setGameViewport.
    const d3d::Viewport viewport{0, 0, presentParameters.backBufferWidth, presentParameters.backBufferHeight, 0, 1};
    DeviceObject->SetViewport(&viewport);
}

template <typename Traits>
void KWindowD3DT<Traits>::releaseForReset(bool flipOrder) {
    // The flip releases the pictures first; the mode changes release shaders first. Both orders
    // set ObjectsReleased, which recoverDevice reads to decide whether a restore is still owed.
    if (flipOrder) {
        Traits::Graphic::releaseDeviceObjects(false);
        Traits::Batch::releaseAll();
        KPixelShaderD3DT<Traits>::releaseAll();
    } else {
        KPixelShaderD3DT<Traits>::releaseAll();
        Traits::Batch::releaseAll();
        Traits::Graphic::releaseDeviceObjects(false);
    }
    ObjectsReleased = true;
}

template <typename Traits>
void KWindowD3DT<Traits>::restoreAfterReset(d3d::DWORD clearColor) {
    // Restores in this order: states, full viewport, two cleared frames, game viewport and view,
    // then the released objects are made again.
    setDefaultRenderStates();
    setBackBufferViewport();
    // Two frames are cleared and presented, so the frames shown right after the reset hold the
    // clear colour and not leftovers.
    for (int i = 0; i < 2; ++i) {
        DeviceObject->BeginScene();
        DeviceObject->Clear(0, nullptr, d3d::CLEAR_TARGET, clearColor, 1.0f, 0);
        DeviceObject->EndScene();
        DeviceObject->Present(nullptr, nullptr, nullptr, nullptr);
    }
    setGameViewport();
    resetViewTransform();
    // The device state is reset both before and after the render targets, batches and shaders are
    // made again.
    Traits::Graphic::resetDeviceState(this);
    Traits::Graphic::restoreRenderTargets();
    Traits::Batch::recreateAll();
    KPixelShaderD3DT<Traits>::recreateAll();
    Traits::Graphic::resetDeviceState(this);
    Traits::Batch::bindDevice(this);
    // From here on, the shaders use this window's device.
    deviceWindow = this;
    ObjectsReleased = false;
}

// A failed Reset keeps the loss: the half after it would run on a device
// that was not reset, and the next flip tries again.
template <typename Traits>
bool KWindowD3DT<Traits>::recoverDevice() {
    // OK means the device is usable now; ERR_DEVICENOTRESET means Reset may be tried; any other
    // result leaves the device lost until a later flip.
    const d3d::HRESULT level = DeviceObject->TestCooperativeLevel();
    if (level == d3d::OK) {
        // Released without a loss that the device reports (a failed reset
        // of a usable device, Direct3D 8's minimise): restore now.
        if (DeviceLost && ObjectsReleased) restoreAfterReset(kOpaqueBlack);
        DeviceLost = false;
        return true;
    }
    DeviceLost = true;
    if (level != d3d::ERR_DEVICENOTRESET) return false;
    log("device lost, resetting");
    // Device objects must be released before Reset, and the next line reuses the process-wide
    // parameters.
    releaseForReset(true);
    const d3d::HRESULT result = DeviceObject->Reset(&presentParameters);
    if (result != d3d::OK) {
        log("Reset returned 0x%X for flipBackBuffer, ERROR", static_cast<unsigned>(result));
        return false;
    }
    DeviceLost = false;
    restoreAfterReset(kOpaqueBlack);
    return true;
}

template <typename Traits>
void KWindowD3DT<Traits>::drawLetterbox() {
    using Graphic = typename Traits::Graphic;
    // Two opaque black strips run along the right and bottom edges of the game area, starting half
    // a pixel inside it. For an 800x600 game they cover x from 799.5 to 802 and y from 599.5 to
    // 602.
    const float gw = static_cast<float>(Layout.gameWidth), gh = static_cast<float>(Layout.gameHeight);
    Graphic::fillRectangleAlpha(gw - 0.5f, -1, gw + 2, gh + 1, 0, 0, 0, 1);
    Graphic::fillRectangleAlpha(-1, gh - 0.5f, gw + 1, gh + 2, 0, 0, 0, 1);
    // With neither offset positive the game fills the buffer and no bars are drawn.
    if (Layout.offsetX <= 0 && Layout.offsetY <= 0) return;
    // The viewport is changed between scenes: this scene ends and a new one opens on the whole
    // back buffer.
    DeviceObject->EndScene();
    setBackBufferViewport();
    DeviceObject->BeginScene();
    const uint32_t bw = presentParameters.backBufferWidth, bh = presentParameters.backBufferHeight;
    const d3d::Matrix projection = ToDevice(KMatrix::orthographic(static_cast<float>(bw), static_cast<float>(bh), 0, 1));
    // An orthographic projection of the back buffer's size, shifted by half the buffer, with
    // integer halves of the size in pixels.
    const d3d::Matrix view =
        ToDevice(KMatrix::translation(-static_cast<float>(bw / 2), static_cast<float>(bh / 2), 0));
    const d3d::Matrix identity{};
    DeviceObject->SetTransform(d3d::TS_PROJECTION, &projection);
    DeviceObject->SetTransform(d3d::TS_VIEW, &view);
    DeviceObject->SetTransform(d3d::TS_WORLD, &identity);
    const float ox = static_cast<float>(Layout.offsetX), oy = static_cast<float>(Layout.offsetY);
    const float aw = static_cast<float>(Layout.actualWidth), ah = static_cast<float>(Layout.actualHeight);
    // No horizontal offset means bars above and below; otherwise left and right. For example, a
    // 1920-wide buffer with actualWidth 1440 and offsetX 240 gets bars from x -1 to 240 and from
    // 1680 to 1921.
    if (Layout.offsetX < 1) {
        Graphic::fillRectangleAlpha(-1, -1, aw + 1, oy, 0, 0, 0, 1);
        Graphic::fillRectangleAlpha(-1, oy + ah, aw + 1, ah + 2 * oy + 1, 0, 0, 0, 1);
    } else {
        Graphic::fillRectangleAlpha(-1, -1, ox, ah + 1, 0, 0, 0, 1);
        Graphic::fillRectangleAlpha(ox + aw, -1, aw + 2 * ox + 1, ah + 1, 0, 0, 0, 1);
    }
    // Back to the game viewport and the 2D view in a new scene, so drawing after the bars lands in
    // the game area.
    DeviceObject->EndScene();
    setGameViewport();
    DeviceObject->BeginScene();
    resetViewTransform();
}

// The CPU stays at most one frame ahead of the GPU.
template <typename Traits>
void KWindowD3DT<Traits>::waitForGpu(d3d::HRESULT presented) {
    // Only full-screen frames wait.
    if (!fullScreen) return;
    if constexpr (Traits::kVersion == 9) {
        // A negative frame rate skips the wait. Otherwise an event query is issued after the frame
        // and polled with a flush until it stops reporting S_FALSE.
        if (Timing.maxFrameRate < 0) return;
        d3d::Query* query = nullptr;
        if (DeviceObject->CreateQuery(d3d::QUERYTYPE_EVENT, &query) != d3d::OK || query == nullptr) return;
        query->Issue(d3d::ISSUE_END);
        while (query->GetData(nullptr, 4, d3d::GETDATA_FLUSH) == d3d::S_FALSE) {
        }
        query->Release();
    } else {
        // Direct3D 8 waits by locking a 32x32 corner of the back buffer read-only, or the whole
        // surface if that lock fails; the lock returns once the drawing is done.
        if (presented != d3d::OK) return;
        d3d::Surface* back = nullptr;
        if (DeviceObject->GetBackBuffer(0, d3d::BACKBUFFER_TYPE_MONO, &back) != d3d::OK || back == nullptr) return;
        constexpr d3d::DWORD kFlags = d3d::LOCK_READONLY | d3d::LOCK_NO_DIRTY_UPDATE;
        const d3d::Rect corner{0, 0, 32, 32};
        d3d::LockedRect locked;
        if (back->LockRect(&locked, &corner, kFlags) == d3d::OK || back->LockRect(&locked, nullptr, kFlags) == d3d::OK)
            back->UnlockRect();
        back->Release();
    }
}

// Direct3D 8 gives up its full-screen device when the window loses the
// foreground and minimises itself.
template <typename Traits>
void KWindowD3DT<Traits>::releaseOnForegroundLoss() {
    if (!fullScreen || !Window.Exists() || os::IsForegroundWindow(Window.Handle())) return;
    DeviceLost = true;
    // With a quit pending, the device is only marked lost and left as it is.
    if (quitFlag) return;
    releaseForReset(false);
    // The Reset result is not read; the next flip's recoverDevice finds the device's state.
    DeviceObject->Reset(&presentParameters);
    os::FlashWindow(Window.Handle(), false);
    Window.Minimize();
}

template <typename Traits>
void KWindowD3DT<Traits>::waitUntilInFront() {
    // A close request ends the wait, as in the OpenGL window.
    while (Window.Exists() && !quitFlag && !os::IsForegroundWindow(Window.Handle())) {
        // The frame clock is reset on each round, so the time spent in the background is not
        // counted as one long frame.
        os::WaitAndPumpMessages(Window.Handle(), -1);
        resetFrameTiming();
    }
}

template <typename Traits>
void KWindowD3DT<Traits>::confineCursor() {
    // The cast keeps the low 16 bits as a signed value, so a coordinate stored as 65535 reads as
    // -1.
    const int cursorX = static_cast<int16_t>(KWindowInput::getCursorX());
    const int cursorY = static_cast<int16_t>(KWindowInput::getCursorY());
    const KGLLayout::CursorArea area = Layout.cursorArea();
    // If the mapping of window to game coordinates changed, the cursor is moved back to the same
    // game position after the clip.
    const bool changed = KWindowInput::setMouseMapping(area.offsetX, area.offsetY, area.scaleX, area.scaleY);
    os::ClipCursor(Window.Handle(), &area.rect);
    if (changed) KWindowInput::warpMouse(cursorX, cursorY);
}

template <typename Traits>
void KWindowD3DT<Traits>::pace() {
    uint32_t now = KMiscTools::getMilliseconds();
    // Without a previous frame no time has passed for the touch emulator.
    if (touchEmulation && eventCallback != nullptr)
        KTouchEmulator::tick(Timing.lastFrameTime == -1 ? 0 : Timing.since(now), eventCallback);
    // The caller's rate is saved and put back after pacing, so the desktop-rate substitute below
    // never becomes the setting.
    const int32_t rate = Timing.maxFrameRate;
    // Direct3D 8 paces a windowed frame by the desktop when no rate is set.
    if constexpr (Traits::kVersion == 8)
        if (rate == 0 && !fullScreen) Timing.maxFrameRate = DesktopRefreshRate;
    // pace returns the time after any wait; that time is recorded as the frame's end.
    now = Timing.pace(now);
    Timing.maxFrameRate = rate;
    Timing.record(now);
}

template <typename Traits>
void KWindowD3DT<Traits>::flipBackBuffer(bool waitWhileInactive) {
    // With no device there is nothing to present; the flip does nothing.
    if (DeviceObject == nullptr) return;
    // Targets left open end first, so that the cursor, bars and fade land
    // on the back buffer.
    Traits::Graphic::closeFrame();
    // The clip is lifted so that the cursor, bars and fade are not cut by it.
    if (ClipActive) setClipRegion(false, 0, 0, 0, 0);
    if (SoftwareCursor && !systemCursorShown && os::IsForegroundWindow(Window.Handle()))
        KWindowInput::drawSoftwareCursor();
    resetViewTransform();
    if (Layout.mapped) drawLetterbox();
    // The fade is a black rectangle one pixel past the game area, with alpha 1 - FadeLevel: a
    // level of 0.25 draws black at 0.75.
    if (FadeLevel < 1)
        Traits::Graphic::fillRectangleAlpha(-1, -1, static_cast<float>(Layout.gameWidth + 1),
                                            static_cast<float>(Layout.gameHeight + 1), 0, 0, 0, 1 - FadeLevel);
    if (InScene) {
        DeviceObject->EndScene();
        InScene = false;
    }
    // Batches end the frame after the scene is closed and before the device is checked.
    Traits::Batch::endFrame();
    recoverDevice();
    // A device still lost after recoverDevice is not presented, and its GPU wait is skipped.
    if (!DeviceLost) waitForGpu(DeviceObject->Present(nullptr, nullptr, nullptr, nullptr));
    pumpMessages();
    if constexpr (Traits::kVersion == 8) releaseOnForegroundLoss();
    if (waitWhileInactive) {
        // skipNextWait lets a single flip skip the background wait and is cleared as it is used.
        if (skipNextWait)
            skipNextWait = false;
        else
            waitUntilInFront();
    }
    // A lost device returns before pacing and without a new scene, so InScene stays false until a
    // flip succeeds.
    if (DeviceLost || DeviceObject->TestCooperativeLevel() != d3d::OK) return;
    if (fullScreen) confineCursor();
    pace();
    setGameViewport();
    if (DeviceObject->BeginScene() != d3d::OK) return;
    InScene = true;
    // Cleared first: a switch that fails must not try again from its own
    // flips.
    if (ReturnToFullScreen) {
        // The flag is cleared before the toggle, so a failed toggle is not tried again by the
        // flips the toggle makes itself.
        ReturnToFullScreen = false;
        toggleFullScreen(true);
    }
}

template <typename Traits>
os::ScreenRect KWindowD3DT<Traits>::windowedClientRect() const {
    const os::WindowFrame frame = os::GetCaptionFrame();
    os::DisplayMode desktop;
    os::GetDesktopDisplayMode(&desktop);
    // The client area is centred on the desktop with its frame. For a 1920-wide desktop, an
    // 800-wide game and 8-pixel side borders: (1920 - 816) / 2 + 8 = 560.
    const int adjustedWidth = Layout.gameWidth + frame.left + frame.right;
    const int adjustedHeight = Layout.gameHeight + frame.top + frame.bottom;
    return os::ScreenRect{(desktop.width - adjustedWidth) / 2 + frame.left,
                          (desktop.height - adjustedHeight) / 2 + frame.top, Layout.gameWidth, Layout.gameHeight};
}

template <typename Traits>
bool KWindowD3DT<Traits>::waitForResettableDevice(uint32_t started) {
    bool first = true;
    for (;;) {
        const d3d::HRESULT level = DeviceObject->TestCooperativeLevel();
        // Non-negative results are success codes, and ERR_DEVICENOTRESET means Reset may now be
        // tried, so both end the wait.
        if (level >= 0 || level == d3d::ERR_DEVICENOTRESET) return true;
        if (first) log("waiting for device in toggleFullScreen, TestCooperativeLevel returned 0x%X",
                       static_cast<unsigned>(level));
        first = false;
        // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
        // The same start time is passed to both waits, so the limit covers them together.
        if (KMiscTools::getMilliseconds() - started >= kToggleWaitLimitMs) return false;
        pumpMessages();
        KGLFrameTiming::sleep(kToggleRetryMs);
    }
}

template <typename Traits>
bool KWindowD3DT<Traits>::resetUntilDone(uint32_t started) {
    bool first = true;
    for (;;) {
        const d3d::HRESULT result = DeviceObject->Reset(&presentParameters);
        if (result == d3d::OK) return true;
        if (first) log("waiting for device in toggleFullScreen, Reset returned 0x%X", static_cast<unsigned>(result));
        first = false;
        if (KMiscTools::getMilliseconds() - started >= kToggleWaitLimitMs) return false;
        pumpMessages();
        KGLFrameTiming::sleep(kToggleRetryMs);
    }
}

template <typename Traits>
void KWindowD3DT<Traits>::showInMode() {
    if (fullScreen) {
        log("toggled to fullscreen mode, %dx%d", presentParameters.backBufferWidth, presentParameters.backBufferHeight);
        Window.SetPopup(true);
        Window.SetClientRect(os::ScreenRect{0, 0, static_cast<int32_t>(presentParameters.backBufferWidth),
                                            static_cast<int32_t>(presentParameters.backBufferHeight)});
        Window.EnterFullScreen(os::DisplayMode{static_cast<int32_t>(presentParameters.backBufferWidth),
                                               static_cast<int32_t>(presentParameters.backBufferHeight), ColorDepth,
                                               RefreshRate});
        Window.Show();
        return;
    }
    Layout.resetToWindowed();
    Window.LeaveFullScreen();
    Window.SetPopup(false);
    Window.SetClientRect(windowedClientRect());
    Window.Show();
    os::ActivateWindow(Window.Handle());
}

// The waits give up after kToggleWaitLimitMs: the mode stays as it was, the
// device stays marked lost and the flips go on trying to reset it.
template <typename Traits>
bool KWindowD3DT<Traits>::toggleFullScreen(bool toFullScreen) {
    if (toFullScreen == fullScreen) return true;
    if (DeviceObject == nullptr) return false;
    // The layout and parameters are saved so that a toggle that gives up can put them back.
    const KGLLayout oldLayout = Layout;
    const d3d::PresentParameters oldParameters = presentParameters;
    const int cursorX = static_cast<int16_t>(KWindowInput::getCursorX());
    const int cursorY = static_cast<int16_t>(KWindowInput::getCursorY());
    // The cursor clip is lifted during the switch; the full-screen flips set it again.
    os::ClipCursor(Window.Handle(), nullptr);
    fullScreen = toFullScreen;
    int backWidth = Layout.gameWidth, backHeight = Layout.gameHeight;
    if (fullScreen) {
        os::DisplayMode desktop;
        os::GetDesktopDisplayMode(&desktop);
        // Full screen lays the game out on the desktop, and the back buffer may grow to the
        // desktop's size; windowed keeps the game size.
        computeActualWindow(desktop.width, desktop.height, &backWidth, &backHeight);
        RefreshRate = desktop.refreshRate;
    }
    presentParameters.backBufferWidth = static_cast<uint32_t>(backWidth);
    presentParameters.backBufferHeight = static_cast<uint32_t>(backHeight);
    Traits::fillPresentation(presentParameters, fullScreen, Timing.maxFrameRate);
    if (fullScreen) chooseBackBufferFormat();
    else presentParameters.backBufferFormat = desktopFormat;
    if (DepthBufferWanted) chooseDepthFormat();

    // Marked lost before the release, so flips made during the waits do not draw or present.
    DeviceLost = true;
    if (InScene) {
        DeviceObject->EndScene();
        InScene = false;
    }
    releaseForReset(false);
    const uint32_t started = KMiscTools::getMilliseconds();
    const bool resettable = waitForResettableDevice(started);
    const d3d::DWORD format = presentParameters.backBufferFormat;
    // R8G8B8 and X8R8G8B8 count as 32 bits; every other format, A8R8G8B8 included, counts as 16.
    ColorDepth = format == d3d::FMT_R8G8B8 || format == d3d::FMT_X8R8G8B8 ? 32 : 16;
    if (resettable) log("toggling display mode to %s, depth %d", fullScreen ? "fullscreen" : "windowed", ColorDepth);
    if (!resettable || !resetUntilDone(started)) {
        log("gave up waiting for the device in toggleFullScreen, ERROR");
        // On giving up, the mode flag, layout and parameters go back to their old values.
        // DeviceLost stays set and the objects stay released for the flips to restore.
        fullScreen = !toFullScreen;
        Layout = oldLayout;
        presentParameters = oldParameters;
        return false;
    }
    showInMode();
    // Render-target views are reset to the game area, so drawing starts on the back buffer.
    ViewWidth = SurfaceWidth = Layout.gameWidth;
    ViewHeight = SurfaceHeight = Layout.gameHeight;
    RenderTargetActive = false;
    DeviceLost = false;
    restoreAfterReset(0);
    // Here the mapping is the game-to-actual scale at the layout's offsets: a 1600-wide actual
    // area for an 800-wide game gives 0.5. Otherwise the mapping is left to the full-screen flips'
    // confineCursor.
    if (!fullScreen || !Layout.mapped)
        KWindowInput::setMouseMapping(Layout.offsetX, Layout.offsetY,
                                      static_cast<float>(Layout.gameWidth) / static_cast<float>(Layout.actualWidth),
                                      static_cast<float>(Layout.gameHeight) / static_cast<float>(Layout.actualHeight));
    KWindowInput::warpMouse(cursorX, cursorY);
    // The system cursor is hidden again if the game hid it.
    if (systemCursorShown) {
        if (KWindow::cursorHidden) os::HideSystemCursor();
        systemCursorShown = false;
    }
    return beginFirstScene();
}

template <typename Traits>
void KWindowD3DT<Traits>::setMaxFrameRate(int fps) {
    const int32_t old = Timing.maxFrameRate;
    Timing.maxFrameRate = fps;
    // The device is reset only when the rate crosses between negative and non-negative, for
    // example from 60 to -1; a change from 30 to 60 only updates the rate.
    if ((old >= 0) == (fps >= 0) || DeviceObject == nullptr) return;
    Traits::fillPresentation(presentParameters, fullScreen, fps);
    DeviceLost = true;
    if (InScene) {
        DeviceObject->EndScene();
        InScene = false;
    }
    releaseForReset(false);
    const d3d::HRESULT result = DeviceObject->Reset(&presentParameters);
    if (result != d3d::OK) {
        // Left lost: the flips restore what was released.
        log("Reset returned 0x%X for setMaxFrameRate, ERROR", static_cast<unsigned>(result));
        return;
    }
    restoreAfterReset(0);
    DeviceLost = false;
    // The frame being drawn goes on in a new scene, as if no reset had happened.
    InScene = true;
    DeviceObject->BeginScene();
}

template <typename Traits>
void KWindowD3DT<Traits>::leaveFullScreen() {
    // ReturnToFullScreen is set whether or not the toggle worked, so the next flip that gets a
    // scene switches back to full screen.
    if (!fullScreen) return;
    toggleFullScreen(false);
    ReturnToFullScreen = true;
}

// ---- read-back

namespace {

// Packs red into the low byte, then green and blue, with alpha 0xFF on top: Rgba(1, 2, 3) is
// 0xFF030201.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }

// One back-buffer pixel in the pictures' layout, opaque.
uint32_t ReadPixel(d3d::DWORD format, const uint8_t* p) {
    switch (format) {
        case d3d::FMT_R5G6B5: {
            // Little-endian 16-bit pixel, widened by shifting: 0xF800 gives red 0x1F << 3 = 248,
            // with green and blue 0.
            const uint32_t v = p[0] | p[1] << 8;
            return Rgba((v >> 11 & 0x1F) << 3, (v >> 5 & 0x3F) << 2, (v & 0x1F) << 3);
        }
        case d3d::FMT_X1R5G5B5:
        case d3d::FMT_A1R5G5B5: {
            const uint32_t v = p[0] | p[1] << 8;
            return Rgba((v >> 10 & 0x1F) << 3, (v >> 5 & 0x1F) << 3, (v & 0x1F) << 3);
        }
        default:  // R8G8B8 (three bytes), X8R8G8B8, A8R8G8B8: blue first in memory
            return Rgba(p[2], p[1], p[0]);
    }
}

// Three bytes for R8G8B8, four for the two 32-bit formats, two for the rest.
int BytesPerPixel(d3d::DWORD format) {
    if (format == d3d::FMT_R8G8B8) return 3;
    return format == d3d::FMT_A8R8G8B8 || format == d3d::FMT_X8R8G8B8 ? 4 : 2;
}

}  // namespace

// Copies the game area of a locked surface. An R8G8B8 surface is read in
// three-byte pixels, so its rows are not overrun.
template <typename Traits>
bool KWindowD3DT<Traits>::readBackBuffer(d3d::Surface* surface, const d3d::SurfaceDesc& desc, KImage* out) {
    // Formats outside the enum range from R8G8B8 to A1R5G5B5 are refused; the range holds the
    // formats ReadPixel decodes.
    if (desc.format < d3d::FMT_R8G8B8 || desc.format > d3d::FMT_A1R5G5B5) {
        log("unsupported backbuffer format 0x%X in getBackBufferAsImage, ERROR", static_cast<unsigned>(desc.format));
        return false;
    }
    const int aw = Layout.actualWidth, ah = Layout.actualHeight;
    // The game area at its offsets must lie inside the surface, or the rows below would be read
    // past its end.
    if (Layout.offsetX + aw > static_cast<int>(desc.width) || Layout.offsetY + ah > static_cast<int>(desc.height))
        return false;
    d3d::LockedRect locked;
    // Direct3D 8 locks the back buffer itself, read-only; Direct3D 9 locks its system-memory copy
    // with no flags.
    const d3d::DWORD flags = Traits::kVersion == 8 ? d3d::LOCK_READONLY | d3d::LOCK_NO_DIRTY_UPDATE : 0;
    const d3d::HRESULT result = surface->LockRect(&locked, nullptr, flags);
    if (result != d3d::OK) {
        log("LockRect returned 0x%X for getBackBufferAsImage, ERROR", static_cast<unsigned>(result));
        return false;
    }
    uint32_t* pixels = KImage::allocatePixels(aw, ah);
    if (pixels == nullptr) {
        surface->UnlockRect();
        return false;
    }
    const int bytes = BytesPerPixel(desc.format);
    for (int y = 0; y < ah; ++y) {
        // Rows are found by the locked pitch, not by width times bytes. For offsetY 60, pitch 7680
        // and offsetX 240 at 4 bytes, row 0 starts at 60 * 7680 + 960.
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) +
                             static_cast<size_t>(Layout.offsetY + y) * static_cast<size_t>(locked.pitch) +
                             static_cast<size_t>(Layout.offsetX) * static_cast<size_t>(bytes);
        for (int x = 0; x < aw; ++x) pixels[static_cast<size_t>(y) * aw + x] = ReadPixel(desc.format, row + x * bytes);
    }
    surface->UnlockRect();
    // The output's old pixels are freed only once the new ones are ready; on failure `out` keeps
    // what it had.
    KImage::freePixels(out);
    out->width = aw;
    out->height = ah;
    out->alpha = false;
    out->pixels = pixels;
    return true;
}

template <typename Traits>
bool KWindowD3DT<Traits>::getBackBufferAsImage(int width, int height, KImage* out) {
    if (DeviceObject == nullptr || out == nullptr) return false;
    d3d::Surface* back = nullptr;
    d3d::HRESULT result;
    // The two versions' GetBackBuffer take different argument lists.
    if constexpr (Traits::kVersion == 9) result = DeviceObject->GetBackBuffer(0, 0, d3d::BACKBUFFER_TYPE_MONO, &back);
    else result = DeviceObject->GetBackBuffer(0, d3d::BACKBUFFER_TYPE_MONO, &back);
    if (result != d3d::OK) {
        log("GetBackBuffer returned 0x%X for getBackBufferAsImage, ERROR", static_cast<unsigned>(result));
        return false;
    }
    d3d::SurfaceDesc desc;
    result = back->GetDesc(&desc);
    if (result != d3d::OK) {
        log("GetDesc returned 0x%X for getBackBufferAsImage, ERROR", static_cast<unsigned>(result));
        back->Release();
        return false;
    }
    bool read = false;
    if constexpr (Traits::kVersion == 9) {
        d3d::Texture* copy = nullptr;
        // Direct3D 9 copies the back buffer into a system-memory texture of the same size and
        // format, then reads the copy.
        result = DeviceObject->CreateTexture(desc.width, desc.height, 1, 0, desc.format, d3d::POOL_SYSTEMMEM, &copy,
                                             nullptr);
        if (result != d3d::OK) {
            log("CreateTexture returned 0x%X for getBackBufferAsImage, ERROR", static_cast<unsigned>(result));
            back->Release();
            return false;
        }
        d3d::Surface* level = nullptr;
        copy->GetSurfaceLevel(0, &level);
        result = DeviceObject->GetRenderTargetData(back, level);
        back->Release();
        if (result != d3d::OK) {
            log("GetRenderTargetData returned 0x%X for getBackBufferAsImage, ERROR", static_cast<unsigned>(result));
        } else {
            read = readBackBuffer(level, desc, out);
        }
        if (level != nullptr) level->Release();
        copy->Release();
    } else {
        read = readBackBuffer(back, desc, out);
        back->Release();
    }
    if (!read) return false;
    // The game-area image is scaled to the size asked for.
    KImage::resample(out, width, height);
    return true;
}

template <typename Traits>
bool KWindowD3DT<Traits>::saveBackBuffer(const char* file, int format, int width, int height) {
    KImage image;
    // A width or height of 0 means the game's size.
    if (!getBackBufferAsImage(width != 0 ? width : Layout.gameWidth, height != 0 ? height : Layout.gameHeight, &image))
        return false;
    uint8_t* encoded = nullptr;
    int32_t size = 0;
    // Only once encoding succeeds are the pixels freed and the encoded bytes owned here, freed
    // with delete[].
    if (!KImage::encodeToMemory(static_cast<KImageFormat>(format), &encoded, &size, &image)) {
        log("failed to encode image in format %d for saveBackBuffer", format);
        return false;
    }
    KImage::freePixels(&image);
    // A screenshot that cannot be written is a failure, not a success.
    FILE* f = file != nullptr ? std::fopen(file, "wb") : nullptr;
    // The file counts as written only if every byte was written and the close succeeded; a null
    // path or a failed open gives false.
    const bool written = f != nullptr && std::fwrite(encoded, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    const bool closed = f != nullptr && std::fclose(f) == 0;
    delete[] encoded;
    return written && closed;
}

template class KWindowD3DT<KD3D9Traits>;
template class KWindowD3DT<KD3D8Traits>;
