#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_sdk/particles/KitGraphics.h"

namespace testsupport {

// A particle-kit device that keeps what the kit asked of it: each call as
// text ("SetBlendFactors 4 1", "DrawQuads2 0 512") and every quad drawn with
// its vertices as the kit laid them out. With record off it only counts, so
// that it allocates nothing while a test watches allocations.
class RecordingParticleDevice : public ParticleKit::KitGraphics::IDevice {
public:
    struct sVertex {
        float x, y;
        uint32_t color;  // ARGB
        float u, v;
    };
    struct sTexture : ParticleKit::KitGraphics::ITexture {
        explicit sTexture(const ParticleKit::KitGraphics::CBitmap& bitmap, int id);
        ~sTexture() override;
        int32_t OnDeviceLost() override { return 0; }
        int32_t OnDeviceReset() override { return 0; }
        std::vector<uint32_t> pixels;  // copied from the bitmap at creation
        int width, height, id;
        static int liveCount;
    };

    RecordingParticleDevice();
    ~RecordingParticleDevice() override;

    bool record = true;
    std::vector<std::string> calls;
    std::vector<sVertex> vertices;  // of every quad drawn, four each
    int64_t quadsDrawn = 0;
    int64_t draws = 0;
    int texturesMade = 0;
    std::vector<uint32_t> lastTexturePixels;  // of the last texture made
    static int liveBuffers;

    int32_t SetRenderState(int32_t state, int32_t value) override;
    int32_t SetBlendFactors(int32_t source, int32_t destination) override;
    int32_t CreateVertexBuffer(ParticleKit::KitGraphics::IVertexBuffer** out, int32_t vertexCount,
                               int32_t vertexSize, int32_t flags, int32_t reserved) override;
    int32_t CreateIndexBuffer(void**, int32_t, int32_t, int32_t) override { return 1; }
    int32_t CreateTexture(ParticleKit::KitGraphics::ITexture** out, ParticleKit::KitGraphics::CBitmap* bitmap,
                          int32_t flags) override;
    int32_t CreateBitmap(ParticleKit::KitGraphics::CBitmap** out, const void* data, int32_t width, int32_t height,
                         int32_t reserved) override;
    int32_t SetTransform(const float*) override { return 0; }
    int32_t SetTexture(int32_t stage, ParticleKit::KitGraphics::ITexture* texture) override;
    int32_t DrawQuads(ParticleKit::KitGraphics::IVertexBuffer* buffer, int32_t firstQuad, int32_t quadCount,
                      int32_t reserved) override;
    int32_t GetColorOrder() override { return 0; }

private:
    void Record(std::string call);
    int32_t VertexSize = 0;
    ParticleKit::KitGraphics::ITexture* Current = nullptr;
};

}  // namespace testsupport
