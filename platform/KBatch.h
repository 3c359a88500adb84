#pragma once

#include <cstdint>

#include "platform/resource/KObjectListable.h"

class KGraphic;

// Vertex kinds of KBatch::allocateVertices.
enum KVertexKind : int32_t {
    DYNTL = 0,   // pre-transformed position with reciprocal w, colour, texture coordinates; refilled each frame
    DYNL = 1,    // position, colour, texture coordinates; refilled each frame
    STAT3D = 2,  // position, normal, texture coordinates; filled once, drawn many times
};

// A buffer of vertices drawn with one picture in few draw calls. Vertex
// colours come from the bound picture's modulate colour; texture coordinates
// are source pixels divided by the picture's divisors. Every renderer has its
// own class, kept in the class list of that renderer.
class KBatch : public KObjectListable {
public:
    ~KBatch() override = default;  // frees the buffers, leaves the list

    virtual void allocateQuads(int quads) = 0;  // allocateVertices(quads * 6, DYNL)
    virtual bool allocateVertices(int count, int kind) = 0;
    virtual void freeVertices() = 0;
    virtual void beginBatch(KGraphic* graphic) = 0;
    virtual void endBatch() = 0;
    // As endBatch, but what was collected may wait until anything else draws,
    // so that adds made before then without a new beginBatch join the same
    // draw. A renderer that cannot wait draws at once.
    virtual void endBatchLater() { endBatch(); }
    // Whether the batch still collects for `graphic`: begun with it and
    // neither ended since nor drawn because something else drew.
    virtual bool isCollectingFor(const KGraphic* graphic) const { return false; }
    virtual void addColoredTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                                    float b, float a) = 0;
    virtual void addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                           bool flipY) = 0;
    virtual void addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                      float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                      float centreY) = 0;
    virtual void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                 float opacity, float centreX, float centreY) = 0;
    virtual void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                         float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) = 0;
    // Homogeneous triangles: three source points, then x, y, z, w per vertex.
    virtual void addTriangleUVW(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1, float y1,
                                float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                                float z3, float w3) = 0;
    // As addTriangleUVW with one brightness per vertex after its w.
    virtual void addShadedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                                   float y1, float z1, float w1, float brightness1, float x2, float y2, float z2,
                                   float w2, float brightness2, float x3, float y3, float z3, float w3,
                                   float brightness3) = 0;
    // As addTriangleUVW with red, green and blue factors per vertex after its w.
    virtual void addTintedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                                   float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2,
                                   float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3,
                                   float w3, float r3, float g3, float b3) = 0;
    virtual void lockStaticVertices() = 0;
    virtual void setStaticVertex(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v) = 0;
    virtual void unlockStaticVertices() = 0;
    virtual void drawStaticVertices(int first, int count, KGraphic* graphic) = 0;
    virtual bool wasBufferLost() = 0;
};
