/*
 * Implements the process-wide draw-state cache. Each setter compares against the cached value and
 * flushes the pending quad run only when the state really changes, then makes the GL call.
 * Textured quads are queued in the scratch array by queueQuad and drawn together by flush, which
 * first draws any deferred batch so draw order holds. Immediate drawing reuses the first scratch
 * vertices through putPositions, putTexCoords and drawScratch; each of these flushes first, so a
 * queued run is never overwritten. reset must run for each new context before drawing, and
 * endFrame after each swap.
 */
#include "platform/gl/KGLState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstring>

#include "platform/gl/KGLCaps.h"
#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/gl/KWindowGL.h"
#include "platform/resource/KPlatformLog.h"

KWindowGL* KGLState::window = nullptr;
int32_t KGLState::boundTexture = -1;
int32_t KGLState::enabledTarget = -1;
float KGLState::divisorU = 1;
float KGLState::divisorV = 1;
int32_t KGLState::blendSource = -1;
int32_t KGLState::blendDestination = -1;
int8_t KGLState::blendEnabled = -1;
bool KGLState::flatShading = false;
float KGLState::color[4] = {1, 1, 1, 1};
bool KGLState::colorSet = false;
float KGLState::currentColor[4] = {1, 1, 1, 1};
bool KGLState::currentColorKnown = false;
KBatch* KGLState::currentBatch = nullptr;
KBatch* KGLState::deferredBatch = nullptr;
const KGraphic* KGLState::deferredPicture = nullptr;
KGLState::ScratchVertex KGLState::scratch[kRunQuads * 4] = {};
int32_t KGLState::runQuads = 0;
bool KGLState::colorArrayOn = false;
float KGLState::flipHeight = 0;
KGraphic* KGLState::targetStack[4] = {};

namespace {
// The size of one interleaved vertex of eight floats, shared by all three client arrays.
constexpr GLsizei kScratchStride = sizeof(KGLState::ScratchVertex);

// Each quad of a run as the two triangles its strip makes, in the vertex
// order the strip gives them, so that a run draws the same pixels as its
// quads drawn one by one.
constexpr auto kRunIndices = [] {
    std::array<uint16_t, KGLState::kRunQuads * 6> indices{};
    for (int32_t q = 0; q < KGLState::kRunQuads; ++q)
        for (int32_t k = 0; k < 6; ++k) {
            // Quad q's vertices sit at 4q to 4q+3 in strip order; triangles 0,1,2 and 2,1,3 follow
            // the strip's own, so quad 1 gives 4,5,6,6,5,7.
            constexpr uint16_t kStripTriangles[6] = {0, 1, 2, 2, 1, 3};
            indices[static_cast<size_t>(q * 6 + k)] = static_cast<uint16_t>(q * 4 + kStripTriangles[k]);
        }
    return indices;
}();
// The largest index, kRunQuads*4-1, must fit the uint16_t used with GL_UNSIGNED_SHORT.
static_assert(KGLState::kRunQuads * 4 <= 65536, "run indices are 16-bit");

void PointArraysAtScratch() {
    // All three arrays point into the one scratch block, each at its own field; a batch binding
    // its arrays replaces this until useScratchQuad or reset restores it.
    glVertexPointer(2, GL_FLOAT, kScratchStride, &KGLState::scratch[0].x);
    glTexCoordPointer(2, GL_FLOAT, kScratchStride, &KGLState::scratch[0].u);
    glColorPointer(4, GL_FLOAT, kScratchStride, &KGLState::scratch[0].r);
}
}  // namespace

void KGLState::pointTexCoordsAtScratch() { glTexCoordPointer(2, GL_FLOAT, kScratchStride, &scratch[0].u); }

KGLState::ScratchVertex* KGLState::queueQuad() {
    // A full run is drawn before its slots are reused, so the quad returned then starts a new run.
    if (runQuads == kRunQuads) flush();
    ScratchVertex* quad = &scratch[runQuads * 4];
    ++runQuads;
    // The colour is stamped now, so a later setColor leaves quads already queued unchanged.
    for (int i = 0; i < 4; ++i) quad[i].r = color[0], quad[i].g = color[1], quad[i].b = color[2], quad[i].a = color[3];
    return quad;
}

void KGLState::drawDeferredBatch() {
    // Cleared before endBatch, so a flush reached from inside endBatch does not draw the same
    // batch again.
    KBatch* batch = deferredBatch;
    deferredBatch = nullptr;
    batch->endBatch();
}

void KGLState::flush() {
    settleDeferredBatch();
    if (runQuads == 0) return;
    const int32_t quads = runQuads;
    // Zeroed before drawing, so the flush that setFlatShading may call below finds an empty run.
    runQuads = 0;
    // Every quad of a run has one colour.
    setFlatShading(true);
    // One quad is drawn as its own strip; more use the index table, 6 indices per quad.
    if (quads == 1)
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    else
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, kRunIndices.data());
}

void KGLState::putPositions(const float* xy, int vertices) {
    // Immediate vertices overwrite slots that a queued run occupies, so the run is drawn first.
    flush();
    for (int i = 0; i < vertices; ++i) scratch[i].x = xy[i * 2], scratch[i].y = xy[i * 2 + 1];
}

void KGLState::putTexCoords(const float* uv, int vertices) {
    flush();
    for (int i = 0; i < vertices; ++i) scratch[i].u = uv[i * 2], scratch[i].v = uv[i * 2 + 1];
}

int32_t KGLState::targetDepth() {
    int32_t depth = 0;
    while (depth < 4 && targetStack[depth] != nullptr) ++depth;
    return depth;
}

void KGLState::unbindTexture() {
    flush();
    glDisable(GL_TEXTURE_2D);
    // Without a window the caps cannot be read, so the rectangle target is disabled anyway.
    if (window == nullptr || window->caps().rectangleTextures) glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    boundTexture = -1;
    enabledTarget = -1;
    divisorU = divisorV = 1;
}

void KGLState::useScratchQuad() {
    if (currentBatch == nullptr) return;
    flush();
    // While a buffer object is bound, the pointers below would be read as offsets into it; binding
    // 0 makes them addresses in scratch. bindBuffer is null when the probe found no buffer
    // objects.
    if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    PointArraysAtScratch();
    setColorArray(true);
    currentBatch = nullptr;
}

void KGLState::setBlending(bool on) {
    // -1 matches neither 0 nor 1, so the first call after reset always reaches GL.
    if (blendEnabled == static_cast<int8_t>(on)) return;
    flush();
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blendEnabled = static_cast<int8_t>(on);
}

void KGLState::setFlatShading(bool on) {
    if (flatShading == on) return;
    flush();
    glShadeModel(on ? GL_FLAT : GL_SMOOTH);
    flatShading = on;
}

void KGLState::setColorArray(bool on) {
    if (colorArrayOn == on) return;
    flush();
    if (on) {
        glEnableClientState(GL_COLOR_ARRAY);
        // Drawing with the array leaves the current colour undefined, so setCurrentColor must set
        // it again.
        currentColorKnown = false;
    } else
        glDisableClientState(GL_COLOR_ARRAY);
    colorArrayOn = on;
}

void KGLState::setColor(float r, float g, float b, float a) {
    color[0] = r, color[1] = g, color[2] = b, color[3] = a;
}

void KGLState::setCurrentColor(const float rgba[4]) {
    // The GL call is skipped only when the same four floats were set last and the colour has
    // stayed known since.
    if (currentColorKnown && std::memcmp(currentColor, rgba, sizeof currentColor) == 0) return;
    std::memcpy(currentColor, rgba, sizeof currentColor);
    currentColorKnown = true;
    glColor4fv(currentColor);
}

void KGLState::drawScratch(unsigned mode, int vertices) {
    flush();
    for (int i = 0; i < vertices; ++i)
        scratch[i].r = color[0], scratch[i].g = color[1], scratch[i].b = color[2], scratch[i].a = color[3];
    glDrawArrays(mode, 0, vertices);
}

void KGLState::reset(KWindowGL* w) {
    window = w;
    runQuads = 0;
    deferredBatch = nullptr;
    // Drawing into a render target uses 0; the window uses its game height.
    flipHeight = w ? static_cast<float>(w->getGameHeight()) : 0;
    for (KGraphic*& target : targetStack) target = nullptr;
    colorSet = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    unbindTexture();
    glShadeModel(GL_SMOOTH);
    flatShading = false;
    glEnableClientState(GL_VERTEX_ARRAY);
    // Immediate drawing takes its colour from the scratch colour array.
    glEnableClientState(GL_COLOR_ARRAY);
    colorArrayOn = true;
    currentColorKnown = false;
    if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    PointArraysAtScratch();
    currentBatch = nullptr;
    blendEnabled = -1;
    // The cache keeps showing the factors as not set, so the first picture
    // drawn sets its own.
    blendSource = blendDestination = -1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColor(1, 1, 1, 1);
    glColor4f(1, 1, 1, 1);
}

void KGLState::endFrame() {
    flush();
    // The depth is read again on each pass, because endRenderToTarget may pop the top entry.
    for (int32_t depth = targetDepth(); depth > 0; depth = targetDepth()) {
        platformLog("OpenGL: missing endRenderToTarget");
        KGraphic* top = targetStack[0];
        top->endRenderToTarget();
        // A target that failed to leave the stack would hold the flip here
        // for ever; drop it.
        if (targetDepth() == depth && targetStack[0] == top) {
            // Shifts the stack up one so the loop always makes progress towards depth 0.
            for (int32_t i = 0; i < 3; ++i) targetStack[i] = targetStack[i + 1];
            targetStack[3] = nullptr;
        }
    }
    // The bound texture and the blend factors stay as the cache knows them:
    // every bind and blend change goes through it, and the swap leaves the
    // context's state alone, so the next frame need not set them again.
    colorSet = false;
    setColor(1, 1, 1, 1);
    glColor4f(1, 1, 1, 1);
    currentColorKnown = false;
}

void KGLState::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // Skipping here also avoids the texture, blend and array changes below.
    if (a <= 0) return;
    unbindTexture();
    setBlending(true);
    if (blendSource != GL_SRC_ALPHA || blendDestination != GL_ONE_MINUS_SRC_ALPHA) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        blendSource = GL_SRC_ALPHA;
        blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    }
    setColor(r, g, b, a);
    colorSet = true;
    // Restores the scratch arrays if a batch held them, before the vertices are written there.
    useScratchQuad();
    // With flipHeight 600, y1 10 and y2 50 become GL y 590 and 550.
    const float top = flipHeight - y1, bottom = flipHeight - y2;
    const float quad[8] = {x1, top, x2, top, x1, bottom, x2, bottom};
    putPositions(quad, 4);
    drawScratch(GL_TRIANGLE_STRIP, 4);
}
