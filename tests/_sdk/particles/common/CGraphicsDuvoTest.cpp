/*
 * Tests the Duvo graphics device of the particle kit against fake pictures and batches that record
 * each call they get as a string. The fixture points KDuvo's makers at those fakes, so each vertex
 * buffer the device creates gets a recording batch and each texture gets a recording picture.
 * Prepare builds a buffer and a texture, makes the texture current and clears both logs, so a test
 * sees only what its own draws cause. Quads are written straight into the buffer's memory in the
 * kit's 28-byte vertex layout. DrawQuads is expected to turn them into blend, colour and addQuad
 * calls between the batch's begin and end.
 */
#include "_sdk/particles/common/CGraphics_Duvo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/particles/CVertexBuffer2Adaptor.h"
#include "_sdk/particles/common/CTexture_Duvo.h"
#include "_sdk/particles/common/CVertexBuffer_Duvo.h"
#include "platform/KDuvo.h"
#include "platform/os/MessageBox.h"
#include "tests/support/Death.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace ParticleKit;
using testsupport::FakeBatch;
using testsupport::FakeGraphic;

// Bytes per vertex: PutQuad puts x and y at 0 and 4, the colour at 16, and u and v at 20 and 24,
// and leaves bytes 8 to 15 untouched.
constexpr int32_t kStride = 28;

// Makers handed to KDuvo::setMakers, so each picture or batch the device needs is a fresh
// recording fake.
KGraphic* MakeGraphic() { return new FakeGraphic; }
KBatch* MakeBatch() { return new FakeBatch; }

// A batch that can leave its quads waiting, as the OpenGL one does: it
// collects for its picture from beginBatch until an endBatch.
class WaitingBatch : public FakeBatch {
public:
    void beginBatch(KGraphic* graphic) override {
        FakeBatch::beginBatch(graphic);
        collecting = true;
    }
    void endBatch() override {
        FakeBatch::endBatch();
        collecting = false;
    }
    void endBatchLater() override { calls.push_back("endBatchLater"); }
    // True only between beginBatch and endBatch, and only for the picture the batch was begun
    // with. endBatchLater leaves it collecting, so a later draw of the same picture can join the
    // open batch.
    bool isCollectingFor(const KGraphic* graphic) const override { return collecting && bound == graphic; }

    bool collecting = false;
};
KBatch* MakeWaitingBatch() { return new WaitingBatch; }
// A maker that yields no batch, used to check that creating a buffer treats that as fatal.
KBatch* MakeNoBatch() { return nullptr; }

struct sCorner {
    float x, y, u, v;
};

// Writes one quad of the kit's vertex layout: only the first vertex carries
// the colour, so a device that read another would be caught.
void PutQuad(uint8_t* data, int32_t quad, uint32_t color, const sCorner (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        // Vertex i of quad q starts at (q * 4 + i) * 28 bytes; for example, quad 1, vertex 2
        // starts at 6 * 28 = 168.
        uint8_t* vertex = data + (size_t(quad) * 4 + i) * kStride;
        const uint32_t own = i == 0 ? color : 0x12345678u;
        std::memcpy(vertex, &corners[i].x, 4);
        std::memcpy(vertex + 4, &corners[i].y, 4);
        std::memcpy(vertex + 16, &own, 4);
        std::memcpy(vertex + 20, &corners[i].u, 4);
        std::memcpy(vertex + 24, &corners[i].v, 4);
    }
}

class CGraphicsDuvoTest : public ::testing::Test {
protected:
    // Set before any buffer or texture exists, so all of them get fakes. The destructor clears the
    // makers so no later test inherits them.
    CGraphicsDuvoTest() { KDuvo::setMakers(KDuvo::rendererKind, MakeGraphic, MakeBatch); }
    ~CGraphicsDuvoTest() override { KDuvo::setMakers(KDuvo::rendererKind, nullptr, nullptr); }

    // A buffer of `vertices` and a 16 x 23 texture made current.
    void Prepare(int32_t vertices) {
        KitGraphics::IVertexBuffer* made = nullptr;
        ASSERT_EQ(device.CreateVertexBuffer(&made, vertices, kStride, 0, 0), 0);
        buffer.reset(static_cast<CVertexBuffer_Duvo*>(made));
        KitGraphics::CBitmap* bitmap = nullptr;
        ASSERT_EQ(device.CreateBitmap(&bitmap, pixels.data(), 2, 2, 0), 0);
        KitGraphics::ITexture* made2 = nullptr;
        ASSERT_EQ(device.CreateTexture(&made2, bitmap, 0), 0);
        // The bitmap is deleted as soon as the texture exists.
        // TexturesTakeTheBitmapPixelsAsTheyAre shows the picture uses the fixture's pixels vector,
        // which stays alive.
        delete bitmap;
        texture.reset(static_cast<CTexture_Duvo*>(made2));
        device.SetTexture(0, texture.get());
        // Creating the buffer and texture logs calls of their own (allocateQuads on the batch,
        // setLinearFiltering on the picture); clearing here leaves only what the draws add.
        Picture().calls.clear();
        Batch().calls.clear();
    }
    FakeGraphic& Picture() { return *static_cast<FakeGraphic*>(texture->GetPicture()); }
    FakeBatch& Batch() { return *static_cast<FakeBatch*>(buffer->GetBatch()); }
    uint8_t* Data() { return static_cast<uint8_t*>(buffer->GetData()); }

    testsupport::LogCapture log;
    std::vector<uint32_t> pixels{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    // Declared before buffer and texture, so it is destroyed after both of them.
    CGraphics_Duvo device;
    std::unique_ptr<CVertexBuffer_Duvo> buffer;
    std::unique_ptr<CTexture_Duvo> texture;
};

TEST_F(CGraphicsDuvoTest, TwoQuadsKeepTheirOwnColoursInOneBatch) {
    Prepare(8);
    // Half-transparent red, then opaque green.
    PutQuad(Data(), 0, 0x80FF0000u, {{10, 20, 0, 0}, {30, 20, 1, 0}, {30, 40, 1, 1}, {10, 40, 0, 1}});
    PutQuad(Data(), 1, 0xFF00FF00u, {{0, 0, 0.5f, 0}, {8, 0, 1, 0}, {8, 8, 1, 0.5f}, {0, 8, 0.5f, 0.5f}});
    // First 0 and count 2 cover both quads of the 8-vertex buffer.
    EXPECT_EQ(device.DrawQuads(buffer.get(), 0, 2, 0), 0);

    const std::vector<std::string> picture = {
        "setBlendFactors 4 1",
        "setModulateColor 1 0 0 0.501961",
        "setModulateColor 0 1 0 1",
    };
    EXPECT_EQ(Picture().calls, picture);
    // Sources are texture coordinates times the picture's 16 x 23 pixels.
    const std::vector<std::string> batch = {
        "beginBatch",
        "addQuad 0 0 16 0 16 23 0 23 10 20 30 20 30 40 10 40",
        "addQuad 8 0 16 0 16 11.5 8 11.5 0 0 8 0 8 8 0 8",
        "endBatch",
    };
    EXPECT_EQ(Batch().calls, batch);
    EXPECT_EQ(Batch().bound, texture->GetPicture());
}

// Emitters of one picture and blend share the waiting batch; another blend,
// another picture or a batch drawn meanwhile (by anything else) begins anew.
TEST_F(CGraphicsDuvoTest, DrawsOfOnePictureAndBlendJoinTheWaitingBatch) {
    // Replaces the fixture's makers before Prepare, so this buffer's batch is a WaitingBatch.
    KDuvo::setMakers(KDuvo::rendererKind, MakeGraphic, MakeWaitingBatch);
    Prepare(8);
    PutQuad(Data(), 0, 0xFFFF0000u, {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}});
    auto& batch = static_cast<WaitingBatch&>(Batch());
    auto draws = [&](int32_t source, int32_t destination) {
        device.SetBlendFactors(source, destination);
        device.DrawQuads(buffer.get(), 0, 1, 0);
    };
    const std::string add = "addQuad 0 0 16 0 16 23 0 23 0 0 4 0 4 4 0 4";
    draws(4, 1);
    draws(4, 1);
    // The second draw finds the same picture and blend with the batch still collecting, so it adds
    // its quad without a new beginBatch.
    EXPECT_EQ(batch.calls, (std::vector<std::string>{"beginBatch", add, "endBatchLater", add, "endBatchLater"}));

    batch.calls.clear();
    draws(4, 5);  // another blend
    batch.endBatch();  // something else drew
    draws(4, 5);
    CTexture_Duvo* first = texture.get();
    KitGraphics::CBitmap bitmap(pixels.data(), 2, 2, 0);
    // A second texture whose picture differs from the one the batch is bound to, so drawing with
    // it cannot join that batch.
    CTexture_Duvo other(&device, bitmap);
    device.SetTexture(0, &other);
    draws(4, 5);
    // Set back before `other` is destroyed at the end of the test, so the device no longer points
    // at it.
    device.SetTexture(0, first);
    EXPECT_EQ(batch.calls, (std::vector<std::string>{"beginBatch", add, "endBatchLater", "endBatch", "beginBatch",
                                                      add, "endBatchLater", "beginBatch", add, "endBatchLater"}));
}

TEST_F(CGraphicsDuvoTest, BlendFactorsOutsideTheirCodesAreIgnored) {
    Prepare(4);
    struct sCase {
        int32_t source, destination;
        const char* applied;
    };
    const sCase cases[] = {
        {11, 5, "setBlendFactors 4 1"},   // an unknown source keeps both
        {4, 11, "setBlendFactors 4 1"},   // an unknown destination keeps only it
        {-1, 0, "setBlendFactors 4 1"},
        {1, 5, "setBlendFactors 1 5"},
        {10, -3, "setBlendFactors 10 5"},
    };
    // Each case starts from the pair the previous case left. After {1, 5} the destination is 5, so
    // {10, -3} applies source 10 and keeps 5.
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.destination));
        Picture().calls.clear();
        EXPECT_EQ(device.SetBlendFactors(c.source, c.destination), 0);
        // A zero-quad draw still applies the blend factors, so they are the first call the picture
        // logs.
        device.DrawQuads(buffer.get(), 0, 0, 0);
        ASSERT_FALSE(Picture().calls.empty());
        EXPECT_EQ(Picture().calls.front(), c.applied);
    }
}

TEST_F(CGraphicsDuvoTest, BuffersHoldWholeQuadsAndAnEmptyDrawStillFlushes) {
    Prepare(8);
    KitGraphics::IVertexBuffer* made = nullptr;
    // Six vertices hold one whole quad; the two vertices left over are not allocated.
    device.CreateVertexBuffer(&made, 6, kStride, 0, 0);
    std::unique_ptr<CVertexBuffer_Duvo> six(static_cast<CVertexBuffer_Duvo*>(made));
    EXPECT_EQ(static_cast<FakeBatch*>(six->GetBatch())->calls, std::vector<std::string>{"allocateQuads 1"});

    // An empty draw still sets the blend factors and opens and closes the batch.
    EXPECT_EQ(device.DrawQuads(buffer.get(), 0, 0, 0), 0);
    EXPECT_EQ(Picture().calls, std::vector<std::string>{"setBlendFactors 4 1"});
    EXPECT_EQ(Batch().calls, (std::vector<std::string>{"beginBatch", "endBatch"}));
}

TEST_F(CGraphicsDuvoTest, NothingIsDrawnWithoutATextureOrPastTheBuffer) {
    Prepare(8);
    device.SetTexture(0, nullptr);
    // With no texture, the draw returns 0 but reaches neither the batch nor the picture.
    EXPECT_EQ(device.DrawQuads(buffer.get(), 0, 1, 0), 0);
    EXPECT_TRUE(Batch().calls.empty());

    device.SetTexture(0, texture.get());
    // Two quads are held: anything reaching past them is refused whole.
    for (const auto& [first, count] : {std::pair{0, 3}, std::pair{2, 1}, std::pair{1, 2}, std::pair{-1, 1},
                                       std::pair{0, -1}}) {
        SCOPED_TRACE(std::to_string(first) + " " + std::to_string(count));
        // For example, first 1 and count 2 end at quad 3, past the two quads held. Each refusal
        // returns 1 and logs nothing.
        EXPECT_EQ(device.DrawQuads(buffer.get(), first, count, 0), 1);
    }
    EXPECT_TRUE(Batch().calls.empty());
    EXPECT_TRUE(Picture().calls.empty());
    EXPECT_EQ(device.DrawQuads(buffer.get(), 1, 1, 0), 0);
    // beginBatch, one addQuad and endBatch.
    EXPECT_EQ(Batch().calls.size(), 3u);
}

TEST_F(CGraphicsDuvoTest, TexturesTakeTheBitmapPixelsAsTheyAre) {
    KitGraphics::CBitmap bitmap(pixels.data(), 2, 2, 7);
    CTexture_Duvo made(&device, bitmap);
    auto& picture = *static_cast<FakeGraphic*>(made.GetPicture());
    // The picture is made from the pixels vector's own storage, as the pointer comparison shows.
    EXPECT_EQ(picture.madeFrom, pixels.data());
    EXPECT_EQ(picture.calls, std::vector<std::string>{"setLinearFiltering 1"});
    EXPECT_EQ(picture.made, "2 2 1 1 0");  // true colour, alpha, not split
}

TEST_F(CGraphicsDuvoTest, TheKitBufferGoesThroughTheSharedAdaptor) {
    KitGraphics::IVertexBuffer2* made = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer2(&made, 2048, kStride, 0, 0), 0);
    std::unique_ptr<KitGraphics::IVertexBuffer2> kitBuffer(made);
    // The kit-level buffer is a CVertexBuffer2Adaptor wrapping a plain Duvo buffer; its 2048
    // vertices give allocateQuads 512.
    auto* adaptor = dynamic_cast<KitGraphics::CVertexBuffer2Adaptor*>(made);
    ASSERT_NE(adaptor, nullptr);
    auto* plain = static_cast<CVertexBuffer_Duvo*>(adaptor->GetBuffer());
    EXPECT_EQ(static_cast<FakeBatch*>(plain->GetBatch())->calls, std::vector<std::string>{"allocateQuads 512"});
    EXPECT_EQ(device.GetColorOrder(), 0);
    // Asked for an index buffer, the device returns 1 here, given a null out pointer.
    EXPECT_EQ(device.CreateIndexBuffer(nullptr, 4, 0, 0), 1);
}

using CGraphicsDuvoDeathTest = CGraphicsDuvoTest;

TEST_F(CGraphicsDuvoDeathTest, ABufferWithoutABatchIsFatal) {
    // Creating a buffer whose batch maker returns null must end the process with the named
    // assertion message.
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            KDuvo::setMakers(KDuvo::rendererKind, MakeGraphic, MakeNoBatch);
            KitGraphics::IVertexBuffer* made = nullptr;
            device.CreateVertexBuffer(&made, 8, kStride, 0, 0);
        },
        "Assertion -> DuvoBatch <- failed");
}

}  // namespace
