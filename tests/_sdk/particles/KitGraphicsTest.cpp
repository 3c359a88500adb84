/*
 * Checks the KitGraphics device contract. BareDevice overrides only the methods an IDevice
 * subclass must provide, so its vertex buffer and quad drawing come from the base, which refuses
 * them by returning 1. RecordingParticleDevice supplies a real buffer. Its Update copies bytes
 * into the buffer and refuses any range that passes the buffer's end, and DrawQuads2 turns those
 * bytes into recorded vertices. Its static liveBuffers counter tracks creation and deletion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "_sdk/particles/KitGraphics.h"
#include "tests/support/RecordingParticleDevice.h"

namespace {

using namespace ParticleKit::KitGraphics;
using testsupport::RecordingParticleDevice;

// A device that serves nothing but what every device must: the base answers
// for the plain buffer and its drawing.
class BareDevice : public IDevice {
public:
    // The stubs follow the kit's convention that 0 means success and 1 means refusal.
    int32_t SetRenderState(int32_t, int32_t) override { return 0; }
    int32_t SetBlendFactors(int32_t, int32_t) override { return 0; }
    int32_t CreateIndexBuffer(void**, int32_t, int32_t, int32_t) override { return 1; }
    int32_t CreateTexture(ITexture**, CBitmap*, int32_t) override { return 1; }
    int32_t CreateBitmap(CBitmap**, const void*, int32_t, int32_t, int32_t) override { return 1; }
    int32_t SetTransform(const float*) override { return 0; }
    int32_t SetTexture(int32_t, ITexture*) override { return 0; }
    int32_t GetColorOrder() override { return 0; }
};

TEST(KitGraphics, BaseRefusesPlainBuffersAndPassesTheRefusalOn) {
    BareDevice device;
    IVertexBuffer2* buffer = nullptr;
    // The base refuses a 8-vertex, 28-byte-stride buffer and leaves the out pointer null.
    EXPECT_EQ(device.CreateVertexBuffer2(&buffer, 8, 28, 0, 0), 1);
    EXPECT_EQ(buffer, nullptr);
    // Drawing through the base also returns 1, even with a null buffer, so callers see the refusal
    // passed on.
    EXPECT_EQ(device.DrawQuads(nullptr, 0, 1, 0), 1);
    EXPECT_EQ(device.DrawQuads2(nullptr, 0, 1, 0), 1);
}

TEST(KitGraphics, UpdateCopiesIntoTheWrappedBufferAndRefusesPastItsEnd) {
    RecordingParticleDevice device;
    IVertexBuffer2* buffer = nullptr;
    // Creates 4 vertices of 28 bytes, which is one quad and 112 bytes in all. This matches the
    // 2048-vertex, 512-quad buffer in the library test.
    ASSERT_EQ(device.CreateVertexBuffer2(&buffer, 4, 28, 0, 0), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(RecordingParticleDevice::liveBuffers, 1);

    // Only the fourth vertex is filled in. Its x sits at byte 84, y at 88 and the colour at 100,
    // i.e. offsets 0, 4 and 16 within a vertex.
    std::vector<uint8_t> quad(4 * 28, 0);
    const float x = 12.5f, y = -3;
    const uint32_t colour = 0xFF00FF00u;
    std::memcpy(quad.data() + 3 * 28, &x, 4);
    std::memcpy(quad.data() + 3 * 28 + 4, &y, 4);
    std::memcpy(quad.data() + 3 * 28 + 16, &colour, 4);
    EXPECT_EQ(buffer->Update(quad.data(), 0, int32_t(quad.size()), 0), 0);
    EXPECT_EQ(device.DrawQuads2(buffer, 0, 1, 0), 0);
    // A single quad draw records 4 vertices, read back in the order they were written.
    ASSERT_EQ(device.vertices.size(), 4u);
    EXPECT_EQ(device.vertices[3].x, x);
    EXPECT_EQ(device.vertices[3].y, y);
    EXPECT_EQ(device.vertices[3].color, colour);

    // Every range here falls outside the 112 bytes. 1+112 and 112+1 both end at 113, and the last
    // two use a negative offset or a negative count.
    for (const auto& [offset, count] : {std::pair{1, 112}, std::pair{112, 1}, std::pair{-1, 4}, std::pair{0, -1}}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(buffer->Update(quad.data(), offset, count, 0), 1);
    }
    // 100+12 ends exactly at 112, so a range that touches the end is accepted.
    EXPECT_EQ(buffer->Update(quad.data(), 100, 12, 0), 0);
    // The caller owns the created buffer. Deleting it brings the live count back to 0.
    delete buffer;
    EXPECT_EQ(RecordingParticleDevice::liveBuffers, 0);
}

}  // namespace
