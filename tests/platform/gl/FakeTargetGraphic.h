#pragma once

#include "platform/KGLState.h"
#include "platform/KGraphic.h"

// A picture that only plays the render-target part: it enters and leaves
// the draw cache's target stack and counts how often it was ended.
class FakeTargetGraphic : public KGraphic {
public:
    static inline bool targetsWork = true;
    int ends = 0;
    bool leavesStack = true;  // false: a faulty target that stays on the stack

    bool createRenderTarget(int width, int height, int reserved, bool alpha, bool depth) override {
        return targetsWork;
    }
    void beginRenderToTarget() override {
        for (int i = 3; i > 0; --i) KGLState::targetStack[i] = KGLState::targetStack[i - 1];
        KGLState::targetStack[0] = this;
    }
    void endRenderToTarget() override {
        ++ends;
        if (!leavesStack || KGLState::targetStack[0] != this) return;
        for (int i = 0; i < 3; ++i) KGLState::targetStack[i] = KGLState::targetStack[i + 1];
        KGLState::targetStack[3] = nullptr;
    }

    void setColorKey(bool enable, int r, int g, int b) override { }
    void setPreferOneBitAlpha(bool prefer) override { }
    void setMipmapping(bool enable) override { }
    bool loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage, const KSplice* splices) override { return false; }
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha, bool split, int stage, const KSplice* splices) override { return false; }
    bool loadPictureWithMask(const char* file, const char* maskFile, bool trueColor, bool split, int stage, const KSplice* splices) override { return false; }
    bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName, const void* maskData, int maskSize, bool trueColor, bool split, int stage, const KSplice* splices) override { return false; }
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split, const KSplice* splices) override { return false; }
    void reloadPicture() override { }
    void freePicture() override { }
    void requestTargetClear() override { }
    bool wasTargetLost() override { return false; }
    bool grabBackBuffer(KGrabPixelCallback perPixel, bool split, const KSplice* splices) override { return false; }
    float getWidth() override { return 0; }
    float getHeight() override { return 0; }
    float getTextureWidth() override { return 0; }
    float getTextureHeight() override { return 0; }
    void setLinearFiltering(bool linear) override { }
    void setBlendMode(int mode) override { }
    void setBlendFactors(int source, int destination) override { }
    void setTextureWrap(int wrap) override { }
    void setModulateColor(float r, float g, float b, float a) override { }
    void drawPoint(float x, float y, float r, float g, float b, float a) override { }
    void drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override { }
    void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override { }
    void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g, float b, float a) override { }
    void blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) override { }
    void blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) override { }
    void blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom, float opacity, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override { }
    void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2, float opacity, float angle, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override { }
    void blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override { }
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, float opacity, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX, float zoomY, float opacity, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX, bool flipY) override { }
    bool savePicture(const char* file, int format) override { return false; }
    float getTexCoordDivisorU() override { return 0; }
    float getTexCoordDivisorV() override { return 0; }
    bool isSpliced() override { return false; }
    void blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom, float opacity, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, bool flipX, bool flipY, float centreX, float centreY) override { }
    void blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, float opacity, bool flipX, bool flipY, float centreX, float centreY) override { }
};
