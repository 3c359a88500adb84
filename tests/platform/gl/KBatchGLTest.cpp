// OpenGL batches on the virtual display, checked by reading pixels back.
#include "platform/gl/KBatchGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/text/KTextFace.h"
#include "tests/platform/gl/DrawFixture.h"

namespace {

constexpr uint32_t kBlack = Rgba(0, 0, 0), kRed = Rgba(255, 0, 0), kGreen = Rgba(0, 255, 0),
                   kWhite = Rgba(255, 255, 255);

class KBatchGLTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        White = Picture(16, 16, [](int, int) { return kWhite; });
    }
    void TearDown() override {
        Batch.reset();
        White.reset();
        DrawFixture::TearDown();
    }
    std::unique_ptr<KGraphicGL> White;
    std::unique_ptr<KBatchGL> Batch = std::make_unique<KBatchGL>();
};

TEST_F(KBatchGLTest, FactoryMakesBatchesThatJoinTheList) {
    const int32_t before = KBatchGL::list().count;
    KBatch* made = KDuvo::createKBatch();
    ASSERT_NE(dynamic_cast<KBatchGL*>(made), nullptr);
    EXPECT_EQ(KBatchGL::list().count, before + 1);
    EXPECT_EQ(KBatchGL::list().last, made);
    delete made;
    EXPECT_EQ(KBatchGL::list().count, before);
}

TEST_F(KBatchGLTest, AllocationSizesAndKinds) {
    Batch->allocateQuads(6000);
    EXPECT_EQ(Batch->capacity(), 36000);  // 9000 quads of four vertices
    EXPECT_FALSE(Batch->allocateVertices(10, 3));
    EXPECT_TRUE(Batch->allocateVertices(10, STAT3D));
    Batch->beginBatch(White.get());  // no dynamic arrays: nothing to collect into
    EXPECT_FALSE(Batch->isCollecting());
    Batch->addRegion(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(Batch->pendingQuadVertices(), 0);
}

TEST_F(KBatchGLTest, TriangleAfterTwoRegionsDrawsTheQuadsFirst) {
    Batch->allocateQuads(100);
    Batch->beginBatch(White.get());
    Batch->addRegion(0, 0, 16, 16, 10, 10, false, false);
    Batch->addRegion(0, 0, 16, 16, 40, 10, false, false);
    EXPECT_EQ(Batch->pendingQuadVertices(), 8);
    EXPECT_EQ(Read().at(12, 12), kBlack);  // nothing drawn while collecting

    Batch->addColoredTriangle(100, 100, 140, 100, 100, 140, 1, 0, 0, 1);
    EXPECT_EQ(Batch->pendingQuadVertices(), 0);
    EXPECT_EQ(Batch->pendingTriangleVertices(), 3);
    EXPECT_TRUE(Batch->isCollecting());
    Frame f = Read();
    EXPECT_EQ(f.at(12, 12), kWhite);
    EXPECT_EQ(f.at(50, 20), kWhite);
    EXPECT_EQ(f.at(105, 105), kBlack);

    Batch->endBatch();
    EXPECT_FALSE(Batch->isCollecting());
    EXPECT_EQ(Read().at(105, 105), kRed);  // texture white at (0, 0) times red
}

TEST_F(KBatchGLTest, EndRightAfterBeginKeepsCollecting) {
    Batch->allocateQuads(10);
    Batch->beginBatch(White.get());
    Batch->endBatch();
    EXPECT_TRUE(Batch->isCollecting());
    EXPECT_EQ(Batch->boundPicture(), White.get());
    Batch->addColoredRect(20, 20, 30, 30, 0, 1, 0, 1);
    Batch->endBatch();
    EXPECT_EQ(Read().at(25, 25), kGreen);
}

// A batch left waiting draws before the next draw, is joined by adds of its
// picture until then, and draws before its picture goes or its batch is
// freed (then it is dropped).
TEST_F(KBatchGLTest, AWaitingBatchDrawsBeforeAnythingElseOrItsPictureGoes) {
    Batch->allocateQuads(10);
    Batch->beginBatch(White.get());
    Batch->addColoredRect(0, 0, 10, 10, 1, 0, 0, 1);
    Batch->endBatchLater();
    EXPECT_TRUE(Batch->isCollectingFor(White.get()));
    Batch->addColoredRect(20, 0, 30, 10, 0, 1, 0, 1);
    Batch->endBatchLater();
    // Drawn before the blit of another picture over its first quad.
    auto blue = Picture(4, 4, [](int, int) { return Rgba(0, 0, 255); });
    blue->blitRegion(0, 0, 4, 4, 2, 2, false, false);
    EXPECT_FALSE(Batch->isCollectingFor(White.get()));
    Frame f = Read();
    EXPECT_EQ(f.at(3, 3), Rgba(0, 0, 255));
    EXPECT_EQ(f.at(8, 8), kRed);
    EXPECT_EQ(f.at(25, 5), kGreen);

    // Deleting the picture (here one without a texture, as an image made
    // for drawing rectangles) draws what waits for it.
    auto picture = std::make_unique<KGraphicGL>();
    Batch->beginBatch(picture.get());
    Batch->addColoredRect(40, 0, 50, 10, 0, 1, 0, 1);
    Batch->endBatchLater();
    picture.reset();
    EXPECT_EQ(Read().at(45, 5), kGreen);

    // Freed while waiting: nothing is drawn from the freed arrays.
    Batch->beginBatch(White.get());
    Batch->addColoredRect(60, 0, 70, 10, 1, 0, 0, 1);
    Batch->endBatchLater();
    Batch.reset();
    EXPECT_EQ(Read().at(65, 5), kBlack);
}

TEST_F(KBatchGLTest, OneQuadBatchFlushesOnTheSecondQuad) {
    Batch->allocateQuads(1);
    EXPECT_EQ(Batch->capacity(), 6);
    Batch->beginBatch(White.get());
    Batch->addColoredRect(0, 0, 10, 10, 1, 0, 0, 1);
    EXPECT_EQ(Read().at(5, 5), kBlack);
    Batch->addColoredRect(20, 0, 30, 10, 0, 1, 0, 1);
    EXPECT_EQ(Batch->pendingQuadVertices(), 4);
    Frame f = Read();
    EXPECT_EQ(f.at(5, 5), kRed);
    EXPECT_EQ(f.at(25, 5), kBlack);
    Batch->endBatch();
    EXPECT_EQ(Read().at(25, 5), kGreen);
}

TEST_F(KBatchGLTest, PrimitiveLargerThanTheWholeBatchIsDropped) {
    struct Case {
        int capacity;
        int quadVertices, triangleVertices;  // pending after one of each
    };
    for (const Case c : {Case{2, 0, 0}, Case{3, 0, 3}, Case{4, 4, 3}}) {
        Batch->allocateVertices(c.capacity, DYNL);
        Batch->beginBatch(White.get());
        Batch->addRegion(0, 0, 16, 16, 0, 0, false, false);
        EXPECT_EQ(Batch->pendingQuadVertices(), c.quadVertices) << c.capacity;
        Batch->endBatch();
        Batch->beginBatch(White.get());
        Batch->addColoredTriangle(0, 0, 10, 0, 0, 10, 1, 1, 1, 1);
        EXPECT_EQ(Batch->pendingTriangleVertices(), c.triangleVertices) << c.capacity;
        Batch->endBatch();
    }
}

TEST_F(KBatchGLTest, ZoomKeepsTheOffsetCentreFixed) {
    Batch->allocateQuads(10);
    Batch->beginBatch(White.get());
    Batch->addRegionTransformed(0, 0, 10, 10, 100, 100, 0, 2, 1, false, false, 0, 0);
    Batch->endBatch();
    Frame f = Read();
    for (int v : {95, 114}) {
        EXPECT_EQ(f.at(v, 100), kWhite) << v;
        EXPECT_EQ(f.at(100, v), kWhite) << v;
    }
    for (int v : {94, 115}) {
        EXPECT_EQ(f.at(v, 100), kBlack) << v;
        EXPECT_EQ(f.at(100, v), kBlack) << v;
    }
}

TEST_F(KBatchGLTest, RegionsTakeTheSourcePixelsFlipsOpacityAndModulateColour) {
    // Left half red, right half green; a picture that is not square, so a
    // driver with rectangle textures addresses it in pixels.
    auto halves = Picture(40, 10, [](int x, int) { return x < 20 ? kRed : kGreen; });
    Batch->allocateQuads(10);
    Batch->beginBatch(halves.get());
    Batch->addRegion(0, 0, 40, 10, 0, 0, false, false);
    Batch->addRegion(0, 0, 40, 10, 0, 20, true, false);
    Batch->addRegionScaled(0, 0, 40, 10, 0, 40, 1, 0.5f, 0, 0);
    Batch->endBatch();
    halves->setModulateColor(0, 0, 1, 1);
    Batch->beginBatch(halves.get());
    Batch->addRegion(0, 0, 40, 10, 0, 60, false, false);
    Batch->endBatch();
    Frame f = Read();
    EXPECT_EQ(f.at(5, 5), kRed);
    EXPECT_EQ(f.at(35, 5), kGreen);
    EXPECT_EQ(f.at(5, 25), kGreen);  // mirrored
    EXPECT_EQ(f.at(35, 25), kRed);
    EXPECT_NEAR(f.at(5, 45) & 0xFF, 128, 2);  // half opacity over black
    EXPECT_EQ(f.at(5, 65), kBlack);  // red times blue
}

TEST_F(KBatchGLTest, HomogeneousTrianglesDivideByW) {
    Batch->allocateQuads(10);
    Batch->beginBatch(White.get());
    // The same triangle with w 1 and w 3, then shaded and tinted copies.
    Batch->addTriangleUVW(0, 0, 16, 0, 0, 16, 10, 10, 0, 1, 50, 10, 0, 1, 10, 50, 0, 1);
    Batch->addTriangleUVW(0, 0, 16, 0, 0, 16, 110, 10, 0, 3, 150, 10, 0, 3, 110, 50, 0, 3);
    Batch->addShadedTriangle(0, 0, 16, 0, 0, 16, 210, 10, 0, 1, 0.5f, 250, 10, 0, 1, 0.5f, 210, 50, 0, 1, 0.5f);
    Batch->addTintedTriangle(0, 0, 16, 0, 0, 16, 310, 10, 0, 1, 0, 1, 0, 350, 10, 0, 1, 0, 1, 0, 310, 50, 0, 1, 0, 1,
                             0);
    Batch->endBatch();
    Frame f = Read();
    for (int x : {0, 100}) {
        EXPECT_EQ(f.at(x + 15, 15), kWhite) << x;
        EXPECT_EQ(f.at(x + 45, 45), kBlack) << x;
    }
    EXPECT_NEAR(f.at(215, 15) & 0xFF, 128, 2);
    EXPECT_EQ(f.at(315, 15), kGreen);
}

TEST_F(KBatchGLTest, ImmediateDrawingAfterABatchUsesItsOwnColour) {
    Batch->allocateQuads(10);
    Batch->beginBatch(White.get());
    Batch->addColoredRect(0, 0, 10, 10, 0, 1, 0, 1);
    Batch->endBatch();
    EXPECT_EQ(KGLState::currentBatch, Batch.get());
    White->fillRectangle(20, 0, 30, 10, 1, 0, 0, 1);
    EXPECT_EQ(KGLState::currentBatch, nullptr);
    EXPECT_EQ(Read().at(25, 5), kRed);

    // A freed batch leaves no array pointing into its memory.
    Batch->beginBatch(White.get());
    Batch->addColoredRect(0, 20, 10, 30, 0, 1, 0, 1);
    Batch->endBatch();
    Batch->freeVertices();
    EXPECT_EQ(KGLState::currentBatch, nullptr);
    White->blitRegionBlended(0, 0, 16, 16, 40, 0, false, false);
    EXPECT_EQ(Read().at(45, 5), kWhite);
}

// A flush of one colour draws without the colour array; the next flush,
// of one colour or of several, and immediate drawing must not inherit it.
TEST_F(KBatchGLTest, FlushesOfOneColourAndOfSeveralKeepEveryVertexColour) {
    Batch->allocateQuads(10);
    auto flush = [&](std::initializer_list<uint32_t> colours, float x) {
        Batch->beginBatch(White.get());
        for (uint32_t c : colours) {
            Batch->addColoredRect(x, 0, x + 10, 10, (c & 0xFF) / 255.f, (c >> 8 & 0xFF) / 255.f,
                                  (c >> 16 & 0xFF) / 255.f, 1);
            x += 20;
        }
        Batch->endBatch();
    };
    flush({kRed, kRed}, 0);
    flush({kGreen}, 40);
    flush({kRed, kGreen}, 60);
    flush({kGreen}, 100);
    White->blitRegionBlended(0, 0, 16, 16, 120, 0, false, false);
    const Frame f = Read();
    const uint32_t expected[] = {kRed, kRed, kGreen, kRed, kGreen, kGreen, kWhite};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f.at(i * 20 + 5, 5), expected[i]) << i;
}

// Long runs of one colour draw apart, each in its colour and in the order
// added: every quad keeps its colour, a later run covers an earlier one, and
// the flush and the blit after them get their own colours again.
TEST_F(KBatchGLTest, LongRunsOfOneColourDrawInOrderWithTheirColours) {
    Batch->allocateQuads(40);
    auto add = [&](uint32_t c, float x, float y) {
        Batch->addColoredRect(x, y, x + 10, y + 10, (c & 0xFF) / 255.f, (c >> 8 & 0xFF) / 255.f,
                              (c >> 16 & 0xFF) / 255.f, 1);
    };
    constexpr int kRun = 8;
    Batch->beginBatch(White.get());
    for (int i = 0; i < kRun; ++i) add(kRed, i * 12.f, 0);
    for (int i = 0; i < kRun; ++i) add(kGreen, i * 12.f, 20);
    for (int i = 0; i < kRun; ++i) add(kRed, i * 12.f, i == 0 ? 20.f : 40.f);
    Batch->endBatch();
    Batch->beginBatch(White.get());
    for (int i = 0; i < kRun; ++i) add(i % 2 ? kRed : kGreen, i * 12.f, 60);
    Batch->endBatch();
    White->blitRegionBlended(0, 0, 16, 16, 120, 0, false, false);
    const Frame f = Read();
    for (int i = 0; i < kRun; ++i) {
        const int x = i * 12 + 5;
        EXPECT_EQ(f.at(x, 5), kRed) << i;
        EXPECT_EQ(f.at(x, 25), i == 0 ? kRed : kGreen) << i;
        EXPECT_EQ(f.at(x, 45), i == 0 ? kBlack : kRed) << i;
        EXPECT_EQ(f.at(x, 65), i % 2 ? kRed : kGreen) << i;
    }
    EXPECT_EQ(f.at(125, 5), kWhite);
}

// Quads and blits are drawn flat-shaded (each has one colour); triangles
// whose corners differ, and lit static vertices, must still blend across.
TEST_F(KBatchGLTest, CornersOfSeveralColoursBlendAcrossAfterFlatQuads) {
    Batch->allocateQuads(10);
    White->blitRegionBlended(0, 0, 16, 16, 200, 0, false, false);
    Batch->beginBatch(White.get());
    Batch->addColoredRect(100, 0, 110, 10, 0, 1, 0, 1);
    Batch->addTintedTriangle(0, 0, 0, 0, 0, 0, 10, 10, 0, 1, 1, 0, 0, 90, 10, 0, 1, 0, 1, 0, 10, 90, 0, 1, 0, 0, 1);
    Batch->endBatch();
    const uint32_t middle = Read().at(37, 37);
    for (int shift : {0, 8, 16}) {
        EXPECT_GT(middle >> shift & 0xFF, 40u) << shift;
        EXPECT_LT(middle >> shift & 0xFF, 130u) << shift;
    }

    Batch->beginBatch(White.get());
    Batch->addColoredRect(100, 20, 110, 30, 0, 1, 0, 1);
    Batch->endBatch();
    KBatchGL lit;
    ASSERT_TRUE(lit.allocateVertices(3, STAT3D));
    lit.drawStaticVertices(0, 3, White.get());
    GLint model = 0;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_SMOOTH);
}

TEST_F(KBatchGLTest, StaticVerticesDrawUnderTheCurrentMatrices) {
    ASSERT_TRUE(Batch->allocateVertices(6, STAT3D));
    Batch->setStaticVertex(0, 10, 10, 0, 0, 0, 1, 0, 0);  // ignored: not locked
    Batch->lockStaticVertices();
    // Positions are used as they are: y counts up from the bottom edge.
    const float corners[3][2] = {{10, 10}, {60, 10}, {10, 60}};
    for (int i = 0; i < 3; ++i) Batch->setStaticVertex(i, corners[i][0], corners[i][1], 0, 0, 0, 1, 0.5f, 0.5f);
    Batch->setStaticVertex(6, 0, 0, 0, 0, 0, 0, 0, 0);  // past the end: ignored
    Batch->unlockStaticVertices();
    Batch->drawStaticVertices(0, 3, White.get());
    Batch->drawStaticVertices(3, 6, White.get());  // past the end: nothing
    Frame f = Read();
    EXPECT_EQ(f.at(15, kHeight - 15), kWhite);
    EXPECT_EQ(f.at(55, kHeight - 55), kBlack);
    White->fillRectangle(100, 0, 110, 10, 1, 0, 0, 1);
    EXPECT_EQ(Read().at(105, 5), kRed);
}

TEST_F(KBatchGLTest, DeletingTheWindowFreesEveryBatch) {
    Batch->allocateQuads(10);
    ASSERT_NE(KTextFace::createSharedBatch(), nullptr);
    Window.reset();
    EXPECT_EQ(Batch->capacity(), 0);
    EXPECT_FALSE(Batch->isCollecting());
    // The text faces' batch goes with the window and is made anew on next use.
    EXPECT_EQ(KTextFace::sharedBatch, nullptr);
}

}  // namespace
