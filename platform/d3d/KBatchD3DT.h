#pragma once

#include <cstdint>
#include <vector>

#include "platform/KBatch.h"
#include "platform/d3d/KD3DTraits.h"
#include "platform/resource/KList.h"

class KWindow;
template <typename Traits>
class KGraphicD3DT;
template <typename Traits>
class KWindowD3DT;

// The batch of a Direct3D renderer: vertices gathered in a CPU array and sent
// once per flush through a default-pool vertex buffer filled like a ring
// (discarded at its start, appended to after it), or a static buffer of 3-D
// vertices filled once and drawn many times. One class per version.
template <typename Traits>
class KBatchD3DT : public KBatch {
public:
    using Device = typename Traits::Device;
    using Picture = KGraphicD3DT<Traits>;

    // The three layouts, as the device reads them.
    struct ScreenVertex {
        float x, y, z, rhw;
        d3d::DWORD color;
        float u, v;
    };
    struct GameVertex {
        float x, y, z;
        d3d::DWORD color;
        float u, v;
    };
    struct StaticVertex {
        float x, y, z, nx, ny, nz, u, v;
    };

    KBatchD3DT();
    ~KBatchD3DT() override;

    static KList<KBatchD3DT>& list();
    static bool createVertexBuffer(KBatchD3DT* batch);
    static void releaseAll();
    static void recreateAll();
    // The batches draw through this window's device from now on.
    static void bindDevice(KWindow* window);
    // The frame ended: every batch starts the next at the ring's start.
    static void endFrame();

    void allocateQuads(int quads) override { allocateVertices(quads * 6, DYNL); }
    bool allocateVertices(int count, int kind) override;
    void freeVertices() override;
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override;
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
    bool wasBufferLost() override;

    // What the tests read.
    int32_t capacity() const { return Capacity; }
    int32_t kind() const { return Kind; }
    int32_t start() const { return Start; }
    int32_t pending() const { return Pending; }
    bool isOpen() const { return Open; }
    d3d::VertexBuffer* vertexBuffer() const { return Buffer; }
    const ScreenVertex* screenVertices() const { return Screen.data(); }
    const GameVertex* gameVertices() const { return Game.data(); }

private:
    // Makes room for n more vertices, flushing and restarting the ring when
    // it is full; false when the add must store nothing.
    bool room(int n);
    // One vertex at the next free place, destination in game units.
    void put(float x, float y, float z, float w, d3d::DWORD color, float su, float sv);
    void putRect(const float x[4], const float y[4], const float u[4], const float v[4], d3d::DWORD color);
    void putRegion(float sx1, float sy1, float sx2, float sy2, const float x[4], const float y[4], bool flipX,
                   bool flipY, d3d::DWORD color);
    void putTriangle(const float s[6], const float p[12], const d3d::DWORD color[3]);
    d3d::DWORD pictureColor(float opacity) const;
    d3d::DWORD tintedColor(float r, float g, float b) const;
    bool deviceUsable() const;

    int32_t Capacity = 0;
    int32_t Kind = -1;
    d3d::VertexBuffer* Buffer = nullptr;
    std::vector<ScreenVertex> Screen;
    std::vector<GameVertex> Game;
    StaticVertex* StaticLock = nullptr;
    bool Open = false;
    Picture* Bound = nullptr;
    float TextureWidth = 0, TextureHeight = 0;
    int32_t Start = 0;
    int32_t Pending = 0;
    bool Lost = false;
};
