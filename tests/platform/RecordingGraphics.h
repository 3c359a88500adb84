/*
 * Declares recording fakes for KGraphic and KBatch and a scope guard that installs them as the
 * OpenGL renderer. Most overrides do nothing or report failure, so a test sees only array uploads,
 * state calls on pictures, and batch runs and scaled quads. ScopedRecordingRenderer must be alive
 * while the shared text batch is used, since its constructor and destructor both delete that
 * batch.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KGraphic.h"

namespace texttest {

// A picture that draws nothing and remembers what text drawing asks of it.
class RecordingGraphic : public KGraphic {
public:
    RecordingGraphic();
    ~RecordingGraphic() override;

    // Every picture made through the factory and still alive, oldest first.
    static std::vector<RecordingGraphic*>& Alive();
    // Static and never reset by the class itself, so tests read it relative to a
    // ScopedRecordingRenderer.
    static int Made;  // pictures made since the last reset

    // Set only by makePictureFromArray; the width, height, texture size and texture-coordinate
    // divisors all report these, so the texture appears exactly as large as the picture.
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // a copy of the uploaded array (small pictures only)
    std::vector<std::string> Calls;  // "color r g b a", "blend m", "linear 1"

    void setColorKey(bool, int, int, int) override {}
    void setPreferOneBitAlpha(bool) override {}
    void setMipmapping(bool) override {}
    // Every file and memory loader fails, leaving makePictureFromArray as the only way to give a
    // picture content.
    bool loadPicture(const char*, bool, bool, bool, int, const KSplice*) override { return false; }
    bool loadPictureFromPtr(const char*, const void*, int, bool, bool, bool, int, const KSplice*) override {
        return false;
    }
    bool loadPictureWithMask(const char*, const char*, bool, bool, int, const KSplice*) override { return false; }
    bool loadPictureWithMaskFromPtr(const char*, const void*, int, const char*, const void*, int, bool, bool, int,
                                    const KSplice*) override {
        return false;
    }
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    void reloadPicture() override {}
    void freePicture() override {}
    // Render targets can never be created, and nothing is ever reported as lost.
    bool createRenderTarget(int, int, int, bool, bool) override { return false; }
    void requestTargetClear() override {}
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool wasTargetLost() override { return false; }
    bool grabBackBuffer(KGrabPixelCallback, bool, const KSplice*) override { return false; }
    float getWidth() override { return static_cast<float>(Width); }
    float getHeight() override { return static_cast<float>(Height); }
    float getTextureWidth() override { return static_cast<float>(Width); }
    float getTextureHeight() override { return static_cast<float>(Height); }
    void setLinearFiltering(bool linear) override;
    void setBlendMode(int mode) override;
    void setBlendFactors(int, int) override {}
    void setTextureWrap(int) override {}
    void setModulateColor(float r, float g, float b, float a) override;
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLineSegment(float, float, float, float, float, float, float, float) override {}
    void fillRectangle(float, float, float, float, float, float, float, float) override {}
    void fillQuad(float, float, float, float, float, float, float, float, float, float, float, float) override {}
    void blitRegion(float, float, float, float, int, int, bool, bool) override {}
    void blitRegionTransformed(float, float, float, float, int, int, float, float, bool, bool, float,
                               float) override {}
    void blitRegionBlended(float, float, float, float, int, int, bool, bool) override {}
    void blitRegionBlendedTransformed(float, float, float, float, int, int, float, float, float, bool, bool, float,
                                      float) override {}
    void blitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float) override {}
    void blitRegionStretched(float, float, float, float, float, float, float, float, float, float, bool, bool, float,
                             float) override {}
    void blitRegionF(float, float, float, float, float, float, bool, bool) override {}
    void blitRegionTransformedF(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitRegionBlendedF(float, float, float, float, float, float, bool, bool) override {}
    void blitRegionBlendedTransformedF(float, float, float, float, float, float, float, float, float, bool, bool,
                                       float, float) override {}
    void blitRegionScaledXY(float, float, float, float, float, float, float, float, float, float, bool, bool, float,
                            float) override {}
    void blitRegionMasked(float, float, float, float, KGraphic*, float, float, float, float, float, float, float,
                          float, bool, bool) override {}
    bool savePicture(const char*, int) override { return false; }
    // Equal to the picture size, so a pixel coordinate divided by these lands in 0 to 1.
    float getTexCoordDivisorU() override { return static_cast<float>(Width); }
    float getTexCoordDivisorV() override { return static_cast<float>(Height); }
    // Never spliced, so callers see a single texture.
    bool isSpliced() override { return false; }
    void blitSplicedTransformedInt(float, float, float, float, int, int, float, float, bool, bool, float,
                                   float) override {}
    void blitSplicedBlendedTransformedInt(float, float, float, float, int, int, float, float, float, bool, bool,
                                          float, float) override {}
    void blitSplicedTransformed(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitSplicedBlendedTransformed(float, float, float, float, float, float, float, float, float, bool, bool,
                                       float, float) override {}
};

// One quad the batch received.
struct RecordedQuad {
    // The picture passed to the latest beginBatch, or null if no run has begun yet.
    KGraphic* page;
    float sx1, sy1, sx2, sy2;
    float dx, dy;
    float zoom, opacity;
    float centreX, centreY;
};

// A batch that logs every run and quad: Events holds "begin", "quad" and
// "end" in order (and whatever a test appends, such as callback phases).
class RecordingBatch : public KBatch {
public:
    // Holds only the most recent allocateQuads request, not a total.
    int AllocatedQuads = 0;
    std::vector<RecordedQuad> Quads;
    std::vector<std::string> Events;

    void allocateQuads(int quads) override { AllocatedQuads = quads; }
    // Vertex allocation always succeeds without storing anything.
    bool allocateVertices(int, int) override { return true; }
    void freeVertices() override {}
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override { Events.push_back("end"); }
    void addColoredTriangle(float, float, float, float, float, float, float, float, float, float) override {}
    void addColoredRect(float, float, float, float, float, float, float, float) override {}
    void addRegion(float, float, float, float, float, float, bool, bool) override {}
    void addRegionTransformed(float, float, float, float, float, float, float, float, float, bool, bool, float,
                              float) override {}
    // The only add method that records; every other shape is dropped.
    void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float opacity,
                         float centreX, float centreY) override;
    void addQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float,
                 float, float) override {}
    void addTriangleUVW(float, float, float, float, float, float, float, float, float, float, float, float, float,
                        float, float, float, float, float) override {}
    void addShadedTriangle(float, float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float, float, float, float, float, float, float) override {}
    void addTintedTriangle(float, float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float, float, float, float, float, float, float, float, float, float, float, float,
                           float) override {}
    void lockStaticVertices() override {}
    void setStaticVertex(int, float, float, float, float, float, float, float, float) override {}
    void unlockStaticVertices() override {}
    void drawStaticVertices(int, int, KGraphic*) override {}
    bool wasBufferLost() override { return false; }

    // Clears the logs only; AllocatedQuads and the current picture are kept.
    void Clear() {
        Quads.clear();
        Events.clear();
    }

private:
    // Starts null and is replaced by each beginBatch; endBatch leaves it unchanged.
    KGraphic* Current = nullptr;
};

// Installs the recording classes as the current renderer's pictures and
// batches for its lifetime and drops the shared text batch on both ends.
class ScopedRecordingRenderer {
public:
    ScopedRecordingRenderer();
    ~ScopedRecordingRenderer();
    // Copying is deleted so the shared batch and the makers are torn down only once.
    ScopedRecordingRenderer(const ScopedRecordingRenderer&) = delete;
    ScopedRecordingRenderer& operator=(const ScopedRecordingRenderer&) = delete;

    // The shared text batch, created on first use.
    RecordingBatch* Batch();
};

}  // namespace texttest
