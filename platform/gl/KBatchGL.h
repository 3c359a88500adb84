#pragma once

#include <cstdint>
#include <memory>

#include "platform/KBatch.h"
#include "platform/KSpriteGeometry.h"
#include "platform/resource/KList.h"

class KGraphicGL;

// The batch of renderer kind 1: client-side vertex arrays that collect many
// quads or triangles drawn with one picture and hand them to OpenGL in one
// call, or a static buffer of 3-D vertices (in a vertex buffer object when
// the driver has them) that is filled once and drawn many times.
//
// Quads and triangles share the position array: quad vertices are packed as
// (x, y) pairs, triangle vertices as (x, y, z, w), so a batch collects one
// kind at a time and flushes when the kind changes or the arrays are full.
class KBatchGL : public KBatch {
public:
    KBatchGL();
    ~KBatchGL() override;

    // Every batch alive, in creation order; the window frees them all.
    static KList<KBatchGL>& list();

    void allocateQuads(int quads) override;
    bool allocateVertices(int count, int kind) override;
    void freeVertices() override;
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override;
    void endBatchLater() override;
    bool isCollectingFor(const KGraphic* graphic) const override;
    void addColoredTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                            float a) override;
    void addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                              float opacity, bool flipX, bool flipY, float centreX, float centreY) override;
    void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float opacity,
                         float centreX, float centreY) override;
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                 float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void addTriangleUVW(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1, float y1, float z1,
                        float w1, float x2, float y2, float z2, float w2, float x3, float y3, float z3,
                        float w3) override;
    void addShadedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1, float y1,
                           float z1, float w1, float brightness1, float x2, float y2, float z2, float w2,
                           float brightness2, float x3, float y3, float z3, float w3, float brightness3) override;
    void addTintedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1, float y1,
                           float z1, float w1, float r1, float g1, float b1, float x2, float y2, float z2, float w2,
                           float r2, float g2, float b2, float x3, float y3, float z3, float w3, float r3, float g3,
                           float b3) override;
    void lockStaticVertices() override;
    void setStaticVertex(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                         float v) override;
    void unlockStaticVertices() override;
    void drawStaticVertices(int first, int count, KGraphic* graphic) override;
    bool wasBufferLost() override { return false; }

    // State that tests look at.
    int32_t capacity() const { return Capacity; }
    bool isCollecting() const { return Collecting; }
    int32_t pendingQuadVertices() const { return PendingQuads; }
    int32_t pendingTriangleVertices() const { return PendingTriangles; }
    KGraphicGL* boundPicture() const { return Picture; }

private:
    enum class Kind { Quads, Triangles };
    // Makes room for `vertices` more of the kind, flushing when the other
    // kind is pending or the arrays are full; false when the add is dropped.
    bool reserve(Kind kind, int32_t vertices);
    void flush();
    // Points the vertex array at the positions as pairs or quadruples.
    void pointPositions(int32_t size);
    // The pending quads' colours (one per quad), whether their runs of one
    // colour are long enough to draw apart, and their draw: without the
    // colour array where the runs allow.
    const float* quadColor(int32_t quad) const;
    bool sameQuadColor(int32_t quad, const float* rgba) const;
    bool longColorRuns(int32_t quads) const;
    void drawPendingQuads();
    void pictureColor(float opacity, float rgba[4]) const;
    // Follows whether every vertex of the flush has the same colour.
    void noteColor(int32_t vertex, const float rgba[4]);
    // One quad's corners in drawing order, all in one colour.
    void putQuad(const float x[4], const float y[4], const float u[4], const float v[4], const float rgba[4]);
    void putTriangleVertex(float su, float sv, float x, float y, float z, float w, float r, float g, float b,
                           float a);
    void addRectangle(float sx1, float sy1, float sx2, float sy2, const KSpriteGeometry::Rect& rect, float angle,
                      float opacity, bool flipX, bool flipY);

    int32_t Capacity = 0;  // vertices
    std::unique_ptr<float[]> Positions;  // 4 floats per vertex
    std::unique_ptr<float[]> TexCoords;  // 2 per vertex
    std::unique_ptr<float[]> Colors;     // 4 per vertex
    std::unique_ptr<float[]> StaticVertices;  // x, y, z, nx, ny, nz, u, v per vertex
    bool Collecting = false;
    bool StaticLocked = false;
    int32_t BufferObject = -1;
    KGraphicGL* Picture = nullptr;
    float DivisorU = 1, DivisorV = 1;
    // Texture sizes are powers of two (or 1 for rectangle textures), so the
    // per-vertex division is a multiplication; 0 where it would not be exact.
    float InverseU = 1, InverseV = 1;
    float texU(float s) const { return InverseU != 0 ? s * InverseU : s / DivisorU; }
    float texV(float s) const { return InverseV != 0 ? s * InverseV : s / DivisorV; }
    int32_t PendingQuads = 0;      // vertices
    int32_t PendingTriangles = 0;  // vertices
    float FirstColor[4] = {1, 1, 1, 1};  // of the pending vertices
    bool UniformColor = true;
    int32_t PositionSize = 0;  // of the vertex pointer while this batch is current; 0 not set
};
