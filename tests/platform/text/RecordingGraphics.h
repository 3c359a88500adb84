#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FakePlatform.h"

namespace texttest {

// A picture that also keeps what text drawing uploads and sets: the page
// size, a copy of small uploads, and "setModulateColor r g b a" and
// "setBlendMode m" among the recorded calls.
class RecordingGraphic : public testsupport::FakeGraphic {
public:
    static int Made;  // pictures made through the factory since the renderer was installed

    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;

    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override;
    void setBlendMode(int mode) override;
    void setModulateColor(float r, float g, float b, float a) override;
};

// One quad the batch received.
struct RecordedQuad {
    KGraphic* page;
    float sx1, sy1, sx2, sy2;
    float dx, dy;
    float zoom, opacity;
    float centreX, centreY;
};

// A batch that logs every run and quad: Events holds "begin", "quad" and
// "end" in order (and whatever a test appends, such as callback phases).
class RecordingBatch : public testsupport::FakeBatch {
public:
    std::vector<RecordedQuad> Quads;
    std::vector<std::string> Events;

    void beginBatch(KGraphic* graphic) override;
    void endBatch() override { Events.push_back("end"); }
    void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float opacity,
                         float centreX, float centreY) override;

    void Clear() {
        Quads.clear();
        Events.clear();
    }

private:
    KGraphic* Current = nullptr;
};

// Installs the recording classes as the current renderer's pictures and
// batches for its lifetime and drops the shared text batch on both ends.
class ScopedRecordingRenderer {
public:
    ScopedRecordingRenderer();
    ~ScopedRecordingRenderer();
    ScopedRecordingRenderer(const ScopedRecordingRenderer&) = delete;
    ScopedRecordingRenderer& operator=(const ScopedRecordingRenderer&) = delete;

    // The shared text batch, created on first use.
    RecordingBatch* Batch();
};

}  // namespace texttest
