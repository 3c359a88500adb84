#pragma once

#include <cstdint>

#include "platform/KWindowEvent.h"
#include "platform/os/WindowMessages.h"
#include "platform/resource/KObjectBase.h"

class KPixelShader;

// Sees every window message before anything else. Answering false
// suppresses the event for that message; the window's own handling and the
// default processing still run.
using KMessageHook = bool (*)(os::WindowHandle window, uint32_t message, os::WPARAM wParam, os::LPARAM lParam);

// One display mode, as handed to the callback of enumerateDisplayModes.
struct KDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;
};

// Kinds of KLight::kind: 1 directional, any other value a point light.
constexpr int32_t K_LIGHT_DIRECTIONAL = 1;
constexpr int32_t K_LIGHT_POINT = 0;

struct KLight {
    int32_t kind = K_LIGHT_POINT;
    float diffuseR = 0, diffuseG = 0, diffuseB = 0, diffuseA = 0;
    float positionX = 0, positionY = 0, positionZ = 0;
    float directionX = 0, directionY = 0, directionZ = 0;
    float constantAttenuation = 0, linearAttenuation = 0, quadraticAttenuation = 0;
};

using KDisplayModeCallback = bool (*)(KDisplayMode* mode);

// The one game window with its rendering context. Every renderer has its own
// class; all of them share the window procedure (KWindowProcedure) and
// KWindowInput, which read and write the fields kept here.
class KWindow : public KObjectBase {
public:
    KWindow() = default;
    KWindow(const KWindow&) = delete;
    KWindow& operator=(const KWindow&) = delete;

    // Closes the window and releases the device objects of every picture and
    // batch of the backend. Backends clear the hook and callback too.
    ~KWindow() override;

    virtual void setAspectCorrection(bool correct) = 0;
    // Flags of setMinimumRequirements.
    static constexpr int kRequireRenderTargets = 1;
    virtual void setMinimumRequirements(int textureSize, int videoMemoryBytes, int flags) = 0;
    virtual int getDesktopWidth() = 0;
    virtual int getDesktopHeight() = 0;
    virtual int getRefreshRate() = 0;
    virtual bool canFitWindow(int width, int height) = 0;
    virtual bool openGameWindow(int width, int height, int colorDepth, bool windowed, const char* title,
                                int reserved) = 0;
    virtual bool toggleFullScreen(bool fullScreen) = 0;
    virtual void setWindowTitle(const char* title) = 0;
    virtual void setFadeLevel(float level) = 0;
    virtual void reserved11(int) {}
    virtual void reserved12(int) {}
    virtual bool getQuitFlag();
    virtual void setQuitFlag(bool quit);
    virtual void requestQuit();  // quit flag and the quit message
    virtual bool isForeground() = 0;
    virtual os::WindowHandle getHwnd() = 0;
    virtual bool isHardwareAccelerated() = 0;
    virtual bool isAspectCorrected() = 0;
    virtual void minimizeWindow() = 0;
    virtual void restoreWindow() = 0;
    virtual int getGameWidth() = 0;
    virtual int getGameHeight() = 0;
    virtual int getActualWidth() = 0;
    virtual int getActualHeight() = 0;
    virtual int getColorDepth() = 0;
    virtual int getVramKb() = 0;
    virtual int getAvailableTextureMemoryKb() = 0;
    virtual void getAdapterName(char* buffer, int length) = 0;
    virtual bool getMaxTextureSize(int* width, int* height) = 0;
    virtual bool supportsNonSquareTextures() = 0;
    virtual void reserved32(int) {}
    virtual void setMaxFrameRate(int fps) = 0;
    virtual void resetFrameTiming() = 0;
    virtual float getFrameTimeMs() = 0;
    // Whether the flip waits for the display's vertical blank; without it the
    // main loop paces its frames itself.
    virtual bool hasVerticalSync() = 0;
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    virtual void setViewTransform(float dx, float dy, float angleDegrees, float zoom, bool clear) = 0;
    virtual void resetViewTransform() = 0;
    virtual void setWorldMatrix(const float m[16]) = 0;
    virtual void setClipRegion(bool enable, float x1, float y1, float x2, float y2) = 0;
    virtual void begin3D(bool clearDepth, bool depthWrite, int cullMode) = 0;
    virtual void set3DMatrix(int kind, const float m[16]) = 0;
    virtual void setAmbientLight(float r, float g, float b, float a) = 0;
    virtual void setLight(int index, const KLight* light) = 0;
    virtual void setMaterialColor(float r, float g, float b, float a) = 0;
    virtual void end3D() = 0;
    virtual void pumpMessages() = 0;
    virtual void flipBackBuffer(bool waitWhileInactive) = 0;
    virtual void setMessageHook(KMessageHook hook);
    virtual void setEventCallback(KWindowEventCallback callback);
    virtual void setSoftwareCursor(bool enable) = 0;
    virtual bool isSoftwareCursorVisible() = 0;
    virtual bool saveBackBuffer(const char* file, int format, int width, int height) = 0;
    virtual void bindPixelShader(KPixelShader* shader) = 0;
    virtual void setPixelShaderConstant(int index, const float value[4]) = 0;
    virtual void enumerateDisplayModes(KDisplayModeCallback callback) = 0;
    virtual bool isTouchEmulationEnabled();
    virtual void setTouchEmulation(bool enable);  // also sets touchEmulationActive
    virtual void leaveFullScreen() = 0;
    virtual float getReservedScale() { return 1.0f; }
    virtual void disable32BitTextures() = 0;
    // Draws once with each state the game draws with, where the renderer
    // builds its programs on first use; for a loading screen.
    virtual void warmUpDrawing() {}

    // The open game window: set by openGameWindow and toggleFullScreen,
    // cleared by the destructor.
    static KWindow* currentWindow;
    // The game hides the system cursor (set before the window opens).
    static bool cursorHidden;
    static bool touchEmulationActive;

    // Video memory of the device in bytes; 0 when it cannot be told.
    static int queryAvailableVram();
    // The bodies every backend shares for canFitWindow (a captioned window
    // of that client size fits on the screen and its work area) and
    // enumerateDisplayModes (modes of more than 14 bits per pixel).
    static bool fitsOnDesktop(int width, int height);
    static void listDisplayModes(KDisplayModeCallback callback);

    // Window state shared with the window procedure and the flip.
    KMessageHook messageHook = nullptr;
    KWindowEventCallback eventCallback = nullptr;
    bool fullScreen = false;
    bool quitFlag = false;
    bool systemCursorShown = false;  // shown because the pointer went onto the frame
    bool skipNextWait = false;       // the next flip does not wait while inactive
    bool touchEmulation = false;
};
