// The Direct3D batches on the recording null device: the ring of the vertex
// buffer, the vertices each add writes, static vertices and the checks.
#include "platform/d3d/KBatchD3D9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/d3d/KBatchD3D.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "tests/platform/d3d/D3DPictureFixture.h"
#include "tests/support/FakePlatform.h"

namespace {

using Vertex = KBatchD3D9::GameVertex;
using ScreenVertex = KBatchD3D9::ScreenVertex;

// Each test starts with an open window and a 64 x 64 opaque white picture; the call log is emptied
// after the picture is made so its creation calls are not counted.
class KBatchD3DTest : public testsupport::D3DPictureTest {
protected:
    void SetUp() override {
        Open();
        const std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
        ASSERT_TRUE(Picture.makePictureFromArray(pixels.data(), 64, 64, true, true, false, nullptr));
        Calls.Clear();
    }
    // The vertices the CPU array holds from `first` on.
    static std::vector<Vertex> Game(const KBatchD3D9& batch, int first, int count) {
        // Copies count vertices starting at index first; a quad takes six, so quad n begins at 6
        // n.
        return std::vector<Vertex>(batch.gameVertices() + first, batch.gameVertices() + first + count);
    }

    KGraphicD3D9 Picture;
};

// w is the expected v texture coordinate; every vertex checked here lies at depth 0.
void ExpectVertex(const Vertex& v, float x, float y, float u, float w, d3d::DWORD colour) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_EQ(v.z, 0);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
    EXPECT_EQ(v.color, colour);
}

TEST_F(KBatchD3DTest, FullRingFlushesAndRestartsWithDiscardLaterFlushesAppend) {
    KBatchD3D9 batch;
    // 6000 quads of six 24-byte vertices give the 864000 bytes; usage 520 is 0x208, write-only and
    // dynamic, and format 0x142 is position, diffuse colour and one texture set.
    batch.allocateQuads(6000);
    EXPECT_EQ(Calls.Starting("CreateVertexBuffer("),
              (std::vector<std::string>{"CreateVertexBuffer(864000, 520, 0x142, 0)"}));
    batch.beginBatch(&Picture);
    // One region more than the ring holds: the first 6000 fill it and are drawn as 12000 triangles
    // of a triangle list (type 4) from vertex 0, then the last restarts at 0 and is drawn as 2
    // triangles; both locks discard (0x2000).
    for (int i = 0; i < 6001; ++i) batch.addRegion(0, 0, 8, 8, float(i % 100), 0, false, false);
    batch.endBatch();
    EXPECT_EQ(Calls.Starting("DrawPrimitive("),
              (std::vector<std::string>{"DrawPrimitive(4, 0, 12000)", "DrawPrimitive(4, 0, 2)"}));
    EXPECT_EQ(Calls.Starting("Lock("), (std::vector<std::string>{"Lock(0, 0, 0x2000)", "Lock(0, 0, 0x2000)"}));

    // A second cycle in the frame continues the ring.
    Calls.Clear();
    batch.beginBatch(&Picture);
    batch.addRegion(0, 0, 8, 8, 0, 0, false, false);
    batch.endBatch();
    // Later in the same frame the batch appends with a no-overwrite lock (0x1000) after the six
    // vertices already used, so it draws from vertex 6.
    EXPECT_EQ(Calls.Starting("Lock("), (std::vector<std::string>{"Lock(0, 0, 0x1000)"}));
    EXPECT_EQ(Calls.Starting("DrawPrimitive("), (std::vector<std::string>{"DrawPrimitive(4, 6, 2)"}));

    // The flip starts every batch at the beginning of the ring again.
    Window.flipBackBuffer(false);
    Calls.Clear();
    batch.beginBatch(&Picture);
    batch.addRegion(0, 0, 8, 8, 0, 0, false, false);
    batch.endBatch();
    EXPECT_EQ(Calls.Starting("Lock("), (std::vector<std::string>{"Lock(0, 0, 0x2000)"}));
    EXPECT_EQ(Calls.Starting("DrawPrimitive("), (std::vector<std::string>{"DrawPrimitive(4, 0, 2)"}));
}

TEST_F(KBatchD3DTest, RegionsAreWrittenAsTwoTrianglesWithFlipsTurnsAndSaturatedColours) {
    KBatchD3D9 batch;
    batch.allocateQuads(10);
    batch.beginBatch(&Picture);
    // 16 x 8 pixels of the 64 x 64 tile at (10, 20), both flips.
    batch.addRegion(0, 0, 16, 8, 10, 20, true, true);
    const std::vector<Vertex> flipped = Game(batch, 0, 6);
    // The 16 x 8 region at (10, 20) spans x 10..26 and y 20..28; each edge moves back half a pixel
    // and y is negated, so 20 becomes -19.5 and 28 becomes -27.5. Texture coordinates reach 16 /
    // 64 = 0.25 and 8 / 64 = 0.125, swapped end for end by the two flips.
    const float l = 9.5f, r = 25.5f, t = -19.5f, b = -27.5f;
    const d3d::DWORD white = 0xFFFFFFFFu;
    ExpectVertex(flipped[0], l, t, 0.25f, 0.125f, white);
    ExpectVertex(flipped[1], r, t, 0, 0.125f, white);
    ExpectVertex(flipped[2], l, b, 0.25f, 0, white);
    ExpectVertex(flipped[3], r, t, 0, 0.125f, white);
    ExpectVertex(flipped[4], r, b, 0, 0, white);
    ExpectVertex(flipped[5], l, b, 0.25f, 0, white);

    // A quarter turn about the centre (18, 24): the right edge points up.
    batch.addRegionTransformed(0, 0, 16, 8, 10, 20, 90, 1, 1, false, false, 0, 0);
    const std::vector<Vertex> turned = Game(batch, 6, 6);
    ExpectVertex(turned[0], 13.5f, -31.5f, 0, 0, white);   // top-left goes to bottom-left
    ExpectVertex(turned[1], 13.5f, -15.5f, 0.25f, 0, white);  // top-right goes to top-left

    // Colours: halves truncate, components above 1 saturate.
    Picture.setModulateColor(0.5f, 1.2f, 1, 0.5f);
    batch.addRegionScaled(0, 0, 16, 8, 0, 0, 1, 1, 0, 0);
    // Alpha and red 0.5 truncate to 0x7F, green 1.2 is held at 0xFF and blue 1 is 0xFF, packed as
    // alpha, red, green, blue.
    EXPECT_EQ(Game(batch, 12, 1)[0].color, 0x7F7FFFFFu);
    batch.addColoredRect(0, 0, 4, 4, 1, 1, 1, 0);  // invisible: nothing
    Picture.setModulateColor(1, 1, 1, 0);
    batch.addQuad(0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 8, 0, 8, 8, 0, 8);  // invisible but added
    // Four quads of six vertices: the flipped, turned and scaled regions and the quad; the rect
    // with alpha 0 added none.
    EXPECT_EQ(batch.pending(), 24);
}

TEST_F(KBatchD3DTest, ScreenVerticesLandInTheLetterbox) {
    Window.cleanup();
    KWindowD3D9 full;
    full.setAspectCorrection(true);
    ASSERT_TRUE(full.openGameWindow(1366, 854, 32, false, "letterbox", 0));
    const KGLLayout& layout = full.layout();
    ASSERT_EQ(layout.offsetX, 96);
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 16, 16, true, true, false, nullptr));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(6, DYNTL));
    batch.beginBatch(&picture);
    batch.addTriangleUVW(0, 0, 16, 0, 0, 16, 0, 0, 0.5f, 2, 10, 0, 0, -4, 0, 10, 0, 1);
    const ScreenVertex* v = batch.screenVertices();
    // x 0 lands at offsetX 96 plus the half-pixel shift scaled by layout.scaleX; y has the same
    // shift scaled by scaleY and no offset.
    EXPECT_FLOAT_EQ(v[0].x, 96 - 0.5f * layout.scaleX);
    EXPECT_FLOAT_EQ(v[0].y, -0.5f * layout.scaleY);
    EXPECT_FLOAT_EQ(v[0].z, 0.5f);
    EXPECT_FLOAT_EQ(v[0].rhw, 0.5f);
    EXPECT_FLOAT_EQ(v[1].rhw, 0.25f);
    EXPECT_FLOAT_EQ(v[1].u, 1);
    batch.endBatch();
    full.cleanup();
}

TEST_F(KBatchD3DTest, StaticVerticesAreStoredReversedPerTriangleAndDrawnClamped) {
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(6, STAT3D));
    batch.lockStaticVertices();
    for (int i = 0; i < 6; ++i) batch.setStaticVertex(i, float(i), 0, 0, 0, 0, 1, 0, 0);
    batch.setStaticVertex(6, 99, 0, 0, 0, 0, 1, 0, 0);  // outside: ignored
    batch.drawStaticVertices(0, 6, &Picture);           // locked: nothing
    batch.unlockStaticVertices();
    std::vector<float> stored;
    for (int i = 0; i < 6; ++i) {
        float x;
        std::memcpy(&x, batch.vertexBuffer()->bytes().data() + i * 32, 4);
        stored.push_back(x);
    }
    // Each triangle is stored in reverse, 0 1 2 as 2 1 0 and 3 4 5 as 5 4 3; x is read every 32
    // bytes, the size of a vertex with position, normal and one texture set (FVF 0x112).
    EXPECT_EQ(stored, (std::vector<float>{2, 1, 0, 5, 4, 3}));
    // The range -5..9 is clamped to the six stored vertices, so two triangles are drawn from
    // vertex 0.
    batch.drawStaticVertices(-5, 9, &Picture);
    EXPECT_EQ(Calls.Starting("DrawPrimitive("), (std::vector<std::string>{"DrawPrimitive(4, 0, 2)"}));
    EXPECT_EQ(Calls.Starting("SetFVF("), (std::vector<std::string>{"SetFVF(0x112)"}));
}

TEST_F(KBatchD3DTest, BatchesTooSmallOrWithoutBufferStoreNothing) {
    KBatchD3D9 tiny;
    ASSERT_TRUE(tiny.allocateVertices(2, DYNTL));
    tiny.beginBatch(&Picture);
    // Two vertices cannot hold a triangle's three or a rect's six, so neither is added.
    tiny.addColoredTriangle(0, 0, 1, 0, 0, 1, 1, 1, 1, 1);
    tiny.addColoredRect(0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(tiny.pending(), 0);
    // Kind 3 is refused; after that the batch has no buffer and beginBatch leaves it closed.
    EXPECT_FALSE(tiny.allocateVertices(6, 3));
    tiny.beginBatch(&Picture);
    EXPECT_FALSE(tiny.isOpen()) << "no buffer: never opens";
}

TEST_F(KBatchD3DTest, BatchGivenAPictureOfAnotherRendererStopsTheProgram) {
    KBatchD3D9 batch;
    batch.allocateQuads(1);
    testsupport::FakeGraphic foreign;
    // A picture that is not a Direct3D 9 one ends the process with this message; EXPECT_DEATH runs
    // the call in a child process.
    EXPECT_DEATH(batch.beginBatch(&foreign), "picture of another renderer");
}

// A device reset takes every buffer and gives a new one; the batch says so
// once.
TEST_F(KBatchD3DTest, ResetBuffersAreReportedLostOnce) {
    // createKBatch picks the batch class from KDuvo::rendererKind, so the kind is set to Direct3D
    // 9 just for the call and restored at once for the tests that follow.
    const int32_t saved = KDuvo::rendererKind;
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    std::unique_ptr<KBatch> made(KDuvo::createKBatch());
    KDuvo::rendererKind = saved;
    auto* batch = dynamic_cast<KBatchD3D9*>(made.get());
    ASSERT_NE(batch, nullptr);
    batch->allocateQuads(2);
    // After releaseAll the batch has no buffer; after recreateAll the first wasBufferLost returns
    // true and the second false.
    KBatchD3D9::releaseAll();
    EXPECT_EQ(batch->vertexBuffer(), nullptr);
    KBatchD3D9::recreateAll();
    EXPECT_NE(batch->vertexBuffer(), nullptr);
    EXPECT_TRUE(batch->wasBufferLost());
    EXPECT_FALSE(batch->wasBufferLost());
}

}  // namespace
