/*
 * Test doubles for text drawing: pictures keep their size, a copy of small uploads and a log of
 * colour and blend calls, and a batch logs each begin, quad and end. ScopedRecordingRenderer
 * installs both makers for the OpenGL renderer kind and resets the picture count. It deletes the
 * shared text batch at both ends, so each scope gets a batch made by MakeBatch.
 */
#include "tests/platform/text/RecordingGraphics.h"

#include <cstdio>

#include "platform/KDuvo.h"
#include "platform/text/KTextFace.h"

namespace texttest {

namespace {
// Larger uploads are only measured, not copied.
constexpr int kMaxCopiedPixels = 512 * 512;

// Counts every picture made through the platform, so tests can check how many pages text drawing
// created.
KGraphic* MakeGraphic() {
    ++RecordingGraphic::Made;
    return new RecordingGraphic;
}
KBatch* MakeBatch() { return new RecordingBatch; }
}  // namespace

int RecordingGraphic::Made = 0;

bool RecordingGraphic::makePictureFromArray(const uint32_t* pixels, int width, int height, bool, bool, bool,
                                            const KSplice*) {
    Width = width;
    Height = height;
    this->width = static_cast<float>(width);
    this->height = static_cast<float>(height);
    // A 512x512 upload (262144 pixels) is copied; 513x512 is only sized, and Pixels keeps what it
    // held before.
    if (width * height <= kMaxCopiedPixels) Pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    return true;
}

void RecordingGraphic::setBlendMode(int mode) { calls.push_back("setBlendMode " + std::to_string(mode)); }

void RecordingGraphic::setModulateColor(float r, float g, float b, float a) {
    char text[96];
    std::snprintf(text, sizeof text, "setModulateColor %g %g %g %g", r, g, b, a);
    calls.push_back(text);
}

void RecordingBatch::beginBatch(KGraphic* graphic) {
    Current = graphic;
    Events.push_back("begin");
}

void RecordingBatch::addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                     float opacity, float centreX, float centreY) {
    // Current is the picture from the latest beginBatch, nullptr if none came yet.
    Quads.push_back({Current, sx1, sy1, sx2, sy2, dx, dy, zoom, opacity, centreX, centreY});
    Events.push_back("quad");
}

ScopedRecordingRenderer::ScopedRecordingRenderer() {
    delete KTextFace::sharedBatch;
    KTextFace::sharedBatch = nullptr;
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KDuvo::setMakers(K_RENDERER_OPENGL, MakeGraphic, MakeBatch);
    RecordingGraphic::Made = 0;
}

ScopedRecordingRenderer::~ScopedRecordingRenderer() {
    delete KTextFace::sharedBatch;
    KTextFace::sharedBatch = nullptr;
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
}

// The cast holds only while the shared batch comes from MakeBatch.
RecordingBatch* ScopedRecordingRenderer::Batch() {
    return static_cast<RecordingBatch*>(KTextFace::createSharedBatch());
}

}  // namespace texttest
