// Creating and tearing down the Direct3D window and its device.
#include <cstdio>
#include <cstring>

#include "platform/KDuvo.h"
#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/d3d/KBatchD3DT.h"
#include "platform/d3d/KGraphicD3DT.h"
#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/input/KWindowInput.h"
#include "platform/input/KWindowProcedure.h"
#include "platform/os/Window.h"
#include "platform/resource/KPlatformLog.h"
#include "platform/text/KTextFace.h"

namespace {

constexpr int kProbeTargetSize = 256;
constexpr uint32_t kMegabyte = 1048576;
constexpr const char* kSoftwareOnlyAdapter = "Mobile Intel(R) 965";

const char* Supported(bool yes) { return yes ? "supported" : "NOT supported"; }

}  // namespace

// Tears everything down through cleanup and returns false, so each failing step of openGameWindow
// can end with "return fail()" and leave no half-made window or device behind.
template <typename Traits>
bool KWindowD3DT<Traits>::fail() {
    cleanup();
    return false;
}

// Builds the window in a fixed order: the runtime, the window class, a window sized from the
// desktop mode, present parameters and formats, then the device, whose caps and probed formats
// feed the checks at the end. Any failure after the runtime opens goes through fail. On success a
// scene has already been begun.
template <typename Traits>
bool KWindowD3DT<Traits>::openGameWindow(int width, int height, int depth, bool windowed, const char* title, int) {
    // Read before cleanup; a negative query result is clamped to 0, which readDeviceCaps takes as
    // unknown and replaces with the device's texture memory.
    VideoMemory = static_cast<uint32_t>(std::max(0, KWindow::queryAvailableVram()));
    // Releases any device and window from an earlier open, so opening twice does not leak the
    // first device.
    cleanup();
    log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
    Direct3D = d3d::OpenRuntime(Traits::kVersion);
    if (Direct3D == nullptr) {
        log("couldn't open %s, ERROR", Traits::kLibrary);
        // cleanup has already run and nothing new exists yet, so a plain false is enough here.
        return false;
    }
    // The window class of Windows stands for the video subsystem here.
    if (!os::InitVideo()) {
        log("RegisterClassEx ERROR");
        return fail();
    }
    // Must come before computeActualWindow, which reads fullScreen and the game size from Layout.
    resetFields(width, height, depth, windowed);
    int backBufferWidth = width, backBufferHeight = height;
    os::DisplayMode desktop;
    os::GetDesktopDisplayMode(&desktop);
    // The layout may change the back buffer from the requested size to the mode size it picks, so
    // the two locals are passed by pointer and reused below.
    computeActualWindow(desktop.width, desktop.height, &backBufferWidth, &backBufferHeight);
    // Kept for showWindow, which passes it with the fullscreen display mode.
    RefreshRate = desktop.refreshRate;
    if (!createWindow(title, backBufferWidth, backBufferHeight)) return fail();
    fillPresentParameters(backBufferWidth, backBufferHeight);
    readAdapterIdentifier();
    // Only fullscreen picks its own format; a windowed back buffer keeps the desktop format set by
    // fillPresentParameters.
    if (fullScreen) chooseBackBufferFormat();
    // The depth format is matched against the back buffer format, so this must follow the format
    // choice above.
    if (DepthBufferWanted && chooseDepthFormat() == 0) {
        log("couldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
            presentParameters.backBufferFormat);
        return fail();
    }
    // readDeviceCaps queries DeviceObject, so it runs only after createDevice succeeds.
    if (!createDevice() || !readDeviceCaps()) return fail();
    probeFormats();
    showWindow();
    setDefaultRenderStates();
    // View and surface start at the game size; with RenderTargetActive false, setClipRegion maps
    // clip rectangles into window pixels.
    ViewWidth = SurfaceWidth = Layout.gameWidth;
    ViewHeight = SurfaceHeight = Layout.gameHeight;
    RenderTargetActive = false;
    if (!clearAndSetViewport()) return fail();
    clipCursorAndAttach();
    // Uses MaxTextureWidth, MaxTextureHeight and VideoMemory filled in by readDeviceCaps.
    if (!meetsMinimums()) return fail();
    log("game window successfully created, actual size is %dx%d", Layout.actualWidth, Layout.actualHeight);
    return beginFirstScene();
}

template <typename Traits>
bool KWindowD3DT<Traits>::beginFirstScene() {
    resetFrameTiming();
    pumpMessages();
    InScene = true;
    DeviceObject->BeginScene();
    return true;
}

template <typename Traits>
void KWindowD3DT<Traits>::resetFields(int width, int height, int depth, bool windowed) {
    Layout = KGLLayout{};
    Layout.gameWidth = width;
    Layout.gameHeight = height;
    Layout.resetToWindowed();
    fullScreen = !windowed;
    ReturnToFullScreen = false;
    skipNextWait = false;
    RequestedDepth = ColorDepth = depth;
}

template <typename Traits>
void KWindowD3DT<Traits>::computeActualWindow(int desktopWidth, int desktopHeight, int* backBufferWidth,
                                              int* backBufferHeight) {
    Layout.gameWidth = Layout.modeWidth = *backBufferWidth;
    Layout.gameHeight = Layout.modeHeight = *backBufferHeight;
    ::computeLayout(Layout, fullScreen, AspectCorrection, desktopWidth, desktopHeight, false, Traits::kPrefix);
    *backBufferWidth = Layout.modeWidth;
    *backBufferHeight = Layout.modeHeight;
}

template <typename Traits>
bool KWindowD3DT<Traits>::createWindow(const char* title, int backBufferWidth, int backBufferHeight) {
    // Alt+Enter and F10 are kept from their default handling by the OS
    // layer's accelerator table; nothing is made for them here.
    os::DisplayMode desktop;
    os::GetDesktopDisplayMode(&desktop);
    // Fullscreen centres the window on the desktop by the actual game size; e.g. a 1920x1080
    // desktop with a 1440x1080 actual size gives the origin (240, 0).
    const os::ScreenRect client =
        fullScreen ? os::ScreenRect{(desktop.width - Layout.actualWidth) / 2, (desktop.height - Layout.actualHeight) / 2,
                                    backBufferWidth, backBufferHeight}
                   : windowedClientRect();
    if (!os::GLWindow::ChoosePixelFormat(32) || !Window.Create(os::Utf16ToUtf8(wideTitle(title)).c_str(), client, fullScreen)) {
        log("CreateWindowEx ERROR");
        return false;
    }
    // The procedure and the user data pointer together let KWindowProcedure find this window; the
    // pointer is stored as KWindow*, so it must be read back as that type.
    os::SetWindowProcedure(Window.Handle(), KWindowProcedure);
    os::SetWindowUserData(Window.Handle(), static_cast<KWindow*>(this));
    return true;
}

template <typename Traits>
void KWindowD3DT<Traits>::fillPresentParameters(int backBufferWidth, int backBufferHeight) {
    d3d::DisplayMode mode;
    Direct3D->GetAdapterDisplayMode(0, &mode);
    desktopFormat = mode.format;
    presentParameters = d3d::PresentParameters{};
    presentParameters.backBufferWidth = static_cast<uint32_t>(backBufferWidth);
    presentParameters.backBufferHeight = static_cast<uint32_t>(backBufferHeight);
    presentParameters.backBufferFormat = desktopFormat;
    presentParameters.backBufferCount = 1;
    presentParameters.deviceWindow = Window.Handle();
    Traits::fillPresentation(presentParameters, fullScreen, Timing.maxFrameRate);
}

template <typename Traits>
void KWindowD3DT<Traits>::readAdapterIdentifier() {
    AdapterName[0] = 0;
    d3d::AdapterIdentifier id;
    // On failure AdapterName stays empty, so createDevice decides on software vertex processing
    // from the caps alone.
    if (Direct3D->GetAdapterIdentifier(0, 0, &id) != d3d::OK) return;
    log("display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X", id.description, id.vendorId,
        id.deviceId, id.subSysId);
    // "%.255s" bounds the read from the description and snprintf truncates to the buffer, always
    // ending the string.
    std::snprintf(AdapterName, sizeof AdapterName, "%.255s", id.description);
    log("display driver is '%s'", id.driver);
}

template <typename Traits>
void KWindowD3DT<Traits>::chooseBackBufferFormat() {
    // Each candidate is written into the present parameters before it is checked, so a refused
    // candidate stays there until the next one overwrites it.
    const auto accepted = [&](d3d::DWORD candidate) {
        presentParameters.backBufferFormat = candidate;
        return Direct3D->CheckDeviceFormat(0, d3d::DEVTYPE_HAL, candidate, Traits::kBackBufferUsage,
                                           d3d::RTYPE_SURFACE, candidate) == d3d::OK;
    };
    // A 24- or 32-bit request tries X8R8G8B8, then R8G8B8; any other depth, e.g. 16, goes straight
    // to R5G6B5.
    if ((RequestedDepth == 24 || RequestedDepth == 32) && (accepted(d3d::FMT_X8R8G8B8) || accepted(d3d::FMT_R8G8B8)))
        return;
    if (accepted(d3d::FMT_R5G6B5)) return;
    // The last fallback is set without any check.
    presentParameters.backBufferFormat = d3d::FMT_X1R5G5B5;
}

template <typename Traits>
int KWindowD3DT<Traits>::chooseDepthFormat() {
    const d3d::DWORD format = presentParameters.backBufferFormat;
    for (d3d::DWORD candidate :
         {d3d::FMT_D16, d3d::FMT_D15S1, d3d::FMT_D24X8, d3d::FMT_D32, d3d::FMT_D24S8, d3d::FMT_D24X4S4}) {
        if (Direct3D->CheckDeviceFormat(0, d3d::DEVTYPE_HAL, format, d3d::USAGE_DEPTHSTENCIL, d3d::RTYPE_SURFACE,
                                        candidate) != d3d::OK ||
            Direct3D->CheckDepthStencilMatch(0, d3d::DEVTYPE_HAL, format, format, candidate) != d3d::OK)
            continue;
        presentParameters.autoDepthStencilFormat = candidate;
        presentParameters.enableAutoDepthStencil = true;
        return d3d::DepthBits(candidate);
    }
    return 0;
}

template <typename Traits>
bool KWindowD3DT<Traits>::createDevice() {
    d3d::Caps caps;
    // These caps come from the runtime before any device exists, only to choose the vertex
    // processing mode.
    const d3d::HRESULT capsResult = Direct3D->GetDeviceCaps(0, d3d::DEVTYPE_HAL, &caps);
    if (capsResult != d3d::OK) {
        log("GetDeviceCaps returned 0x%X, ERROR", static_cast<unsigned>(capsResult));
        return false;
    }
    // No vertex processing caps, or an adapter name containing kSoftwareOnlyAdapter, forces
    // software vertex processing.
    const bool softwareOnly =
        caps.vertexProcessingCaps == 0 || std::strstr(AdapterName, kSoftwareOnlyAdapter) != nullptr;
    BehaviorFlags = softwareOnly ? d3d::CREATE_SOFTWARE_VERTEXPROCESSING : d3d::CREATE_HARDWARE_VERTEXPROCESSING;
    d3d::HRESULT result =
        Direct3D->CreateDevice(0, d3d::DEVTYPE_HAL, Window.Handle(), BehaviorFlags, &presentParameters, &DeviceObject);
    // A failed hardware attempt is retried once with software vertex processing; a software
    // attempt is not retried.
    if (result != d3d::OK && BehaviorFlags == d3d::CREATE_HARDWARE_VERTEXPROCESSING) {
        BehaviorFlags = d3d::CREATE_SOFTWARE_VERTEXPROCESSING;
        result = Direct3D->CreateDevice(0, d3d::DEVTYPE_HAL, Window.Handle(), BehaviorFlags, &presentParameters,
                                        &DeviceObject);
    }
    if (result != d3d::OK) {
        if constexpr (Traits::kVersion == 8)
            log("CreateDevice returned 0x%08X for pixel format %d, ERROR", static_cast<unsigned>(result),
                static_cast<int>(presentParameters.backBufferFormat));
        else
            log("CreateDevice returned 0x%08X, ERROR", static_cast<unsigned>(result));
        return false;
    }
    log("device created successfully");
    const d3d::DWORD format = presentParameters.backBufferFormat;
    // The 24- and 32-bit formats both count as 32; every other format counts as 16.
    ColorDepth = format == d3d::FMT_R8G8B8 || format == d3d::FMT_X8R8G8B8 ? 32 : 16;
    if (fullScreen)
        log("switched to fullscreen mode, %dx%dx%d", presentParameters.backBufferWidth,
            presentParameters.backBufferHeight, ColorDepth);
    if (presentParameters.enableAutoDepthStencil)
        log("created %d bits depth buffer", d3d::DepthBits(presentParameters.autoDepthStencilFormat));
    d3d::CreationParameters created;
    // Logged from the flags the device reports, not from BehaviorFlags.
    if (DeviceObject->GetCreationParameters(&created) == d3d::OK) {
        if (created.behaviorFlags & d3d::CREATE_HARDWARE_VERTEXPROCESSING)
            log("display adapter uses hardware vertex processing");
        if (created.behaviorFlags & d3d::CREATE_SOFTWARE_VERTEXPROCESSING)
            log("display adapter uses software vertex processing");
    }
    return true;
}

template <typename Traits>
bool KWindowD3DT<Traits>::readDeviceCaps() {
    d3d::Caps caps;
    const d3d::HRESULT result = DeviceObject->GetDeviceCaps(&caps);
    if (result != d3d::OK) {
        log("GetDeviceCaps returned 0x%X, ERROR", static_cast<unsigned>(result));
        return false;
    }
    NonSquareTextures = !(caps.textureCaps & d3d::PTEXTURECAPS_SQUAREONLY);
    MaxTextureWidth = static_cast<int32_t>(caps.maxTextureWidth);
    MaxTextureHeight = static_cast<int32_t>(caps.maxTextureHeight);
    log("non-square textures are %s", Supported(NonSquareTextures));
    log("display adapter supports %dx%d textures", MaxTextureWidth, MaxTextureHeight);
    TextureMemoryAtCreation = DeviceObject->GetAvailableTextureMem();
    if (VideoMemory == 0) VideoMemory = TextureMemoryAtCreation;
    // Rounds up to whole MB: 1 byte logs as 1 MB, 1048576 bytes as 1 MB, 1048577 as 2.
    log("%u bytes (%u MB) of VRAM available", VideoMemory, (VideoMemory + kMegabyte - 1) / kMegabyte);
    return true;
}

template <typename Traits>
void KWindowD3DT<Traits>::probeFormats() {
    const d3d::DWORD format = presentParameters.backBufferFormat;
    for (int i = 0; i < kFormatCount; ++i) {
        TextureFormats[i] =
            Direct3D->CheckDeviceFormat(0, d3d::DEVTYPE_HAL, format, 0, d3d::RTYPE_TEXTURE, kFormats[i]) == d3d::OK;
        log("%s textures are %s", kFormatNames[i], Supported(TextureFormats[i]));
    }
    // Asked with the render-target usage: a format that makes textures need
    // not make targets.
    for (int i = 0; i < kFormatCount; ++i) {
        TargetFormats[i] = Direct3D->CheckDeviceFormat(0, d3d::DEVTYPE_HAL, format, d3d::USAGE_RENDERTARGET,
                                                       d3d::RTYPE_TEXTURE, kFormats[i]) == d3d::OK;
        log("%s render targets are %s", kFormatNames[i], Supported(TargetFormats[i]));
    }
}

template <typename Traits>
void KWindowD3DT<Traits>::showWindow() {
    // In fullscreen the client area is sized to the back buffer before the display mode is
    // switched.
    if (fullScreen) {
        Window.SetClientRect(os::ScreenRect{0, 0, static_cast<int32_t>(presentParameters.backBufferWidth),
                                            static_cast<int32_t>(presentParameters.backBufferHeight)});
        // A display that refuses the mode still shows the popup window over
        // the whole desktop.
        Window.EnterFullScreen(os::DisplayMode{static_cast<int32_t>(presentParameters.backBufferWidth),
                                               static_cast<int32_t>(presentParameters.backBufferHeight), ColorDepth,
                                               RefreshRate});
    }
    Window.Show();
    os::ActivateWindow(Window.Handle());
}

template <typename Traits>
bool KWindowD3DT<Traits>::clearAndSetViewport() {
    // Two clear-and-present passes so that both the front and the back buffer start cleared.
    for (int i = 0; i < 2; ++i) {
        DeviceObject->BeginScene();
        DeviceObject->Clear(0, nullptr, d3d::CLEAR_TARGET, 0, 1.0f, 0);
        DeviceObject->EndScene();
        DeviceObject->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The viewport covers only the game area inside the window, at the layout offset with the
    // actual size.
    const d3d::Viewport viewport{static_cast<d3d::DWORD>(Layout.offsetX), static_cast<d3d::DWORD>(Layout.offsetY),
                                 static_cast<d3d::DWORD>(Layout.actualWidth),
                                 static_cast<d3d::DWORD>(Layout.actualHeight), 0, 1};
    const d3d::HRESULT result = DeviceObject->SetViewport(&viewport);
    if (result == d3d::OK) return true;
    log("SetViewport returned 0x%X, ERROR", static_cast<unsigned>(result));
    return false;
}

template <typename Traits>
void KWindowD3DT<Traits>::clipCursorAndAttach() {
    resetViewTransform();
    // Releases any old clip first; only fullscreen clips again to the layout's cursor area.
    os::ClipCursor(Window.Handle(), nullptr);
    const KGLLayout::CursorArea area = Layout.cursorArea();
    if (fullScreen) os::ClipCursor(Window.Handle(), &area.rect);
    // Graphics and batches are pointed at this device before input and currentWindow see the
    // window.
    Traits::Graphic::resetDeviceState(this);
    Traits::Batch::bindDevice(this);
    deviceWindow = this;
    KWindowInput::attachWindow(this);
    // The mouse is remapped only when the game area lies on screen in fullscreen.
    if (fullScreen && area.gameAreaOnScreen)
        KWindowInput::setMouseMapping(area.offsetX, area.offsetY, area.scaleX, area.scaleY);
    KWindow::currentWindow = this;
}

template <typename Traits>
bool KWindowD3DT<Traits>::meetsMinimums() {
    if (MaxTextureWidth > 0 && MaxTextureHeight > 0 &&
        (MaxTextureWidth < MinimumTextureSize || MaxTextureHeight < MinimumTextureSize)) {
        log("minimum requirement of %dx%d textures not met, ERROR", MinimumTextureSize, MinimumTextureSize);
        return false;
    }
    if (VideoMemory != 0 && VideoMemory < MinimumVideoMemory) {
        log("minimum requirement of %d MB of VRAM not met, ERROR",
            static_cast<int>((MinimumVideoMemory + kMegabyte - 1) / kMegabyte));
        return false;
    }
    if (!(RequirementFlags & kRequireRenderTargets)) return true;
    bool made = false;
    // Probes with a kProbeTargetSize square target; if no graphic can be created, made stays false
    // and the requirement fails.
    if (KGraphic* probe = KDuvo::createKGraphic()) {
        made = probe->createRenderTarget(kProbeTargetSize, kProbeTargetSize, true, true, false);
        delete probe;
        log("render targets are %s", Supported(made));
    }
    if (made) return true;
    log("minimum requirement of render targets support not met, ERROR");
    return false;
}

template <typename Traits>
void KWindowD3DT<Traits>::cleanup() {
    os::ClipCursor(Window.Handle(), nullptr);
    delete KTextFace::sharedBatch;
    KTextFace::sharedBatch = nullptr;
    if (KWindowInput::attachedWindow() == this) KWindowInput::detachWindow();
    KPixelShaderD3DT<Traits>::releaseAll();
    Traits::Batch::releaseAll();
    Traits::Batch::bindDevice(nullptr);
    Traits::Graphic::releaseDeviceObjects(true);
    if (DeviceObject != nullptr) DeviceObject->Release();
    DeviceObject = nullptr;
    if (deviceWindow == this) deviceWindow = nullptr;
    if (Direct3D != nullptr) Direct3D->Release();
    Direct3D = nullptr;
    InScene = false;
    if (!Window.Exists()) return;
    os::ForgetWindow(Window.Handle());
    // Leaves fullscreen before the window is destroyed.
    if (fullScreen) Window.LeaveFullScreen();
    Window.Destroy();
    log("cleaned up");
}

// Explicit instantiations for both runtimes, as the template members are defined in this file.
template class KWindowD3DT<KD3D9Traits>;
template class KWindowD3DT<KD3D8Traits>;
