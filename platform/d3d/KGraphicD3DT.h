/*
 * Declares the Direct3D picture as a class template over a Traits type that supplies the device
 * type, the version number and texture creation; it is instantiated for versions 8 and 9. Each
 * picture owns tile textures with their formats and sizes, plus a splice table that places picture
 * rectangles in those tiles. Its width and height are the picture's own, while the texture getters
 * report tile 0 only. Static members work on state shared by every picture of one version: the
 * picture list, the count, and the state cache holding the device, the window, the saved back
 * buffer and a stack of open render targets. A picture becomes a target through
 * createRenderTarget; its begin and end calls are expected to pair within a frame, and closeFrame
 * ends any target left open.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/KGraphic.h"
#include "platform/d3d/KD3DStateCache.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/image/KImage.h"
#include "platform/image/KImageSplitter.h"
#include "platform/resource/KList.h"
#include "platform/resource/KPlatformLog.h"

// The picture of the Direct3D renderers, one class per version: up to 32
// textures (tiles) in the managed pool, a picture too big for one cut into
// splices by the splitter. Keeps the file name or an own copy of the pixels
// to rebuild its textures, and draws every blit at once as one small
// primitive through the version's state cache.
template <typename Traits>
class KGraphicD3DT : public KGraphic {
public:
    using Device = typename Traits::Device;
    using Window = KWindowD3DT<Traits>;
    using Cache = KD3DStateCache<Traits>;

    // Bounds every per-tile array below, so a tile index must always be less than 32.
    static constexpr int kMaxTiles = 32;
    // The smallest side of a render target's texture. buildRenderTarget raises each side to at
    // least this after rounding up to a power of two.
    static constexpr int kMinSpliceTexture = 64;

    KGraphicD3DT();
    ~KGraphicD3DT() override;

    // Every picture of this version, oldest first.
    static KList<KGraphicD3DT>& list();
    // Reads the static counter shared by all pictures of this version. Pictures of the other
    // version keep their own count.
    static int count() { return Count; }
    // The drawing state shared by every picture (and the batches) of this
    // version.
    static Cache& cache();

    void setColorKey(bool enable, int c1, int c2, int c3) override;
    void setPreferOneBitAlpha(bool prefer) override { PreferOneBitAlpha = prefer; }
    void setMipmapping(bool enable) override { Mipmapping = enable; }
    bool loadPicture(const char* file, bool trueColor, bool alpha, bool allowSplice, int stage,
                     const KSplice* splices) override;
    bool loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool allowSplice,
                              const KSplice* splices) override;
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha,
                            bool allowSplice, int stage, const KSplice* splices) override;
    bool loadPictureWithMask(const char* file, const char* maskFile, bool trueColor, bool allowSplice, int stage,
                             const KSplice* splices) override;
    bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                    const void* maskData, int maskSize, bool trueColor, bool allowSplice, int stage,
                                    const KSplice* splices) override;
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha,
                              bool allowSplice, const KSplice* splices) override;
    void reloadPicture() override;
    void freePicture() override;
    // Render targets (KGraphicD3DTarget.cpp).
    bool createRenderTarget(int width, int height, int trueColor, bool alpha, bool wantDepth) override;
    // Only sets the flag. selectTarget passes it to the window on the next beginRenderToTarget and
    // then clears it. buildRenderTarget also sets it, so a new target is cleared the first time it
    // is drawn into.
    void requestTargetClear() override { ClearRequested = true; }
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    // Returns the lost flag and resets it, so a loss is reported once. It is always false for a
    // picture that is not a render target.
    bool wasTargetLost() override;
    // Read-back (KGraphicD3DSave.cpp).
    bool grabBackBuffer(KGrabPixelCallback perPixel, bool allowSplice, const KSplice* splices) override;
    bool savePicture(const char* file, int format) override;
    // These are the picture's own size, which can be smaller than its textures. A 100x50 target,
    // for example, keeps 100x50 here but gets 128x64 in its tile sizes when non-square textures
    // are supported.
    float getWidth() override { return Width; }
    float getHeight() override { return Height; }
    // Tile 0 alone answers the texture size and texture-coordinate divisors. For a spliced picture
    // these describe only its first tile.
    float getTextureWidth() override { return TileWidth[0]; }
    float getTextureHeight() override { return TileHeight[0]; }
    float getTexCoordDivisorU() override { return TileWidth[0]; }
    float getTexCoordDivisorV() override { return TileHeight[0]; }
    // Zero splices means the whole picture lives in tile 0, which is the case savePicture reads
    // directly.
    bool isSpliced() override { return SpliceCount != 0; }

    // Drawing (KGraphicD3DDraw.cpp).
    void setLinearFiltering(bool linear) override { Filter = linear ? d3d::TEXF_LINEAR : d3d::TEXF_POINT; }
    // The blend factors chosen here are kept in SrcBlend and DestBlend and are read back through
    // sourceBlend and destinationBlend.
    void setBlendMode(int code) override;
    void setBlendFactors(int source, int destination) override;
    void setTextureWrap(int code) override;
    void setModulateColor(float r, float g, float b, float a) override;
    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) override;
    void blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom,
                               bool flipX, bool flipY, float cx, float cy) override;
    void blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                           bool flipY) override;
    void blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                      float zoom, float opacity, bool flipX, bool flipY, float cx, float cy) override;
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float opacity, float angle, bool flipX, bool flipY, float cx, float cy) override;
    void blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                float zoom, bool flipX, bool flipY, float cx, float cy) override;
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                            bool flipY) override;
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float cx,
                                       float cy) override;
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                            float zoomY, float opacity, bool flipX, bool flipY, float cx, float cy) override;
    void blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                          float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                          bool flipY) override;
    void blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                   float zoom, bool flipX, bool flipY, float cx, float cy) override;
    void blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                          float zoom, float opacity, bool flipX, bool flipY, float cx,
                                          float cy) override;
    void blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                float zoom, bool flipX, bool flipY, float cx, float cy) override;
    void blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float cx,
                                       float cy) override;

    // The texture work, per class. False from uploadImage when a tile could
    // not be made (its splices are not filled).
    static bool uploadImage(const KSplice* splices, KGraphicD3DT* picture, const uint32_t* pixels,
                            const uint32_t* maskPixels, int width, int height, bool allowSplice);
    // Fills one entry of the picture's tile arrays, with the index bounded by kMaxTiles.
    static bool createTileTexture(KGraphicD3DT* picture, int tile, int width, int height, bool renderTarget,
                                  int levels);
    static void preparePixels(KGraphicD3DT* picture, const uint32_t* pixels, int pictureWidth, int pictureHeight,
                              d3d::Texture* texture, int sx1, int sy1, int sx2, int sy2, int dx, int dy, int level);
    static void preparePixelsWithMask(KGraphicD3DT* picture, const uint32_t* pixels, const uint32_t* maskPixels,
                                      int pictureWidth, int pictureHeight, d3d::Texture* texture, int sx1, int sy1,
                                      int sx2, int sy2, int dx, int dy, int level);
    static void restorePicture(KGraphicD3DT* picture);
    // Called by the window: before a reset (all = false: render targets
    // only) and at clean-up (all = true: every texture).
    static void releaseDeviceObjects(bool all);
    static void restoreRenderTargets();
    // Forgets the cached states, takes the window's device and its own
    // surfaces.
    static void resetDeviceState(KWindow* window);
    static bool buildRenderTarget(KGraphicD3DT* picture, int width, int height, bool trueColor, bool alpha,
                                  bool wantDepth);
    // Leaves the made surface in DepthSurface, and leaves that field null when every format fails.
    static bool createTargetDepth(KGraphicD3DT* p, int width, int height);
    // Copies [x1, x2) x [y1, y2) of a tile's level 0 as pixel words to
    // (destX, destY) of a destination destStride words wide.
    static void getPixels(d3d::Texture* texture, int x1, int y1, int x2, int y2, uint32_t* destination, int destX,
                          int destY, int destStride);
    // Called by the flip: ends the targets left open.
    static void closeFrame();
    // True only after buildRenderTarget has succeeded; any failure there leaves it false.
    bool isRenderTarget() const { return IsRenderTarget; }
    // The level 0 surface of tile 0, held while the picture is a target and released through
    // forgetTarget.
    d3d::Surface* targetSurface() const { return TargetSurface; }

    // Binding through the cache; the batches bind tiles this way too.
    void bindNoTexture();
    void bindTileOpaque(int tile);
    void bindTileBlended(int tile);
    // The window's fade rectangle.
    static void fillRectangleAlpha(float x1, float y1, float x2, float y2, float r, float g, float b, float a);

    // What the tests and the batches read.
    int tileCount() const { return TileCount; }
    // No bounds check is done: the index must be below kMaxTiles. Entries that were never made
    // read as null.
    d3d::Texture* tile(int index) const { return Tiles[index]; }
    int tileFormat(int index) const { return TileFormat[index]; }
    float tileWidth(int index) const { return TileWidth[index]; }
    float tileHeight(int index) const { return TileHeight[index]; }
    int spliceCount() const { return SpliceCount; }
    const KSplice* splices() const { return Splices; }
    bool hasAlpha() const { return Alpha; }
    int filter() const { return Filter; }
    int sourceBlend() const { return SrcBlend; }
    int destinationBlend() const { return DestBlend; }
    int addressMode() const { return AddressMode; }
    const float* modulate() const { return Modulate; }
    // Returns null rather than a pointer into an empty vector, so callers can test the result for
    // null.
    const uint32_t* keptPixels() const { return KeptPixels.empty() ? nullptr : KeptPixels.data(); }
    const std::string& fileName() const { return FileName; }

private:
    // Forwards the format and arguments unchanged to the log function of this Traits version.
    template <typename... Args>
    static void log(const char* format, Args... args) {
        KD3DLog<Traits>(format, args...);
    }
    // Blocks while the device cannot draw, flipping so that the window can
    // reset it.
    static void waitForDevice();
    static bool uploadSplit(KGraphicD3DT* picture, const uint32_t* pixels, const uint32_t* mask, int width,
                            int height);
    static bool uploadSingle(KGraphicD3DT* picture, const uint32_t* pixels, const uint32_t* mask, int width,
                             int height);
    static void fill(KGraphicD3DT* picture, const uint32_t* pixels, const uint32_t* mask, int width, int height,
                     d3d::Texture* texture, int sx1, int sy1, int sx2, int sy2, int dx, int dy, int level);
    // With renderTarget true, the chosen format is the one createTargetTexture and flushForTarget
    // create target textures in.
    static d3d::DWORD chooseFormat(const KGraphicD3DT* picture, bool renderTarget);
    static bool createTargetTexture(KGraphicD3DT* picture, int width, int height);
    static int flushForTarget(KGraphicD3DT* picture, int width, int height);
    static void forgetStates();
    static void releaseSavedSurfaces();
    void selectTarget();
    void forgetTarget();
    void releaseTile(int index);
    void freeDecoded();
    int copySpliceTable(KSplice* out) const;

    // Drawing helpers.
    void bindTile(int tile, bool blended);
    void sendBlend();
    static void resetWorld();
    static void setWorld(const KMatrix& world);
    // The device is usable for a draw; marks the window's loss otherwise.
    static bool canDraw();
    static void drawStrip(d3d::DWORD type, uint32_t primitives, const void* vertices, uint32_t stride,
                          d3d::DWORD fvf);
    d3d::DWORD modulateColor(float alpha) const;
    void drawUntextured(d3d::DWORD type, uint32_t primitives, const float* xy, int count, float r, float g, float b,
                        float a);
    void drawTexturedQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY,
                          float alpha);
    void drawTexturedQuadCorners(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                                 bool flipX, bool flipY, float alpha);
    void drawPlaced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,
                    bool blended, float alpha);
    void drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                         float zoomY, bool flipX, bool flipY, float cx, float cy, bool blended, float alpha);
    void drawSpliced(float sx1, float sy1, float sx2, float sy2, const KMatrix& world, float hw, float hh,
                     bool flipX, bool flipY, bool blended, float alpha);
    void blitQuadSplit(const float* source, const float* destination);

    static KMatrix placement(float angle, float zoomX, float zoomY, float x, float y);

    // Declared inline static, so there is one counter per Traits instantiation with no separate
    // definition.
    static inline int Count = 0;

    // ColorKey holds the key colour as a single word; it is used only while ColorKeyEnabled is
    // set.
    bool ColorKeyEnabled = false;
    uint32_t ColorKey = 0;
    bool PreferOneBitAlpha = false;
    bool Mipmapping = false;
    // Decoded images of the picture and its mask, kept as one of the sources the textures can be
    // rebuilt from.
    KImage Picture;
    KImage Mask;
    // Points at the caller's pixel array and is not owned by the picture. grabBackBuffer clears it
    // so that a rebuild uses KeptPixels instead.
    const uint32_t* ArraySource = nullptr;
    // The picture's own copy of its pixels, one word per pixel, row by row, width times height
    // words long.
    std::vector<uint32_t> KeptPixels;
    // Stored as floats and cast to int wherever pixels are indexed, so they are expected to hold
    // whole numbers.
    float Width = 0, Height = 0;
    bool TrueColor = false;
    bool Alpha = false;
    // A new picture starts with point filtering, source-alpha over inverse-source-alpha blending,
    // clamped addressing and an opaque white modulate colour.
    int Filter = d3d::TEXF_POINT;
    int SrcBlend = d3d::BLEND_SRCALPHA, DestBlend = d3d::BLEND_INVSRCALPHA;
    int AddressMode = d3d::TADDRESS_CLAMP;
    float Modulate[4] = {1, 1, 1, 1};
    // The number of leading entries in Tiles that belong to the picture; a render target sets it
    // to 1.
    int TileCount = 0;
    // Value-initialised to null, so a tile that was never made reads as null; savePicture and
    // getPixels both test for that.
    d3d::Texture* Tiles[kMaxTiles] = {};
    // The Direct3D format of each tile, stored as an int when the tile's texture is made.
    int TileFormat[kMaxTiles];
    // A new tile not zeroed yet: its first fill zeroes it in the same lock,
    // so that its texture is sent to the renderer once.
    bool TileBlank[kMaxTiles] = {};
    // Per-tile texture sizes in pixels. For a render target these are the power-of-two sizes
    // chosen in buildRenderTarget.
    float TileWidth[kMaxTiles] = {}, TileHeight[kMaxTiles] = {};
    // Splices hold picture rectangles (sx1, sy1)-(sx2, sy2) and their top-left position (tx, ty)
    // in the tile named by texture.
    int SpliceCount = 0;
    // One slot more than the splitter's maximum. A render target resets slot 0 to a default splice
    // while keeping SpliceCount at zero.
    KSplice Splices[KImageSplitter::kMaxSplices + 1];
    // While IsRenderTarget is set, ClearRequested defers a clear to the next begin, WantDepth
    // records whether a depth surface was asked for, and TargetLost is reported once through
    // wasTargetLost.
    bool IsRenderTarget = false;
    bool ClearRequested = false;
    bool WantDepth = false;
    bool TargetLost = false;
    // Both surfaces are reference-held and released by forgetTarget, depth first.
    d3d::Surface* TargetSurface = nullptr;
    d3d::Surface* DepthSurface = nullptr;
    // Whole names: a cut name would rebuild from another file.
    std::string FileName;
    // Paired with FileName for pictures loaded with a mask, and likewise kept whole.
    std::string MaskFileName;
};
