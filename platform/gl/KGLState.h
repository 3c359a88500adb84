#pragma once

#include <cstdint>

class KWindowGL;
class KGraphic;
class KBatch;

// The draw-state cache shared by the OpenGL window, pictures and batches:
// one process-wide record, reset for each new context, so that redundant
// state changes are skipped. Drawing is in game coordinates with y down;
// OpenGL keeps y up, so every vertex's y is written as (flipHeight - y).
struct KGLState {
    static KWindowGL* window;

    static int32_t boundTexture;   // -1 none
    static int32_t enabledTarget;  // -1 none; GL_TEXTURE_2D or the rectangle target
    static float divisorU, divisorV;
    static int32_t blendSource, blendDestination;  // -1 not set yet
    static int8_t blendEnabled;  // -1 unknown
    // Flat shading while every triangle drawn has one colour (quads and
    // blits): the software renderer then skips setting up and interpolating
    // the colour, and the pixels are the same. Smooth for vertices of
    // different colours (tinted triangles, lit vertices).
    static bool flatShading;
    // The colour of immediate drawing. It travels per vertex in the scratch
    // colour array, never as the current colour: the software renderer takes
    // a slow path when the current colour changes between small draws.
    static float color[4];
    static bool colorSet;  // that colour may not be opaque white
    // OpenGL's current colour, used by draws without a colour array. Draws
    // with the array may leave it undefined, so it is forgotten while the
    // array is on.
    static float currentColor[4];
    static bool currentColorKnown;

    // The batch whose client arrays are bound; while null the arrays point
    // at the scratch quad that all immediate drawing uses.
    static KBatch* currentBatch;
    // A batch whose collected quads wait to be drawn (KBatch::endBatchLater),
    // and its picture. flush draws it before anything else, every binding of
    // a picture or of draw state settles it first, so draw order holds, and
    // so does a change to its picture's blend or sampling.
    static KBatch* deferredBatch;
    static const KGraphic* deferredPicture;
    static void drawDeferredBatch();
    static void settleDeferredBatch() {
        if (deferredBatch != nullptr) drawDeferredBatch();
    }
    static void settleDeferredBatchOf(const KGraphic* picture) {
        if (deferredBatch != nullptr && deferredPicture == picture) drawDeferredBatch();
    }
    // Position, texture coordinate and colour of each vertex side by side,
    // so that the driver takes one block of client memory per draw, not three.
    struct ScratchVertex {
        float x, y, u, v, r, g, b, a;
    };
    // Textured quads drawn one after another with the same state gather in
    // the scratch array as a run and reach the driver in one draw: a draw
    // call per small sprite costs the software renderer more than its pixels.
    // Immediate drawing uses the first vertices once the run is drawn.
    static constexpr int32_t kRunQuads = 1024;
    static ScratchVertex scratch[kRunQuads * 4];
    static int32_t runQuads;
    // The four vertices of the next quad of the run (after drawing a full
    // run), coloured with `color`; the caller puts positions and texture
    // coordinates in strip order: upper left, upper right, lower left, lower
    // right.
    static ScratchVertex* queueQuad();
    // Draws the run. Everything that changes draw state, reads pixels back,
    // presents or touches a texture calls it first.
    static void flush();
    // Write the first vertices for immediate drawing (drawing the run first).
    static void putPositions(const float* xy, int vertices);
    static void putTexCoords(const float* uv, int vertices);
    // Points the texture coordinates of the client unit in use at the scratch quad.
    static void pointTexCoordsAtScratch();
    static bool colorArrayOn;  // on while the scratch quad is in use

    // The game height while drawing into the window, 0 into a render target.
    static float flipHeight;

    // Open render targets, top first.
    static KGraphic* targetStack[4];
    static int32_t targetDepth();

    // Forgets any run: a new context has none of its state.
    static void reset(KWindowGL* window);
    // After the swap: closes render targets left open and puts the colour
    // back to white.
    static void endFrame();
    // An untextured rectangle in game coordinates, blended; nothing when
    // the alpha is not above 0.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    // Points the client arrays back at the scratch quad when a batch had them.
    static void useScratchQuad();
    static void unbindTexture();

    static void setBlending(bool on);
    static void setFlatShading(bool on);
    static void setColorArray(bool on);
    static void setColor(float r, float g, float b, float a);
    static void setCurrentColor(const float rgba[4]);
    // Draws the first `vertices` points of the scratch quad, each in `color`.
    static void drawScratch(unsigned mode, int vertices);
};
