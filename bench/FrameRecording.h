#pragma once

// Records every picture quad of one frame as the renderer receives it
// (blits and batch quads, with picture, place, turn, zoom, opacity, colour
// and blend) and draws the recording again straight through a KBatch: the
// baseline of the benchmarks that draw through the engine. The renderer's
// makers are set to the recording classes before the engine makes its
// pictures and batches; quads are noted while gRecording is on.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"

namespace bench {

// One picture quad of the recorded frame.
struct sQuad {
    KGraphic* picture;
    int32_t source, destination;  // blend factors
    float rgba[4];
    bool corners;     // four free corners (sx, sy, then dx, dy in `at`)
    float at[16];     // sx1 sy1 sx2 sy2 dx dy angle zoom opacity centreX centreY, or the corners
    bool flipX, flipY;
};
inline bool gRecording = false;
inline std::vector<sQuad> gQuads;

// The renderer's picture, noting its blits and its blend while recording.
class RecordingGraphic : public KGraphicGL {
public:
    void setBlendMode(int mode) override {
        int32_t source = 0, destination = 0;
        if (KBlendModeFactors(mode, &source, &destination)) Blend[0] = source, Blend[1] = destination;
        KGraphicGL::setBlendMode(mode);
    }
    void setBlendFactors(int source, int destination) override {
        Blend[0] = source, Blend[1] = destination;
        KGraphicGL::setBlendFactors(source, destination);
    }
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                            bool flipY) override {
        Note(this, {sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, 0, 0}, flipX, flipY);
        KGraphicGL::blitRegionBlendedF(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
    }
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                       float centreY) override {
        Note(this, {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, centreX, centreY}, flipX, flipY);
        KGraphicGL::blitRegionBlendedTransformedF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY,
                                                  centreX, centreY);
    }
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                            float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                            float centreY) override {
        Note(this, {sx1, sy1, sx2, sy2, dx, dy, angle, zoomX, opacity, centreX, centreY}, flipX, flipY);
        KGraphicGL::blitRegionScaledXY(sx1, sy1, sx2, sy2, dx, dy, angle, zoomX, zoomY, opacity, flipX, flipY,
                                       centreX, centreY);
    }
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override {
        NoteCorners(this, {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
        KGraphicGL::blitQuad(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
    }

    static void Note(KGraphic* picture, std::initializer_list<float> at, bool flipX, bool flipY) {
        if (!gRecording || picture == nullptr) return;
        sQuad quad{picture, 0, 0, {}, false, {}, flipX, flipY};
        Fill(quad, at);
        gQuads.push_back(quad);
    }
    static void NoteCorners(KGraphic* picture, std::initializer_list<float> at) {
        if (!gRecording || picture == nullptr) return;
        sQuad quad{picture, 0, 0, {}, true, {}, false, false};
        Fill(quad, at);
        gQuads.push_back(quad);
    }

private:
    static void Fill(sQuad& quad, std::initializer_list<float> at) {
        auto* picture = static_cast<RecordingGraphic*>(quad.picture);
        picture->modulateColor(quad.rgba);
        quad.source = picture->Blend[0];
        quad.destination = picture->Blend[1];
        std::copy(at.begin(), at.end(), quad.at);
    }
    int32_t Blend[2] = {K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA};
};

// The renderer's batch, noting its quads while recording (their colour is
// the picture's at the time, their opacity folded in).
class RecordingBatch : public KBatchGL {
public:
    void beginBatch(KGraphic* graphic) override {
        Bound = graphic;
        KBatchGL::beginBatch(graphic);
    }
    void addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override {
        RecordingGraphic::Note(Bound, {sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, 0, 0}, flipX, flipY);
        KBatchGL::addRegion(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
    }
    void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float opacity,
                         float centreX, float centreY) override {
        RecordingGraphic::Note(Bound, {sx1, sy1, sx2, sy2, dx, dy, 0, zoom, opacity, centreX, centreY}, false,
                               false);
        KBatchGL::addRegionScaled(sx1, sy1, sx2, sy2, dx, dy, zoom, opacity, centreX, centreY);
    }
    void addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                              float opacity, bool flipX, bool flipY, float centreX, float centreY) override {
        RecordingGraphic::Note(Bound, {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, centreX, centreY}, flipX,
                               flipY);
        KBatchGL::addRegionTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY, centreX,
                                       centreY);
    }
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                 float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override {
        RecordingGraphic::NoteCorners(Bound,
                                      {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
        KBatchGL::addQuad(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
    }

private:
    KGraphic* Bound = nullptr;
};

inline KGraphic* MakeRecordingGraphic() { return new RecordingGraphic; }
inline KBatch* MakeRecordingBatch() { return new RecordingBatch; }

// A recorded frame through one batch: a new batch per picture or blend.
inline void DrawRecorded(KBatch& batch, const std::vector<sQuad>& quads) {
    const sQuad* run = nullptr;
    for (const sQuad& q : quads) {
        if (run == nullptr || q.picture != run->picture || q.source != run->source ||
            q.destination != run->destination) {
            if (run != nullptr) batch.endBatch();
            q.picture->setBlendFactors(q.source, q.destination);
            batch.beginBatch(q.picture);
            run = &q;
        }
        q.picture->setModulateColor(q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]);
        const float* a = q.at;
        if (q.corners)
            batch.addQuad(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                          a[14], a[15]);
        else
            batch.addRegionTransformed(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], q.flipX, q.flipY, a[9],
                                       a[10]);
    }
    if (run != nullptr) batch.endBatch();
}
inline void DrawRecorded(KBatch& batch) { DrawRecorded(batch, gQuads); }

}  // namespace bench
