/*
 * Implements the recording fakes used by text tests. RecordingGraphic keeps a registry of live
 * instances, logs blend, colour and filtering calls as text and copies small uploads.
 * RecordingBatch tags each quad with the picture given to the latest beginBatch.
 * ScopedRecordingRenderer installs both as the OpenGL kind's makers and resets the shared text
 * batch so it is rebuilt through them.
 */
#include "tests/platform/RecordingGraphics.h"

#include <algorithm>
#include <cstdio>

#include "platform/KDuvo.h"
#include "platform/KTextFace.h"

namespace texttest {

namespace {
// Larger uploads are only measured, not copied.
constexpr int kMaxCopiedPixels = 512 * 512;

// With values 1 only a is printed; otherwise four numbers follow, so Format("color", 1, 0.5f, 0,
// 1, 4) gives "color 1 0.5 0 1".
std::string Format(const char* name, float a, float b = 0, float c = 0, float d = 0, int values = 1) {
    char text[128];
    if (values == 1)
        std::snprintf(text, sizeof text, "%s %g", name, a);
    else
        std::snprintf(text, sizeof text, "%s %g %g %g %g", name, a, b, c, d);
    return text;
}

KGraphic* MakeGraphic() { return new RecordingGraphic; }
KBatch* MakeBatch() { return new RecordingBatch; }
}  // namespace

// Counts constructions; ScopedRecordingRenderer sets it back to 0.
int RecordingGraphic::Made = 0;

std::vector<RecordingGraphic*>& RecordingGraphic::Alive() {
    static std::vector<RecordingGraphic*> alive;
    return alive;
}

RecordingGraphic::RecordingGraphic() {
    Alive().push_back(this);
    ++Made;
}

// Removing itself keeps Alive free of pointers to destroyed pictures; remove-erase drops every
// match.
RecordingGraphic::~RecordingGraphic() {
    auto& alive = Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

bool RecordingGraphic::makePictureFromArray(const uint32_t* pixels, int width, int height, bool, bool, bool,
                                            const KSplice*) {
    Width = width;
    Height = height;
    // Above the limit, Pixels keeps its earlier contents and only Width and Height change; the
    // upload still reports success.
    if (width * height <= kMaxCopiedPixels) Pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    return true;
}

void RecordingGraphic::setLinearFiltering(bool linear) { Calls.push_back(Format("linear", linear ? 1.0f : 0.0f)); }

void RecordingGraphic::setBlendMode(int mode) { Calls.push_back(Format("blend", static_cast<float>(mode))); }

void RecordingGraphic::setModulateColor(float r, float g, float b, float a) {
    Calls.push_back(Format("color", r, g, b, a, 4));
}

void RecordingBatch::beginBatch(KGraphic* graphic) {
    // Remembered so every following quad records which picture its run belongs to.
    Current = graphic;
    Events.push_back("begin");
}

void RecordingBatch::addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                     float opacity, float centreX, float centreY) {
    Quads.push_back({Current, sx1, sy1, sx2, sy2, dx, dy, zoom, opacity, centreX, centreY});
    Events.push_back("quad");
}

ScopedRecordingRenderer::ScopedRecordingRenderer() {
    // Dropping any existing shared batch means the next createSharedBatch builds one through
    // MakeBatch.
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

// The cast relies on the shared batch having been made by MakeBatch, which holds because the
// constructor dropped any earlier one.
RecordingBatch* ScopedRecordingRenderer::Batch() {
    return static_cast<RecordingBatch*>(KTextFace::createSharedBatch());
}

}  // namespace texttest
