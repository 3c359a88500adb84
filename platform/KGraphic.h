#pragma once

#include <cstdint>

#include "platform/resource/KObjectListable.h"

class KImage;
struct KSplice;

// Blend factors of setBlendFactors.
enum KBlendFactor : int32_t {
    K_BLEND_ZERO = 0,
    K_BLEND_ONE = 1,
    K_BLEND_DST_COLOR = 2,
    K_BLEND_ONE_MINUS_DST_COLOR = 3,
    K_BLEND_SRC_ALPHA = 4,
    K_BLEND_ONE_MINUS_SRC_ALPHA = 5,
    K_BLEND_DST_ALPHA = 6,
    K_BLEND_ONE_MINUS_DST_ALPHA = 7,
    K_BLEND_SRC_ALPHA_SATURATE = 8,
    K_BLEND_SRC_COLOR = 9,
    K_BLEND_ONE_MINUS_SRC_COLOR = 10,
};

// Blend modes of setBlendMode, each a pair of factors.
enum KBlendMode : int32_t {
    K_BLENDMODE_ADDITIVE = 0,
    K_BLENDMODE_NORMAL = 1,
    K_BLENDMODE_PREMULTIPLIED = 2,
    K_BLENDMODE_ERASE = 3,
    K_BLENDMODE_ADDITIVE_ALT = 4,
    K_BLENDMODE_MULTIPLY = 5,
};

// The factors of a blend mode; false (factors untouched) for an unknown code.
bool KBlendModeFactors(int mode, int32_t* source, int32_t* destination);
// An unknown source factor reads as source alpha, an unknown destination
// factor as one.
int32_t KBlendSourceFactor(int code);
int32_t KBlendDestinationFactor(int code);

// Texture wrap codes of setTextureWrap; other codes leave the wrap as it is.
enum KTextureWrap : int32_t {
    K_WRAP_CLAMP = 0,
    K_WRAP_REPEAT = 1,
    K_WRAP_MIRRORED_REPEAT = 2,
};
bool KIsTextureWrap(int code);

// Called per pixel by grabBackBuffer; may change the colour.
using KGrabPixelCallback = void (*)(int x, int y, int* r, int* g, int* b);

// A picture held in one or more textures. Source rectangles are in picture
// pixels (x2, y2 exclusive), destinations in game coordinates, angles in
// degrees counter-clockwise on screen. Integer destinations use only their
// low 16 bits, with sign. Every renderer has its own class, kept in the
// class list of that renderer.
class KGraphic : public KObjectListable {
public:
    ~KGraphic() override = default;  // frees textures and target, leaves the list

    virtual void setColorKey(bool enable, int r, int g, int b) = 0;
    virtual void setPreferOneBitAlpha(bool prefer) = 0;
    virtual void setMipmapping(bool enable) = 0;
    virtual bool loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage,
                             const KSplice* splices) = 0;
    virtual bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha,
                                    bool split, int stage, const KSplice* splices) = 0;
    // The picture of `file` from its pixels decoded elsewhere (on another
    // thread, say), as loadPicture(file, ..., stage 0) makes it; the pixels
    // are taken over and `decoded` is left empty. This default reads and
    // decodes the file again.
    virtual bool loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool split,
                                      const KSplice* splices);
    virtual bool loadPictureWithMask(const char* file, const char* maskFile, bool trueColor, bool split, int stage,
                                     const KSplice* splices) = 0;
    virtual bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                            const void* maskData, int maskSize, bool trueColor, bool split,
                                            int stage, const KSplice* splices) = 0;
    virtual bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha,
                                      bool split, const KSplice* splices) = 0;
    virtual void reloadPicture() = 0;
    virtual void freePicture() = 0;
    virtual bool createRenderTarget(int width, int height, int reserved, bool alpha, bool depth) = 0;
    virtual void requestTargetClear() = 0;
    virtual void beginRenderToTarget() = 0;
    virtual void endRenderToTarget() = 0;
    virtual bool wasTargetLost() = 0;
    virtual bool grabBackBuffer(KGrabPixelCallback perPixel, bool split, const KSplice* splices) = 0;
    virtual float getWidth() = 0;
    virtual float getHeight() = 0;
    virtual float getTextureWidth() = 0;
    virtual float getTextureHeight() = 0;
    virtual void setLinearFiltering(bool linear) = 0;
    virtual void setBlendMode(int mode) = 0;
    virtual void setBlendFactors(int source, int destination) = 0;
    virtual void setTextureWrap(int wrap) = 0;
    virtual void setModulateColor(float r, float g, float b, float a) = 0;
    virtual void drawPoint(float x, float y, float r, float g, float b, float a) = 0;
    virtual void drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                          float g, float b, float a) = 0;
    virtual void blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) = 0;
    virtual void blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                       float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                   bool flipY) = 0;
    virtual void blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                              float angle, float zoom, float opacity, bool flipX, bool flipY,
                                              float centreX, float centreY) = 0;
    virtual void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                          float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                          float dy4) = 0;
    virtual void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                     float dy2, float opacity, float angle, bool flipX, bool flipY, float centreX,
                                     float centreY) = 0;
    virtual void blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                             bool flipY) = 0;
    virtual void blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                        float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                    bool flipY) = 0;
    virtual void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float opacity, bool flipX, bool flipY,
                                               float centreX, float centreY) = 0;
    virtual void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                    float zoomX, float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                                    float centreY) = 0;
    virtual void blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                  float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                                  bool flipY) = 0;
    virtual bool savePicture(const char* file, int format) = 0;
    virtual float getTexCoordDivisorU() = 0;
    virtual float getTexCoordDivisorV() = 0;
    virtual bool isSpliced() = 0;
    virtual void blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                           float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                                  float angle, float zoom, float opacity, bool flipX, bool flipY,
                                                  float centreX, float centreY) = 0;
    virtual void blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                        float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float opacity, bool flipX, bool flipY,
                                               float centreX, float centreY) = 0;
};

// An integer destination as the drawing operations read it: the low 16 bits
// with sign, so 65535 draws at -1.
inline int KDestination16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
