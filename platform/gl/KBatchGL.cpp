/*
 * Collects sprite quads and triangles for one picture into client-side float arrays and hands them
 * to OpenGL in as few draw calls as it can, and keeps a separate static buffer of 3-D vertices
 * that is filled between lock and unlock and drawn by range. allocateVertices sizes the arrays and
 * grows the shared quad index arrays. beginBatch records the picture and its texture divisors.
 * Each add goes through reserve, which may flush, and then putQuad or putTriangleVertex. endBatch
 * points the GL arrays at this batch and draws. KGLState is shared by every batch: currentBatch,
 * deferredBatch and the GL client arrays may refer to a batch's memory, so freeVertices must
 * detach them before releasing it.
 */
#include "platform/gl/KBatchGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gl/KGLCaps.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"

namespace {
constexpr int32_t kQuadVertices = 4;
constexpr int32_t kTriangleVertices = 3;
// Floats per static vertex: position, normal and texture coordinate.
constexpr int32_t kStaticFloats = 8;
constexpr int32_t kQuadIndices = 6;
// 16-bit indices reach 65535, so batches of up to 65536 vertices use the short index array.
constexpr int32_t kMaxShortIndexVertices = 65536;

// Quads are drawn as indexed triangles (0, 1, 2) and (0, 2, 3), one index
// array shared by every batch; 16-bit while the vertices fit.
std::vector<uint16_t> gShortQuadIndices;
// The same pattern in 32-bit indices, for batches too large for 16-bit ones.
std::vector<uint32_t> gQuadIndices;

template <typename Index>
void GrowQuadIndices(std::vector<Index>& indices, int32_t quads) {
    // Starts after the quads already present, so growing only appends and never shrinks. With 12
    // indices present, q starts at 2.
    for (int32_t q = static_cast<int32_t>(indices.size()) / kQuadIndices; q < quads; ++q) {
        const Index first = static_cast<Index>(q * kQuadVertices);
        // Quad 2 appends 8, 9, 10, 8, 10, 11.
        for (Index corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<Index>(first + corner));
    }
}

// Made ready when a batch is allocated, so that drawing never allocates.
void ReserveQuadIndices(int32_t vertices) {
    // The vertex count rounds down to whole quads; 10 vertices give 2 quads.
    const int32_t quads = vertices / kQuadVertices;
    // Uses the same threshold as DrawQuads, so the array drawn from is the one grown here.
    if (vertices <= kMaxShortIndexVertices)
        GrowQuadIndices(gShortQuadIndices, quads);
    else
        GrowQuadIndices(gQuadIndices, quads);
}

// 1 / divisor when multiplying by it gives exactly the quotient: for a
// power of two both are the same correctly rounded value. 0 otherwise.
float ExactInverse(float divisor) {
    int exponent = 0;
    // frexp returns a mantissa in [0.5, 1), which is exactly 0.5 only for powers of two. 256 is
    // 0.5 × 2^9, so the result is 1/256. For 640 the mantissa is 0.625, so the result is 0 and
    // texU divides instead. Zero and negative divisors also give 0.
    return divisor > 0 && std::frexp(divisor, &exponent) == 0.5f ? 1 / divisor : 0;
}

// first and quads count quads. The index offset is first × 6: first 3 with 2 quads reads 12
// indices from index 18.
void DrawQuads(int32_t first, int32_t quads, int32_t vertices) {
    const GLsizei count = static_cast<GLsizei>(quads * kQuadIndices);
    const size_t from = static_cast<size_t>(first) * kQuadIndices;
    if (vertices <= kMaxShortIndexVertices)
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, gShortQuadIndices.data() + from);
    else
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, gQuadIndices.data() + from);
}

// A colour array costs the software renderer about two fifths more per
// pixel than one current colour for the draw: where the quads come in runs
// of one colour at least this long on average (the layers of a text, say),
// each run draws apart in its colour instead.
constexpr int32_t kMinQuadsPerColorRun = 8;
}  // namespace

KList<KBatchGL>& KBatchGL::list() {
    // A function-local static, built on first use whatever the static initialisation order.
    static KList<KBatchGL> batches;
    return batches;
}

KBatchGL::KBatchGL() { list().append(this); }

KBatchGL::~KBatchGL() {
    // Freed before removal, so KGLState is never left pointing into this batch.
    freeVertices();
    list().remove(this);
}

// Requests six vertices per quad of the dynamic kind; each quad itself fills four.
void KBatchGL::allocateQuads(int quads) { allocateVertices(quads * 6, DYNL); }

bool KBatchGL::allocateVertices(int count, int kind) {
    // Unknown kinds are refused before anything is freed, so the current arrays survive.
    if (kind != DYNTL && kind != DYNL && kind != STAT3D) return false;
    freeVertices();
    // A negative count gives an empty batch, which reserve then refuses every add.
    Capacity = count > 0 ? count : 0;
    PendingQuads = PendingTriangles = 0;
    const size_t vertices = static_cast<size_t>(Capacity);
    if (kind == STAT3D) {
        // Only this array exists for STAT3D. Positions stays null, so beginBatch refuses to
        // collect. make_unique value-initialises the floats to zero.
        StaticVertices = std::make_unique<float[]>(vertices * kStaticFloats);
        KWindowGL* window = KGLState::window;
        // Without buffer objects the static vertices are drawn straight from client memory.
        if (window != nullptr && window->caps().vertexBufferObjects && gKGLProcs.genBuffers) {
            unsigned name = 0;
            gKGLProcs.genBuffers(1, &name);
            BufferObject = static_cast<int32_t>(name);
            // Sized at once, so a draw before the first upload reads zeros
            // rather than past an empty buffer.
            gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, name);
            gKGLProcs.bufferData(GL_ARRAY_BUFFER_ARB,
                                 static_cast<intptr_t>(vertices * kStaticFloats * sizeof(float)), StaticVertices.get(),
                                 GL_STATIC_DRAW_ARB);
            // Unbinding means later client array pointers are read as addresses, not buffer
            // offsets.
            gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
        }
    } else {
        // Four floats per vertex fit triangles' (x, y, z, w); quads use the same memory as (x, y)
        // pairs.
        Positions = std::make_unique<float[]>(vertices * 4);
        TexCoords = std::make_unique<float[]>(vertices * 2);
        Colors = std::make_unique<float[]>(vertices * 4);
        // Done here so that drawing never allocates.
        ReserveQuadIndices(Capacity);
    }
    return true;
}

void KBatchGL::freeVertices() {
    // What waits goes with the memory that holds it.
    if (KGLState::deferredBatch == this) KGLState::deferredBatch = nullptr;
    // The client arrays may still point into this batch: put them back on
    // the scratch quad before the memory goes.
    if (KGLState::currentBatch == this) {
        if (KGLState::window != nullptr) KGLState::useScratchQuad();
        KGLState::currentBatch = nullptr;
    }
    if (BufferObject != -1) {
        const unsigned name = static_cast<unsigned>(BufferObject);
        // BufferObject -1 means no buffer; it is reset so a second call does nothing.
        if (gKGLProcs.deleteBuffers) gKGLProcs.deleteBuffers(1, &name);
        BufferObject = -1;
    }
    Positions.reset();
    TexCoords.reset();
    Colors.reset();
    StaticVertices.reset();
    Capacity = 0;
    PendingQuads = PendingTriangles = 0;
    Collecting = false;
    StaticLocked = false;
}

void KBatchGL::beginBatch(KGraphic* graphic) {
    // A null picture, or a batch without dynamic arrays (static or freed), leaves every state
    // unchanged.
    if (graphic == nullptr || Positions == nullptr) return;
    // Blits gathered before the batch draw before it.
    KGLState::flush();
    Picture = static_cast<KGraphicGL*>(graphic);
    // Cached because every vertex's texture coordinate divides by them.
    DivisorU = Picture->getTexCoordDivisorU();
    DivisorV = Picture->getTexCoordDivisorV();
    InverseU = ExactInverse(DivisorU);
    InverseV = ExactInverse(DivisorV);
    PendingQuads = PendingTriangles = 0;
    Collecting = true;
}

void KBatchGL::endBatch() {
    // Cleared first so the global flush below does not draw this batch a second time.
    if (KGLState::deferredBatch == this) KGLState::deferredBatch = nullptr;
    // With nothing collected the batch keeps collecting for its picture.
    if (!Collecting || (PendingQuads == 0 && PendingTriangles == 0)) return;
    // Other pending draws go out first, keeping drawing order.
    KGLState::flush();
    // The pointers are re-aimed only when another batch or the scratch quad owns the client
    // arrays. PositionSize is reset because the vertex pointer no longer matches.
    if (KGLState::currentBatch != this) {
        // Any bound buffer would turn the pointers below into offsets.
        if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
        glTexCoordPointer(2, GL_FLOAT, 0, TexCoords.get());
        glColorPointer(4, GL_FLOAT, 0, Colors.get());
        KGLState::currentBatch = this;
        PositionSize = 0;
    }
    Picture->bindTileBlended(0, 1);
    KGLState::colorSet = true;
    if (PendingQuads > 0) {
        // The four corners of a quad share a colour.
        KGLState::setFlatShading(true);
        // Quad positions are packed as pairs.
        pointPositions(2);
        drawPendingQuads();
        PendingQuads = 0;
    }
    if (PendingTriangles > 0) {
        // One colour for every vertex needs no colour array.
        KGLState::setColorArray(!UniformColor);
        if (UniformColor) KGLState::setCurrentColor(FirstColor);
        KGLState::setFlatShading(false);
        pointPositions(4);
        // Triangles are not indexed: each three consecutive vertices make one.
        glDrawArrays(GL_TRIANGLES, 0, PendingTriangles);
        PendingTriangles = 0;
    }
    Collecting = false;
}

// Four floats per vertex and four vertices per quad put quad q's colour at float q × 16. putQuad
// gives all four corners the same colour, so the first corner stands for the quad.
const float* KBatchGL::quadColor(int32_t quad) const { return &Colors[size_t(quad) * kQuadVertices * 4]; }

bool KBatchGL::sameQuadColor(int32_t quad, const float* rgba) const {
    // Compares bits, so 0 and -0 count as different colours.
    return std::memcmp(quadColor(quad), rgba, 4 * sizeof(float)) == 0;
}

bool KBatchGL::longColorRuns(int32_t quads) const {
    // With 20 quads at most 2 runs are allowed. Under 8 quads maxRuns is 0, so the answer is
    // always false. Counting stops as soon as the limit is passed.
    const int32_t maxRuns = quads / kMinQuadsPerColorRun;
    int32_t runs = 1;
    for (int32_t quad = 1; quad < quads && runs <= maxRuns; ++quad)
        if (!sameQuadColor(quad, quadColor(quad - 1))) ++runs;
    return runs <= maxRuns;
}

void KBatchGL::drawPendingQuads() {
    // PendingQuads counts vertices, so 40 pending means 10 quads.
    const int32_t quads = PendingQuads / kQuadVertices;
    if (UniformColor) {
        KGLState::setColorArray(false);
        KGLState::setCurrentColor(FirstColor);
        // One colour for the whole flush: one draw with the current colour and no colour array.
        DrawQuads(0, quads, PendingQuads);
        return;
    }
    if (!longColorRuns(quads)) {
        KGLState::setColorArray(true);
        DrawQuads(0, quads, PendingQuads);
        return;
    }
    KGLState::setColorArray(false);
    // Each pass extends next to the end of first's run, then the following run starts where it
    // stopped. Colours A A B draw quads 0–1, then quad 2.
    for (int32_t first = 0, next = 1; first < quads; first = next++) {
        while (next < quads && sameQuadColor(next, quadColor(first))) ++next;
        KGLState::setCurrentColor(quadColor(first));
        DrawQuads(first, next - first, PendingQuads);
    }
}

// Leaves the pending vertices in place; the global flush draws them later with the recorded
// picture.
void KBatchGL::endBatchLater() {
    if (!Collecting || (PendingQuads == 0 && PendingTriangles == 0)) return;
    // One batch waits at a time: another one draws first.
    if (KGLState::deferredBatch != this) KGLState::flush();
    KGLState::deferredBatch = this;
    KGLState::deferredPicture = Picture;
}

bool KBatchGL::isCollectingFor(const KGraphic* graphic) const { return Collecting && Picture == graphic; }

void KBatchGL::pointPositions(int32_t size) {
    // Skips a redundant glVertexPointer. Stride 0 packs the floats as pairs for quads and
    // quadruples for triangles.
    if (PositionSize == size) return;
    glVertexPointer(size, GL_FLOAT, 0, Positions.get());
    PositionSize = size;
}

void KBatchGL::flush() {
    // Saved because the picture is needed for the restart after endBatch stops collecting.
    // beginBatch then restarts with empty counts.
    KGraphicGL* picture = Picture;
    endBatch();
    beginBatch(picture);
}

bool KBatchGL::reserve(Kind kind, int32_t vertices) {
    if (!Collecting) return false;
    // A primitive larger than the whole batch can never fit: flushing would
    // not make room, so it is dropped.
    if (vertices > Capacity) return false;
    const int32_t other = kind == Kind::Quads ? PendingTriangles : PendingQuads;
    const int32_t same = kind == Kind::Quads ? PendingQuads : PendingTriangles;
    // Quads and triangles lay out positions differently, so a change of kind flushes. With
    // Capacity 600 and 600 quad vertices pending, adding 4 flushes first.
    if (other > 0 || same + vertices > Capacity) flush();
    return true;
}

void KBatchGL::pictureColor(float opacity, float rgba[4]) const {
    Picture->modulateColor(rgba);
    // Opacity scales only the alpha.
    rgba[3] *= opacity;
}

void KBatchGL::noteColor(int32_t vertex, const float rgba[4]) {
    // Vertex 0 starts tracking again. Later vertices can only clear UniformColor, which stays
    // false until the next flush starts from vertex 0.
    if (vertex == 0) {
        std::memcpy(FirstColor, rgba, sizeof FirstColor);
        UniformColor = true;
    } else if (UniformColor && std::memcmp(FirstColor, rgba, sizeof FirstColor) != 0) {
        UniformColor = false;
    }
}

// Inline, as is addRectangle: they run once per sprite.
inline void KBatchGL::putQuad(const float x[4], const float y[4], const float u[4], const float v[4],
                              const float rgba[4]) {
    const int32_t first = PendingQuads;
    PendingQuads += kQuadVertices;
    // The four corners share the colour: one comparison for the quad.
    noteColor(first, rgba);
    // Written through locals: stores into the float arrays could otherwise
    // alias the flip height and make the compiler reload it per vertex.
    const float flip = KGLState::flipHeight;
    // first is a vertex index, and quads use two position floats per vertex.
    float* position = Positions.get() + first * 2;
    float* texCoord = TexCoords.get() + first * 2;
    float* color = Colors.get() + first * 4;
    for (int32_t k = 0; k < kQuadVertices; ++k) {
        position[k * 2] = x[k];
        // Y is flipped, so y grows downward on screen.
        position[k * 2 + 1] = flip - y[k];
        texCoord[k * 2] = u[k];
        texCoord[k * 2 + 1] = v[k];
        std::memcpy(color + k * 4, rgba, 4 * sizeof(float));
    }
}

void KBatchGL::putTriangleVertex(float su, float sv, float x, float y, float z, float w, float r, float g, float b,
                                 float a) {
    // Triangle vertices use four position floats each.
    const int32_t i = PendingTriangles++;
    float* p = Positions.get() + i * 4;
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = w;
    TexCoords[i * 2] = texU(su);
    TexCoords[i * 2 + 1] = texV(sv);
    float* c = Colors.get() + i * 4;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
    // Passes the colour just written, for the uniform-colour tracking.
    noteColor(i, c);
}

void KBatchGL::addColoredTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                                  float b, float a) {
    if (!reserve(Kind::Triangles, kTriangleVertices)) return;
    const float flip = KGLState::flipHeight;
    // Texture coordinates 0 and w 1: the triangle carries no perspective.
    putTriangleVertex(0, 0, x1, flip - y1, 0, 1, r, g, b, a);
    putTriangleVertex(0, 0, x2, flip - y2, 0, 1, r, g, b, a);
    putTriangleVertex(0, 0, x3, flip - y3, 0, 1, r, g, b, a);
}

void KBatchGL::addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!reserve(Kind::Quads, kQuadVertices)) return;
    // u and v are all zero for this rectangle.
    const float rgba[4] = {r, g, b, a};
    // Corners run (x1, y1), (x2, y1), (x2, y2), (x1, y2), which the quad indices split into (0, 1,
    // 2) and (0, 2, 3).
    const float x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2}, none[4] = {};
    putQuad(x, y, none, none, rgba);
}

// One textured rectangle, turned counter-clockwise on screen by the angle
// about its own centre.
inline void KBatchGL::addRectangle(float sx1, float sy1, float sx2, float sy2,
                                   const KSpriteGeometry::Rect& rect, float angle, float opacity, bool flipX,
                                   bool flipY) {
    // Does not reserve room itself; each caller reserves first.
    float rgba[4];
    pictureColor(opacity, rgba);
    float u1 = texU(sx1), u2 = texU(sx2), v1 = texV(sy1), v2 = texV(sy2);
    // Swapping the texture edges mirrors the picture without moving the rectangle.
    if (flipX) std::swap(u1, u2);
    if (flipY) std::swap(v1, v2);
    float x[4], y[4];
    KSpriteGeometry::turnAboutCentre(rect, angle, x, y);
    // Texture corners follow the same order as the screen corners.
    const float u[4] = {u1, u2, u2, u1}, v[4] = {v1, v1, v2, v2};
    putQuad(x, y, u, v, rgba);
}

void KBatchGL::addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    if (!reserve(Kind::Quads, kQuadVertices)) return;
    // The destination keeps the source size: source x 10 to 42 at dx 100 fills x 100 to 132,
    // unturned and fully opaque.
    addRectangle(sx1, sy1, sx2, sy2, {dx, dy, dx + (sx2 - sx1), dy + (sy2 - sy1)}, 0, 1, flipX, flipY);
}

void KBatchGL::addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                    float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                    float centreY) {
    // Invisible or zero-zoom sprites return before reserve, so they never force a flush.
    if (opacity <= 0 || zoom <= 0) return;
    if (!reserve(Kind::Quads, kQuadVertices)) return;
    addRectangle(sx1, sy1, sx2, sy2,
                 KSpriteGeometry::zoomAboutPivot(dx, dy, sx2 - sx1, sy2 - sy1, zoom, centreX, centreY), angle,
                 opacity, flipX, flipY);
}

void KBatchGL::addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                               float opacity, float centreX, float centreY) {
    if (opacity <= 0 || zoom <= 0) return;
    if (!reserve(Kind::Quads, kQuadVertices)) return;
    addRectangle(sx1, sy1, sx2, sy2,
                 KSpriteGeometry::zoomAboutPivot(dx, dy, sx2 - sx1, sy2 - sy1, zoom, centreX, centreY), 0, opacity,
                 false, false);
}

void KBatchGL::addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                       float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    // Corners are used as given; they are split into triangles (1, 2, 3) and (1, 3, 4).
    if (!reserve(Kind::Quads, kQuadVertices)) return;
    float rgba[4];
    pictureColor(1, rgba);
    const float x[4] = {dx1, dx2, dx3, dx4}, y[4] = {dy1, dy2, dy3, dy4};
    const float u[4] = {texU(sx1), texU(sx2), texU(sx3), texU(sx4)};
    const float v[4] = {texV(sy1), texV(sy2), texV(sy3), texV(sy4)};
    putQuad(x, y, u, v, rgba);
}

namespace {
// A homogeneous vertex: scaled by |w| so that OpenGL divides it back and
// interpolates the texture with perspective.
struct Homogeneous {
    float x, y, z, w;
};
Homogeneous MakeHomogeneous(float x, float y, float z, float w) {
    const float m = std::fabs(w);
    // Example: x 10, y 20, z 0.25, w 2, flip height 600 gives (20, 1160, 1.5, 2), which OpenGL
    // divides back to (10, 580, 0.75). fabs keeps w positive, so the division never flips signs.
    // Depth is stored as 1 − z.
    return {m * x, m * (KGLState::flipHeight - y), m * (1 - z), m};
}
}  // namespace

void KBatchGL::addTriangleUVW(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1, float y1,
                              float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                              float z3, float w3) {
    // A white tint leaves the picture's colour unchanged.
    addTintedTriangle(su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, 1, 1, 1, x2, y2, z2, w2, 1, 1, 1, x3, y3, z3, w3,
                      1, 1, 1);
}

void KBatchGL::addShadedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                                 float y1, float z1, float w1, float brightness1, float x2, float y2, float z2,
                                 float w2, float brightness2, float x3, float y3, float z3, float w3,
                                 float brightness3) {
    addTintedTriangle(su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, brightness1, brightness1, brightness1, x2, y2,
                      z2, w2, brightness2, brightness2, brightness2, x3, y3, z3, w3, brightness3, brightness3,
                      brightness3);
}

void KBatchGL::addTintedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                                 float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2,
                                 float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3,
                                 float w3, float r3, float g3, float b3) {
    if (!reserve(Kind::Triangles, kTriangleVertices)) return;
    float rgba[4];
    pictureColor(1, rgba);
    const float su[3] = {su1, su2, su3}, sv[3] = {sv1, sv2, sv3};
    const Homogeneous v[3] = {MakeHomogeneous(x1, y1, z1, w1), MakeHomogeneous(x2, y2, z2, w2),
                              MakeHomogeneous(x3, y3, z3, w3)};
    const float tint[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    for (int i = 0; i < 3; ++i) {
        // The tint scales red, green and blue; alpha stays the picture's.
        putTriangleVertex(su[i], sv[i], v[i].x, v[i].y, v[i].z, v[i].w, rgba[0] * tint[i][0], rgba[1] * tint[i][1],
                          rgba[2] * tint[i][2], rgba[3]);
    }
}

void KBatchGL::lockStaticVertices() {
    // Locking needs static storage; dynamic batches ignore it.
    if (StaticVertices != nullptr) StaticLocked = true;
}

void KBatchGL::setStaticVertex(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                               float v) {
    // Writes outside a lock or outside the buffer are ignored.
    if (!StaticLocked || index < 0 || index >= Capacity) return;
    float* p = StaticVertices.get() + static_cast<size_t>(index) * kStaticFloats;
    const float values[kStaticFloats] = {x, y, z, nx, ny, nz, u, v};
    std::memcpy(p, values, sizeof values);
}

void KBatchGL::unlockStaticVertices() {
    if (!StaticLocked) return;
    if (BufferObject != -1) {
        gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, static_cast<unsigned>(BufferObject));
        // Uploads the whole buffer, not just the vertices that changed.
        gKGLProcs.bufferData(GL_ARRAY_BUFFER_ARB,
                             static_cast<intptr_t>(static_cast<size_t>(Capacity) * kStaticFloats * sizeof(float)),
                             StaticVertices.get(), GL_STATIC_DRAW_ARB);
        gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    StaticLocked = false;
}

void KBatchGL::drawStaticVertices(int first, int count, KGraphic* graphic) {
    if (StaticVertices == nullptr || graphic == nullptr) return;
    // Only vertices inside the buffer are drawn.
    if (first < 0 || count <= 0 || first > Capacity || count > Capacity - first) return;
    KGLState::flush();
    // Marks the client arrays as this batch's, so the next dynamic endBatch re-points them.
    KGLState::currentBatch = this;
    const GLsizei stride = kStaticFloats * sizeof(float);
    // From the buffer object the pointers are offsets into it.
    uintptr_t base = reinterpret_cast<uintptr_t>(StaticVertices.get());
    if (BufferObject != -1) {
        gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, static_cast<unsigned>(BufferObject));
        // With the buffer bound, pointers are byte offsets from its start.
        base = 0;
    }
    auto at = [base](int floats) { return reinterpret_cast<const void*>(base + floats * sizeof(float)); };
    glVertexPointer(3, GL_FLOAT, stride, at(0));
    glNormalPointer(GL_FLOAT, stride, at(3));
    glTexCoordPointer(2, GL_FLOAT, stride, at(6));
    // Normals are enabled only for this draw and disabled right after it.
    glEnableClientState(GL_NORMAL_ARRAY);
    KGLState::setColorArray(false);
    // Lighting gives each vertex its own colour.
    KGLState::setFlatShading(false);
    static_cast<KGraphicGL*>(graphic)->bindTileBlended(0, 1);
    KGLState::colorSet = true;
    // Without a colour array the picture's colour is the current colour.
    KGLState::setCurrentColor(KGLState::color);
    glDrawArrays(GL_TRIANGLES, first, count);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Restores the colour array and the unbound buffer for later draws.
    KGLState::setColorArray(true);
    if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}
