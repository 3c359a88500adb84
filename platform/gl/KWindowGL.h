#pragma once

#include <cstdint>

#include "platform/gl/KGLCaps.h"
#include "platform/gl/KGLFrameTiming.h"
#include "platform/gl/KGLLayout.h"
#include "platform/KWindow.h"
#include "platform/os/GLWindow.h"
#include "platform/os/Window.h"

// The window of renderer kind 1: one game window with an OpenGL context.
// Lays the fixed-size game area out on the screen, switches between
// windowed and full screen, probes the driver and presents the frames.
class KWindowGL : public KWindow {
public:
    KWindowGL();
    ~KWindowGL() override;

    void setAspectCorrection(bool enable) override;
    void setMinimumRequirements(int textureSize, int videoMemoryBytes, int flags) override;
    int getDesktopWidth() override;
    int getDesktopHeight() override;
    int getRefreshRate() override;
    bool canFitWindow(int width, int height) override;
    bool openGameWindow(int width, int height, int colorDepth, bool windowed, const char* title,
                        int reserved) override;
    bool toggleFullScreen(bool fullScreen) override;
    void setWindowTitle(const char* title) override;
    void setFadeLevel(float level) override;
    void reserved11(int) override {}
    void reserved12(int) override {}
    bool isForeground() override;
    os::WindowHandle getHwnd() override;
    bool isHardwareAccelerated() override;
    bool isAspectCorrected() override { return Layout.aspectCorrected; }
    void minimizeWindow() override;
    void restoreWindow() override;
    int getGameWidth() override { return Layout.gameWidth; }
    int getGameHeight() override { return Layout.gameHeight; }
    int getActualWidth() override { return Layout.actualWidth; }
    int getActualHeight() override { return Layout.actualHeight; }
    int getColorDepth() override { return ColorDepth; }
    int getVramKb() override { return -1; }
    int getAvailableTextureMemoryKb() override { return 0; }
    void getAdapterName(char* buffer, int length) override;
    bool getMaxTextureSize(int* width, int* height) override;
    bool supportsNonSquareTextures() override { return Caps.rectangleTextures; }
    void reserved32(int) override {}
    void setMaxFrameRate(int fps) override;
    void resetFrameTiming() override { Timing.reset(); }
    float getFrameTimeMs() override { return Timing.getFrameTimeMs(); }
    bool hasVerticalSync() override { return VerticalSync; }
    void setClearColor(float r, float g, float b, float a) override;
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
    void enumerateDisplayModes(KDisplayModeCallback callback) override;
    void leaveFullScreen() override;
    float getReservedScale() override { return 1; }
    void disable32BitTextures() override {}

    // Lays the game area out for the screen's size (see computeLayout);
    // the mode size must come in as the game size.
    void computeLayout(int desktopWidth, int desktopHeight);
    // Releases the context and the window.
    void cleanup();

    // Fields that the pictures, batches and tests read.
    const KGLLayout& layout() const { return Layout; }
    const KGLCaps& caps() const { return Caps; }
    int currentWidth() const { return CurrentWidth; }
    int currentHeight() const { return CurrentHeight; }
    bool isRenderingToTarget() const { return RenderingToTarget; }
    void setRenderingToTarget(bool toTarget, int width, int height);
    const os::GLWindow& glWindow() const { return Window; }

    // The hidden acceleration test window: logs nothing, gets no events,
    // is never shown and leaves the input state and draw cache alone.
    bool testWindow = false;

private:
    void clipCursorToGameArea();
    os::ScreenRect centredClientRect(int width, int height) const;
    void setGameViewport();
    void setScissorOnGameArea();
    void drawMargins();
    void waitUntilInFront();
    bool failOpen(const char* message);
    // The steps of openGameWindow.
    void resetLayout(int width, int height, int colorDepth, bool windowed);
    bool createWindowAndContext(const char* title);
    void clearFirstFrames();
    int probeDriver();  // the driver's largest texture, as it reports it
    bool meetsRequirements(int maxTexture);
    // Full screen refused: a centred window of the game's size.
    void fallBackToWindowed();
    // Makes this the window that draws and takes the input.
    void attachAsCurrent(bool mapMouse);
    // Asks the driver to wait for the vertical blank (unless the frame rate
    // is negative) and remembers whether it does.
    void applySwapInterval();

    bool AspectCorrectionRequested = false;
    int32_t MinimumTextureSize = 512;
    int32_t RequirementFlags = 0;
    os::GLWindow Window;
    KGLLayout Layout;
    int32_t CurrentWidth = 0, CurrentHeight = 0;
    int32_t ColorDepth = -1;
    int32_t RefreshRate = 60;
    bool ReenterFullScreen = false;
    KGLFrameTiming Timing;
    bool RenderingToTarget = false;
    float FadeLevel = 1;
    float ClearColor[4] = {0, 0, 0, 1};
    bool ClipEnabled = false;
    char AdapterName[256] = {};
    int32_t MaxTextureSize = 0;
    bool AccelerationTested = false;
    bool Accelerated = false;
    KGLCaps Caps;
    bool VerticalSync = false;
    bool SoftwareCursor = false;
    KPixelShader* BoundPixelShader = nullptr;
    float ProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float ViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
