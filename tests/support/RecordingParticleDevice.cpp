/*
 * Buffers are plain byte vectors counted in liveBuffers, and textures copy their bitmap's pixels
 * and count themselves in liveCount. DrawQuads reads each vertex of the drawn quads back out of
 * the buffer it was given. Call text goes through Record, which drops it when record is off.
 * SetRenderState, SetBlendFactors and SetTexture also skip building the text in that case.
 */
#include "tests/support/RecordingParticleDevice.h"

#include <cstring>

namespace testsupport {

namespace {

using ParticleKit::KitGraphics::IVertexBuffer;

// A vertex buffer over a byte vector. Lock and Unlock do nothing, and GetData gives the vector's
// storage, which stays put because the vector never grows.
class PlainBuffer : public IVertexBuffer {
public:
    explicit PlainBuffer(size_t bytes) : Data(bytes) { ++RecordingParticleDevice::liveBuffers; }
    ~PlainBuffer() override { --RecordingParticleDevice::liveBuffers; }
    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    int32_t Lock() override { return 0; }
    int32_t Unlock() override { return 0; }
    void* GetData() override { return Data.data(); }

private:
    std::vector<uint8_t> Data;
};

// Copies sizeof(T) bytes out, so reads need no alignment at the vertex offsets.
template <typename T>
T Read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}  // namespace

int RecordingParticleDevice::sTexture::liveCount = 0;
int RecordingParticleDevice::liveBuffers = 0;

// Copies Width * Height 32-bit values from the bitmap's data, so later changes to the bitmap do
// not reach the texture.
RecordingParticleDevice::sTexture::sTexture(const ParticleKit::KitGraphics::CBitmap& bitmap, int id)
    : pixels(static_cast<const uint32_t*>(bitmap.Data),
             static_cast<const uint32_t*>(bitmap.Data) + size_t(bitmap.Width) * size_t(bitmap.Height)),
      width(bitmap.Width), height(bitmap.Height), id(id) {
    ++liveCount;
}

RecordingParticleDevice::sTexture::~sTexture() { --liveCount; }

RecordingParticleDevice::RecordingParticleDevice() = default;
RecordingParticleDevice::~RecordingParticleDevice() = default;

void RecordingParticleDevice::Record(std::string call) {
    if (record) calls.push_back(std::move(call));
}

int32_t RecordingParticleDevice::SetRenderState(int32_t state, int32_t value) {
    if (record) Record("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    return 0;
}

int32_t RecordingParticleDevice::SetBlendFactors(int32_t source, int32_t destination) {
    if (record) Record("SetBlendFactors " + std::to_string(source) + " " + std::to_string(destination));
    return 0;
}

int32_t RecordingParticleDevice::CreateVertexBuffer(IVertexBuffer** out, int32_t vertexCount, int32_t vertexSize,
                                                    int32_t flags, int32_t) {
    Record("CreateVertexBuffer " + std::to_string(vertexCount) + " " + std::to_string(vertexSize));
    // DrawQuads steps through vertices with this size, which is the size of the buffer made last.
    VertexSize = vertexSize;
    *out = new PlainBuffer(size_t(vertexCount) * size_t(vertexSize));
    return 0;
}

int32_t RecordingParticleDevice::CreateTexture(ParticleKit::KitGraphics::ITexture** out,
                                               ParticleKit::KitGraphics::CBitmap* bitmap, int32_t) {
    Record("CreateTexture " + std::to_string(bitmap->Width) + "x" + std::to_string(bitmap->Height));
    // Ids start at 1, since SetTexture records 0 for no texture.
    auto* texture = new sTexture(*bitmap, ++texturesMade);
    lastTexturePixels = texture->pixels;
    *out = texture;
    return 0;
}

int32_t RecordingParticleDevice::CreateBitmap(ParticleKit::KitGraphics::CBitmap** out, const void* data,
                                              int32_t width, int32_t height, int32_t reserved) {
    *out = new ParticleKit::KitGraphics::CBitmap(data, width, height, reserved);
    return 0;
}

int32_t RecordingParticleDevice::SetTexture(int32_t, ParticleKit::KitGraphics::ITexture* texture) {
    Current = texture;
    // A non-null texture is read as an sTexture, so it must come from CreateTexture.
    if (record) Record("SetTexture " + std::to_string(texture ? static_cast<sTexture*>(texture)->id : 0));
    return 0;
}

int32_t RecordingParticleDevice::DrawQuads(IVertexBuffer* buffer, int32_t firstQuad, int32_t quadCount, int32_t) {
    ++draws;
    quadsDrawn += quadCount;
    if (!record) return 0;
    Record("DrawQuads2 " + std::to_string(firstQuad) + " " + std::to_string(quadCount));
    const auto* data = static_cast<const uint8_t*>(buffer->GetData());
    for (int32_t i = firstQuad * 4; i < (firstQuad + quadCount) * 4; ++i) {
        const uint8_t* at = data + size_t(i) * size_t(VertexSize);
        // Each vertex is read as x at byte 0, y at 4, color at 16, u at 20 and v at 24; bytes 8 to
        // 15 are skipped. For firstQuad 2 and quadCount 3, vertices 8 to 19 are read.
        vertices.push_back({Read<float>(at), Read<float>(at + 4), Read<uint32_t>(at + 16), Read<float>(at + 20),
                            Read<float>(at + 24)});
    }
    return 0;
}

}  // namespace testsupport
