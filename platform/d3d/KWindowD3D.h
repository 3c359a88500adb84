#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "_sdk/d3d/Runtime.h"
#include "platform/KMatrix.h"
#include "platform/KWindow.h"
#include "platform/d3d/KD3DTraits.h"
#include "platform/gl/KGLFrameTiming.h"
#include "platform/gl/KGLLayout.h"
#include "platform/image/KImage.h"
#include "platform/os/GLWindow.h"
#include "platform/resource/KPlatformLog.h"

// The Direct3D game window of one version over the device of _sdk/d3d:
// creates the window and the device, lays the game out on the back buffer,
// sets the drawing states and presents the frames. One window per process;
// each version has its own statics.
template <typename Traits>
class KWindowD3DT : public KWindow {
public:
    using Device = typename Traits::Device;

    // Texture formats in the order of the support flags.
    static constexpr int kFormatCount = 7;
    static constexpr d3d::DWORD kFormats[kFormatCount] = {
        d3d::FMT_X1R5G5B5, d3d::FMT_R5G6B5,   d3d::FMT_A1R5G5B5, d3d::FMT_A4R4G4B4,
        d3d::FMT_R8G8B8,   d3d::FMT_X8R8G8B8, d3d::FMT_A8R8G8B8};
    static constexpr const char* kFormatNames[kFormatCount] = {"X1R5G5B5", "R5G6B5",   "A1R5G5B5", "A4R4G4B4",
                                                               "R8G8B8",   "X8R8G8B8", "A8R8G8B8"};

    KWindowD3DT();
    ~KWindowD3DT() override;

    void setAspectCorrection(bool enable) override { AspectCorrection = enable; }
    void setMinimumRequirements(int textureSize, int videoMemoryBytes, int flags) override;
    int getDesktopWidth() override;
    int getDesktopHeight() override;
    int getRefreshRate() override;
    bool canFitWindow(int width, int height) override { return KWindow::fitsOnDesktop(width, height); }
    bool openGameWindow(int width, int height, int depth, bool windowed, const char* title, int reserved) override;
    bool toggleFullScreen(bool toFullScreen) override;
    void setWindowTitle(const char* title) override;
    void setFadeLevel(float level) override { FadeLevel = level; }
    bool isForeground() override;
    os::WindowHandle getHwnd() override { return Window.Handle(); }
    bool isHardwareAccelerated() override { return true; }
    // Whether the driver took the swap interval; without it the main loop
    // paces frames by the clock.
    bool hasVerticalSync() override { return DeviceObject != nullptr && DeviceObject->VerticalSync(); }
    void warmUpDrawing() override {
        if (DeviceObject != nullptr) DeviceObject->WarmUp();
    }
    bool isAspectCorrected() override { return Layout.aspectCorrected; }
    void minimizeWindow() override { Window.Minimize(); }
    void restoreWindow() override { Window.Restore(); }
    int getGameWidth() override { return Layout.gameWidth; }
    int getGameHeight() override { return Layout.gameHeight; }
    int getActualWidth() override { return Layout.actualWidth; }
    int getActualHeight() override { return Layout.actualHeight; }
    int getColorDepth() override { return ColorDepth; }
    int getVramKb() override { return static_cast<int>((TextureMemoryAtCreation + 1023u) / 1024u); }
    int getAvailableTextureMemoryKb() override;
    void getAdapterName(char* buffer, int length) override;
    bool getMaxTextureSize(int* width, int* height) override;
    bool supportsNonSquareTextures() override { return NonSquareTextures; }
    void setMaxFrameRate(int fps) override;
    void resetFrameTiming() override { Timing.reset(); }
    float getFrameTimeMs() override { return Timing.getFrameTimeMs(); }
    void setClearColor(float r, float g, float b, float a) override { ClearColor = d3d::ColorArgb(r, g, b, a); }
    void setViewTransform(float dx, float dy, float angle, float zoom, bool clear) override;
    void resetViewTransform() override { setViewTransform(0, 0, 0, 1, false); }
    void setWorldMatrix(const float m[16]) override;
    void setClipRegion(bool enable, float x1, float y1, float x2, float y2) override;
    void begin3D(bool clearDepth, bool depthWrite, int cullMode) override;
    void set3DMatrix(int kind, const float m[16]) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int index, const KLight* light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void end3D() override;
    void pumpMessages() override;
    void flipBackBuffer(bool waitWhileInactive) override;
    void setSoftwareCursor(bool enable) override { SoftwareCursor = enable; }
    bool isSoftwareCursorVisible() override;
    bool saveBackBuffer(const char* file, int format, int width, int height) override;
    void bindPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int index, const float value[4]) override;
    void enumerateDisplayModes(KDisplayModeCallback callback) override { KWindow::listDisplayModes(callback); }
    void leaveFullScreen() override;
    void disable32BitTextures() override;

    // Lays the game out on a desktop of the given size (windowed or full
    // screen as the window is): the back-buffer size comes in as the game
    // size and may become the desktop's.
    void computeActualWindow(int desktopWidth, int desktopHeight, int* backBufferWidth, int* backBufferHeight);
    void cleanup();
    void setDefaultRenderStates();

    Device* device() const { return DeviceObject; }
    const KGLLayout& layout() const { return Layout; }
    bool isDeviceLost() const { return DeviceLost; }
    // A draw found the device lost; the flip resets it.
    void markDeviceLost() { DeviceLost = true; }
    bool isInScene() const { return InScene; }
    // The back buffer's game area, scaled to width x height, into `out`.
    bool getBackBufferAsImage(int width, int height, KImage* out);
    // Waits of the device and the pacing go through the timing's sleep;
    // the toggle's wait for the device gives up after this long.
    static constexpr uint32_t kToggleWaitLimitMs = 5000;
    bool textureSupported(int index) const { return TextureFormats[index]; }
    bool depthBufferWanted() const { return DepthBufferWanted; }
    // Before the window opens. The game never asks for depth; tests do.
    void setDepthBufferWanted(bool wanted) { DepthBufferWanted = wanted; }
    d3d::DWORD clearColor() const { return ClearColor; }
    void setClearColorWord(d3d::DWORD colour) { ClearColor = colour; }
    // Drawing goes to a render target showing view x view on a surface x
    // surface texture, or (inactive) back to the game area.
    void setTargetView(bool active, int viewWidth, int viewHeight, int surfaceWidth, int surfaceHeight) {
        RenderTargetActive = active;
        ViewWidth = viewWidth;
        ViewHeight = viewHeight;
        SurfaceWidth = surfaceWidth;
        SurfaceHeight = surfaceHeight;
    }
    bool renderTargetSupported(int index) const { return TargetFormats[index]; }

    // The statics are defined here so that every source file using them sees
    // their definitions.
    // The window whose device the pixel shaders use.
    static inline KWindowD3DT* deviceWindow = nullptr;
    // Kept for the life of the process and reused by every reset.
    static inline d3d::PresentParameters presentParameters;
    static inline d3d::DWORD desktopFormat = d3d::FMT_UNKNOWN;

private:
    static constexpr size_t kTitleUnits = 255;

    template <typename... Args>
    static void log(const char* format, Args... args) {
        KD3DLog<Traits>(format, args...);
    }
    static std::u16string wideTitle(const char* title);
    bool fail();
    // The steps of openGameWindow.
    void resetFields(int width, int height, int depth, bool windowed);
    bool createWindow(const char* title, int backBufferWidth, int backBufferHeight);
    void fillPresentParameters(int backBufferWidth, int backBufferHeight);
    void readAdapterIdentifier();
    void chooseBackBufferFormat();
    int chooseDepthFormat();
    bool createDevice();
    bool readDeviceCaps();
    void probeFormats();
    void showWindow();
    bool clearAndSetViewport();
    void clipCursorAndAttach();
    bool meetsMinimums();
    // A new frame clock and the first scene of a window just opened or
    // switched between windowed and full screen.
    bool beginFirstScene();
    void setGameViewport();
    void setBackBufferViewport();
    // The device restore sequence: the release before a Reset (the flip's
    // order, or shaders first for the mode changes) and the half after it.
    void releaseForReset(bool flipOrder);
    void restoreAfterReset(d3d::DWORD clearColor);
    bool recoverDevice();
    void drawLetterbox();
    void waitForGpu(d3d::HRESULT presented);
    void releaseOnForegroundLoss();
    void waitUntilInFront();
    void confineCursor();
    void pace();
    // The toggle's waits, false once kToggleWaitLimitMs has passed.
    bool waitForResettableDevice(uint32_t started);
    bool resetUntilDone(uint32_t started);
    void showInMode();
    os::ScreenRect windowedClientRect() const;
    bool readBackBuffer(d3d::Surface* surface, const d3d::SurfaceDesc& desc, KImage* out);
    void applyView(const KMatrix& projection, const KMatrix& view);
    KMatrix viewOffset() const;

    bool DepthBufferWanted = false;
    bool AspectCorrection = false;
    int32_t MinimumTextureSize = 512;
    uint32_t MinimumVideoMemory = 4u * 1024u * 1024u;
    uint32_t RequirementFlags = 0;
    d3d::Runtime* Direct3D = nullptr;
    Device* DeviceObject = nullptr;
    bool DeviceLost = false;
    bool InScene = false;
    os::GLWindow Window;
    // The same layout as the OpenGL window's; Direct3D counts the offsets
    // from the top left, which gives the same values as the bars are even.
    KGLLayout Layout;
    int32_t ViewWidth = 0, ViewHeight = 0;
    int32_t SurfaceWidth = 0, SurfaceHeight = 0;
    int32_t RequestedDepth = -1;
    int32_t ColorDepth = -1;
    int32_t RefreshRate = 60;
    bool ReturnToFullScreen = false;
    // The pictures' targets, batches and shaders were released for a reset
    // that has not restored them yet.
    bool ObjectsReleased = false;
    KGLFrameTiming Timing;
    float FadeLevel = 1;
    bool ClipActive = false;
    float Clip[4] = {};
    d3d::DWORD ClearColor = 0;
    bool RenderTargetActive = false;
    char AdapterName[256] = {};
    int32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
    bool NonSquareTextures = false;
    uint32_t TextureMemoryAtCreation = 0;
    uint32_t VideoMemory = 0;
    bool TextureFormats[kFormatCount] = {};
    bool TargetFormats[kFormatCount] = {};
    bool SoftwareCursor = false;
    KPixelShader* BoundPixelShader = nullptr;
    int32_t DesktopRefreshRate = 60;  // Direct3D 8 paces windowed frames by it
    d3d::DWORD BehaviorFlags = 0;

    // The base of the 2D view, built by setViewTransform.
    static inline KMatrix BaseView = KMatrix::identity();
};

using KWindowD3D9 = KWindowD3DT<KD3D9Traits>;
using KWindowD3D = KWindowD3DT<KD3D8Traits>;
