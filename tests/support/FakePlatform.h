/*
 * Declares recording fakes for the platform's picture, batch, window and window-system interfaces.
 * FakeGraphic and FakeBatch each keep a calls log. FakeGraphic also carries static switches that
 * decide what loadPicture answers. FakeWindow answers size, timing and capability questions with
 * fixed or settable values, and logs what the engine asks of it. FakeWindowSystem stores pointer,
 * focus, clip and title state in public fields and numbers the cursors it creates. Tests read the
 * logs and fields after driving the code under test.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"
#include "platform/os/Window.h"

// Recording stand-ins for the platform interfaces: each records the calls
// that logic tests look at as text, the name and then every argument
// ("blitRegionBlended 0 0 16 23 9 19 0 0", floats as %g, bools as 0 or 1),
// and does nothing else.
namespace testsupport {

// The constructor and destructor keep liveCount, so comparing it before and after a test shows
// whether every picture made was also destroyed.
class FakeGraphic : public KGraphic {
public:
    FakeGraphic();
    ~FakeGraphic() override;

    std::vector<std::string> calls;
    // The size every size getter reports, the texture size and texture-coordinate divisors
    // included; 16 x 23 unless a test changes it.
    float width = 16, height = 23;
    static int liveCount;          // fakes alive right now
    static bool loadPictureFails;  // loadPicture answers false while set
    // While set, loadPicture also answers false for a file the resource
    // layer cannot find, as a real picture does.
    static bool missingFilesFail;
    // While set, loadPicture decodes the file as a real picture does, its
    // codec's log lines included, and answers false when it does not decode.
    static bool decodeFiles;

    // Setup calls that change nothing and log nothing.
    void setColorKey(bool, int, int, int) override {}
    void setPreferOneBitAlpha(bool) override {}
    void setMipmapping(bool) override {}
    bool loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage,
                     const KSplice* splices) override;
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha, bool split,
                            int stage, const KSplice* splices) override;
    // Records "loadPictureFromImage <file> <width>x<height> <first pixel>" and
    // takes the pixels over.
    bool loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    // Mask loads report success without being logged.
    bool loadPictureWithMask(const char*, const char*, bool, bool, int, const KSplice*) override { return true; }
    bool loadPictureWithMaskFromPtr(const char*, const void*, int, const char*, const void*, int, bool, bool, int,
                                    const KSplice*) override {
        return true;
    }
    // Keeps the pixel pointer in `madeFrom` and the size and flags in `made`
    // ("64 48 1 1 0"), apart from `calls`.
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    // Null until makePictureFromArray is first called.
    const uint32_t* madeFrom = nullptr;
    // Empty until makePictureFromArray is first called.
    std::string made;
    void reloadPicture() override {}
    // Reloading and freeing do nothing, so the calls log and the reported size survive
    // freePicture.
    void freePicture() override {}
    // Render-target creation always succeeds, and the target is never reported lost.
    bool createRenderTarget(int, int, int, bool, bool) override { return true; }
    void requestTargetClear() override {}
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool wasTargetLost() override { return false; }
    // The callback is never invoked, yet success is reported.
    bool grabBackBuffer(KGrabPixelCallback, bool, const KSplice*) override { return true; }
    float getWidth() override { return width; }
    float getHeight() override { return height; }
    float getTextureWidth() override { return width; }
    float getTextureHeight() override { return height; }
    void setLinearFiltering(bool linear) override;
    // The blend mode is ignored, while setBlendFactors is logged.
    void setBlendMode(int) override {}
    void setBlendFactors(int source, int destination) override;
    void setTextureWrap(int) override {}
    void setModulateColor(float r, float g, float b, float a) override;
    // Points are not logged; among the draws, only line segments and filled rectangles leave a
    // trace.
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillQuad(float, float, float, float, float, float, float, float, float, float, float, float) override {}
    // blitRegion and blitRegionTransformed are silent; of the integer-position blits, only
    // blitRegionBlended is logged.
    void blitRegion(float, float, float, float, int, int, bool, bool) override {}
    void blitRegionTransformed(float, float, float, float, int, int, float, float, bool, bool, float,
                               float) override {}
    void blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                           bool flipY) override;
    // Silent, unlike its float counterpart blitRegionBlendedTransformedF, which is logged.
    void blitRegionBlendedTransformed(float, float, float, float, int, int, float, float, float, bool, bool, float,
                                      float) override {}
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float opacity, float angle, bool flipX, bool flipY, float centreX,
                             float centreY) override;
    // The plain float blits are silent; only the blended and scaled float variants log.
    void blitRegionF(float, float, float, float, float, float, bool, bool) override {}
    void blitRegionTransformedF(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                            bool flipY) override;
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                       float centreY) override;
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                            float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                            float centreY) override;
    // Masked blits are silent.
    void blitRegionMasked(float, float, float, float, KGraphic*, float, float, float, float, float, float, float,
                          float, bool, bool) override {}
    // Reports success without writing anything.
    bool savePicture(const char*, int) override { return true; }
    // Texture coordinates divide by the same width and height, so source coordinates 0..16 and
    // 0..23 span the whole default texture.
    float getTexCoordDivisorU() override { return width; }
    float getTexCoordDivisorV() override { return height; }
    // Always reports no splices, whatever KSplice was passed when loading.
    bool isSpliced() override { return false; }
    // The spliced blits are silent.
    void blitSplicedTransformedInt(float, float, float, float, int, int, float, float, bool, bool, float,
                                   float) override {}
    void blitSplicedBlendedTransformedInt(float, float, float, float, int, int, float, float, float, bool, bool,
                                          float, float) override {}
    void blitSplicedTransformed(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitSplicedBlendedTransformed(float, float, float, float, float, float, float, float, float, bool, bool,
                                       float, float) override {}
};

// Logs allocation, beginBatch and endBatch, and the rectangle, region and quad additions.
// Triangles, scaled regions and static-vertex calls are silent.
class FakeBatch : public KBatch {
public:
    std::vector<std::string> calls;
    // Kept across endBatch; replaced only by the next beginBatch.
    KGraphic* bound = nullptr;  // the picture of the last beginBatch

    void allocateQuads(int quads) override;
    bool allocateVertices(int count, int kind) override;
    // Freeing is silent, so logged allocations have no matching entry.
    void freeVertices() override {}
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override;
    void addColoredTriangle(float, float, float, float, float, float, float, float, float, float) override {}
    void addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                              float opacity, bool flipX, bool flipY, float centreX, float centreY) override;
    // Scaled regions are not logged, unlike plain and transformed regions.
    void addRegionScaled(float, float, float, float, float, float, float, float, float, float) override {}
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                 float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void addTriangleUVW(float, float, float, float, float, float, float, float, float, float, float, float, float,
                        float, float, float, float, float) override {}
    void addShadedTriangle(float, float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float, float, float, float, float, float, float) override {}
    void addTintedTriangle(float, float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float) override {}
    // Static vertices are ignored, and drawStaticVertices draws and logs nothing.
    void lockStaticVertices() override {}
    void setStaticVertex(int, float, float, float, float, float, float, float, float) override {}
    void unlockStaticVertices() override {}
    void drawStaticVertices(int, int, KGraphic*) override {}
    // The vertex buffer is never reported lost.
    bool wasBufferLost() override { return false; }
};

// A window that only keeps the state the window procedure and the input use.
// It records what the engine asks of it (opening, mode switches, view
// transform, clip regions, flips) and answers the fit and open questions as set.
class FakeWindow : public KWindow {
public:
    // The default handle is a fixed non-null value that this class only stores and hands out.
    explicit FakeWindow(os::WindowHandle handle = reinterpret_cast<os::WindowHandle>(0x1000)) : handle(handle) {}

    // isForeground passes this handle to os::IsForegroundWindow rather than keeping a focus flag
    // of its own.
    os::WindowHandle handle;
    std::vector<std::string> calls;
    bool opens = true;  // openGameWindow's answer
    bool fits = true;   // canFitWindow's answer
    bool verticalSync = true;  // hasVerticalSync's answer
    // The desktop size and maximum texture size are settable, while the game and actual sizes
    // below are fixed at 1366 x 854.
    int desktopWidth = 1920, desktopHeight = 1080;
    int maxTextureSize = 4096;

    void setAspectCorrection(bool correct) override;
    void setMinimumRequirements(int, int, int) override {}
    int getDesktopWidth() override { return desktopWidth; }
    int getDesktopHeight() override { return desktopHeight; }
    // A fixed 60 Hz, matching getFrameTimeMs' 1000 / 60, about 16.67 ms.
    int getRefreshRate() override { return 60; }
    bool canFitWindow(int, int) override { return fits; }
    bool openGameWindow(int width, int height, int depth, bool windowed, const char* title, int reserved) override;
    bool toggleFullScreen(bool fullScreen) override;
    void setWindowTitle(const char*) override {}
    void setFadeLevel(float) override {}
    bool isForeground() override { return os::IsForegroundWindow(handle); }
    os::WindowHandle getHwnd() override { return handle; }
    bool isHardwareAccelerated() override { return false; }
    bool isAspectCorrected() override { return false; }
    void minimizeWindow() override {}
    void restoreWindow() override {}
    int getGameWidth() override { return 1366; }
    int getGameHeight() override { return 854; }
    int getActualWidth() override { return 1366; }
    int getActualHeight() override { return 854; }
    int getColorDepth() override { return 32; }
    // Reports -1 KB of video memory and 0 KB of free texture memory.
    int getVramKb() override { return -1; }
    int getAvailableTextureMemoryKb() override { return 0; }
    // Writes an empty string when there is room for one; a length of zero or less leaves the
    // buffer untouched.
    void getAdapterName(char* buffer, int length) override {
        if (length > 0) buffer[0] = 0;
    }
    // Both dimensions get the same maxTextureSize, 4096 x 4096 by default, and the query always
    // succeeds.
    bool getMaxTextureSize(int* width, int* height) override {
        *width = *height = maxTextureSize;
        return true;
    }
    bool supportsNonSquareTextures() override { return true; }
    void setMaxFrameRate(int) override {}
    void resetFrameTiming() override {}
    float getFrameTimeMs() override { return 1000.0f / 60.0f; }
    bool hasVerticalSync() override { return verticalSync; }
    void setClearColor(float, float, float, float) override {}
    void setViewTransform(float dx, float dy, float angle, float zoom, bool clear) override;
    // Logged without arguments, unlike setViewTransform.
    void resetViewTransform() override { calls.push_back("resetViewTransform"); }
    void setWorldMatrix(const float*) override {}
    void setClipRegion(bool enable, float x1, float y1, float x2, float y2) override;
    // 3D, matrix and lighting calls do nothing and log nothing.
    void begin3D(bool, bool, int) override {}
    void set3DMatrix(int, const float*) override {}
    void setAmbientLight(float, float, float, float) override {}
    void setLight(int, const KLight*) override {}
    void setMaterialColor(float, float, float, float) override {}
    void end3D() override {}
    // Pumps no messages, so nothing reaches a window procedure through this call.
    void pumpMessages() override {}
    void flipBackBuffer(bool waitWhileInactive) override;
    void setSoftwareCursor(bool) override {}
    bool isSoftwareCursorVisible() override { return false; }
    // Reports success without writing a file.
    bool saveBackBuffer(const char*, int, int, int) override { return true; }
    void bindPixelShader(KPixelShader*) override {}
    void setPixelShaderConstant(int, const float*) override {}
    // The callback is never called, so no display modes are listed.
    void enumerateDisplayModes(KDisplayModeCallback) override {}
    void leaveFullScreen() override {}
    void disable32BitTextures() override {}
};

// The OS layer's display side, held in memory: a pointer position in client
// coordinates, focus, and a record of what was asked of it.
class FakeWindowSystem : public os::WindowSystem {
public:
    FakeWindowSystem();  // installs itself
    ~FakeWindowSystem() override;

    // The pointer position in client coordinates; getCursorPosition reads it and warpCursor writes
    // it.
    int cursorX = 0, cursorY = 0;
    bool foreground = true;
    bool cursorVisible = true;
    bool clipped = false;
    // The last rectangle passed to clipCursor. A null rectangle clears clipped but leaves clip as
    // it was.
    os::CursorRect clip;
    std::string title;
    std::vector<std::string> calls;

    // Ignores the handle: one foreground flag answers for every window.
    bool isForeground(os::WindowHandle) override { return foreground; }
    void activate(os::WindowHandle) override { calls.push_back("activate"); }
    // Visibility is stored, not logged.
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    void setArrowCursor() override { calls.push_back("setArrowCursor"); }
    // Always succeeds, with the stored position.
    bool getCursorPosition(os::WindowHandle, int* x, int* y) override {
        *x = cursorX;
        *y = cursorY;
        return true;
    }
    void warpCursor(os::WindowHandle, int x, int y) override {
        cursorX = x;
        cursorY = y;
        // Warping to (10, 20) logs "warp 10 20".
        calls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
    }
    void clipCursor(os::WindowHandle, const os::CursorRect* rect) override {
        clipped = rect != nullptr;
        if (rect) clip = *rect;
    }
    // Keeps only the latest title.
    void setTitle(os::WindowHandle, const char* utf8) override { title = utf8; }

    // Cursors are numbered from 1 in order of creation and logged in
    // `calls` as "createCursor #1 images=4 steps=4", "setCursor #1" or
    // "setCursor none", "destroyCursor #1".
    os::CursorHandle createCursor(const os::CursorAnimation& animation) override;
    void setCursor(os::CursorHandle cursor, uint32_t nowMs) override;
    void destroyCursor(os::CursorHandle cursor) override;
    // The number of a handle this fake made; 0 for null.
    static int CursorNumber(os::CursorHandle cursor) { return static_cast<int>(reinterpret_cast<uintptr_t>(cursor)); }

    bool cursorsFail = false;                   // createCursor answers null
    // Index 0 holds cursor #1, because a cursor's number is the size of created just after it is
    // pushed.
    std::vector<os::CursorAnimation> created;   // what each cursor was made of
    std::set<int> liveCursors;                  // made and not destroyed
    // -1 means setCursor has not been called yet; 0 means it was last called with null.
    int shownCursor = -1;                       // of the last setCursor; 0 for none
};

}  // namespace testsupport
