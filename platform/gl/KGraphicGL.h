#pragma once

#include <cstdint>
#include <vector>

#include "platform/KGraphic.h"
#include "platform/image/KImage.h"
#include "platform/image/KImageSplitter.h"
#include "platform/resource/KList.h"

class KWindowGL;

// The picture of renderer kind 1: pixels in one OpenGL texture, or cut
// along splices into up to 32 textures. Loads files and pixel arrays
// (optionally in two stages: decode now, upload later), prepares the
// pixels (colour key, mask alpha, colour bled into transparent pixels so
// that filtering shows no dark fringes) and serves as a render target on a
// framebuffer object.
class KGraphicGL : public KGraphic {
public:
    static constexpr int kMaxTiles = 32;

    // One texture of the picture.
    struct Tile {
        int32_t texture = -1;  // -1 none
        int32_t format = -1;   // internal format
        float width = 1, height = 1;
        uint32_t target = 0x0DE1;  // GL_TEXTURE_2D
        bool filterDirty = true, wrapDirty = true;
        // Holds mipmap levels; without them a mipmap filter would leave the
        // texture incomplete, drawing nothing of it.
        bool mipmapped = false;
    };

    // Size and target of a texture.
    struct TextureSize {
        int32_t width = 0, height = 0;
        uint32_t target = 0;
        bool operator==(const TextureSize&) const = default;
    };
    // A texture holding splices that need width x height: with rectangle
    // textures each side the next power of two (at least 64), a rectangle
    // texture unless square; without, a square of the next power of two of
    // the larger side (at least 64). Render targets are sized the same way.
    static TextureSize spliceTextureSize(int needWidth, int needHeight, bool rectangleTextures);
    // The one texture of a picture that is not split.
    static TextureSize pictureTextureSize(int width, int height, bool rectangleTextures, bool mipmapping);

    // Every OpenGL picture, in creation order.
    static KList<KGraphicGL>& list();

    KGraphicGL();
    ~KGraphicGL() override;

    void setColorKey(bool enable, int r, int g, int b) override;
    void setPreferOneBitAlpha(bool prefer) override { PreferOneBitAlpha = prefer; }
    void setMipmapping(bool enable) override;
    bool loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage,
                     const KSplice* splices) override;
    bool loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha, bool split,
                            int stage, const KSplice* splices) override;
    bool loadPictureWithMask(const char* file, const char* maskFile, bool trueColor, bool split, int stage,
                             const KSplice* splices) override;
    bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                    const void* maskData, int maskSize, bool trueColor, bool split, int stage,
                                    const KSplice* splices) override;
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    void reloadPicture() override;
    void freePicture() override;
    bool createRenderTarget(int width, int height, int reserved, bool alpha, bool depth) override;
    void requestTargetClear() override { ClearAtNextBegin = true; }
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool wasTargetLost() override { return false; }  // framebuffer objects keep their content
    bool grabBackBuffer(KGrabPixelCallback perPixel, bool split, const KSplice* splices) override;
    float getWidth() override { return Width; }
    float getHeight() override { return Height; }
    float getTextureWidth() override { return Tiles[0].width; }
    float getTextureHeight() override { return Tiles[0].height; }
    void setLinearFiltering(bool linear) override;
    void setBlendMode(int mode) override;
    void setBlendFactors(int source, int destination) override;
    void setTextureWrap(int wrap) override;
    void setModulateColor(float r, float g, float b, float a) override;
    bool savePicture(const char* file, int format) override;
    float getTexCoordDivisorU() override;
    float getTexCoordDivisorV() override;
    bool isSpliced() override { return SpliceCount > 0; }

    // Drawing.
    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) override;
    void blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom,
                               bool flipX, bool flipY, float centreX, float centreY) override;
    void blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                           bool flipY) override;
    void blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                      float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                      float centreY) override;
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float opacity, float angle, bool flipX, bool flipY, float centreX,
                             float centreY) override;
    void blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                            bool flipY) override;
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                       float centreY) override;
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoomX, float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                            float centreY) override;
    void blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                          float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                          bool flipY) override;
    void blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                   float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                          float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                          float centreY) override;
    void blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                       float centreY) override;

    // Puts pixels (width x height, and a mask of the same size or null)
    // into the picture's textures, cut along splices when `split` is set:
    // the given list, or the splitter's. Textures of the same size, format
    // and target are updated in place. Leaves nothing bound in the draw
    // cache.
    bool uploadImage(const KSplice* splices, const uint32_t* pixels, const uint32_t* mask, int width, int height,
                     bool split);

    // Copies columns x1..x2-1 of rows y1..y2-1 of the source to (tx, ty) of
    // the destination, clipped to both. With alpha, pixels matching the
    // colour key turn transparent and transparent pixels take the colour of
    // an opaque neighbour (alpha stays 0), so that filtering blends towards
    // the right colour.
    void preparePixels(const uint32_t* source, int sourceWidth, int sourceHeight, int x1, int y1, int x2, int y2,
                       uint32_t* destination, int destinationWidth, int destinationHeight, int tx, int ty) const;
    // The same with the alpha taken from the mask's green byte.
    void preparePixelsWithMask(const uint32_t* source, const uint32_t* mask, int sourceWidth, int sourceHeight,
                               int x1, int y1, int x2, int y2, uint32_t* destination, int destinationWidth,
                               int destinationHeight, int tx, int ty) const;

    // Binds tile n through the draw cache for opaque drawing, or blended
    // with the picture's factors and the opacity; batches bind this way too.
    void bindTile(int n);
    void bindTileBlended(int n, float opacity);
    // The modulate colour when set, else opaque white.
    void modulateColor(float rgba[4]) const {
        for (int i = 0; i < 4; ++i) rgba[i] = ColorSet ? Color[i] : 1.0f;
    }

    // What the drawing code and tests read.
    int tileCount() const { return TileCount; }
    const Tile& tile(int index) const { return Tiles[index]; }
    int spliceCount() const { return SpliceCount; }
    const KSplice* splices() const { return Splices; }
    bool hasAlpha() const { return Alpha; }
    bool isRenderTarget() const { return Framebuffer != 0; }
    int32_t filter() const { return Filter; }
    // Pixels kept between the two stages of a staged load.
    const KImage& keptPicture() const { return Picture; }

private:
    struct Region {
        int x1, y1, x2, y2, tx, ty;
    };
    // The region clipped to the source and the destination; false when
    // nothing is left.
    static bool ClipRegion(Region& r, int sourceWidth, int sourceHeight, int destinationWidth,
                           int destinationHeight);
    void prepare(const uint32_t* source, const uint32_t* mask, int sourceWidth, int sourceHeight, int x1, int y1,
                 int x2, int y2, uint32_t* destination, int destinationWidth, int destinationHeight, int tx,
                 int ty) const;
    int32_t internalFormat() const;
    // Puts a buffer into a tile as level 0; true when a new texture was made.
    bool fillTile(int index, const std::vector<uint32_t>& buffer, const TextureSize& size);
    // True when every level down to 1 x 1 was uploaded.
    bool uploadMipmapLevels(const uint32_t* pixels, const uint32_t* mask, int width, int height,
                            const TextureSize& size);
    // The picture's filter and wrap on the bound texture of the tile.
    void applySampling(const Tile& tile) const;
    // Drawing helpers (KGraphicGLDraw.cpp).
    void bindTexture(int n);
    void useBlendFactors() const;
    void setUntextured(float r, float g, float b, float a);
    // Points, lines or a strip of up to four vertices given in window
    // coordinates (y down), in one colour; nothing when fully transparent.
    void drawUntextured(unsigned mode, const float* screenXY, int vertices, float r, float g, float b, float a);
    void drawTileQuad(float sx1, float sy1, float sx2, float sy2, float x, float top, bool flipX, bool flipY);
    void drawTileQuadAt(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                        bool flipX, bool flipY);
    void drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                         float zoomY, bool flipX, bool flipY, float centreX, float centreY);
    void drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                     bool blended, float opacity, bool flipX, bool flipY, float centreX, float centreY);
    void deleteTile(int index);
    void freeKeptImages();
    int copySplices(const KSplice* splices);
    void leaveTargetStack();

    bool ColorKeyOn = false;
    uint32_t ColorKey = 0;  // r x 65536 + g x 256 + b
    bool PreferOneBitAlpha = false;
    bool Mipmapping = false;
    KImage Picture;
    KImage Mask;
    // Own copy of the last array given to makePictureFromArray, for
    // reloadPicture: callers free or reuse theirs.
    std::vector<uint32_t> KeptArray;
    int32_t KeptWidth = 0, KeptHeight = 0;
    float Width = 0, Height = 0;
    bool TrueColor = false;
    bool Alpha = false;
    int32_t Filter;
    int32_t BlendSource, BlendDestination;
    int32_t Wrap;
    bool ColorSet = false;
    float Color[4] = {1, 1, 1, 1};
    int32_t TileCount = 0;
    Tile Tiles[kMaxTiles];
    int32_t SpliceCount = 0;
    KSplice Splices[KImageSplitter::kMaxSplices + 1];
    bool ClearAtNextBegin = false;
    // Render targets draw into a framebuffer object around tile 0.
    uint32_t Framebuffer = 0;
    uint32_t DepthBuffer = 0;
};
