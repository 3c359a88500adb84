#pragma once

#include <cstdint>

#include "_sdk/particles/KitGraphics.h"

namespace ParticleKit {

class CTexture_Duvo;

// The particle kit's graphics device over the platform layer: textures
// become pictures filled from the kit's bitmaps, vertex buffers are plain
// memory with one batch each, and every particle quad goes into that batch
// with its colour as the picture's modulate colour.
class CGraphics_Duvo : public KitGraphics::IDevice {
public:
    CGraphics_Duvo() = default;
    // CurrentTexture belongs to the kit.
    ~CGraphics_Duvo() override = default;
    CGraphics_Duvo(const CGraphics_Duvo&) = delete;
    CGraphics_Duvo& operator=(const CGraphics_Duvo&) = delete;

    int32_t SetRenderState(int32_t state, int32_t value) override { return 0; }
    int32_t SetBlendFactors(int32_t source, int32_t destination) override;
    int32_t CreateVertexBuffer(KitGraphics::IVertexBuffer** out, int32_t vertexCount, int32_t vertexSize,
                               int32_t flags, int32_t reserved) override;
    int32_t CreateIndexBuffer(void** out, int32_t indexCount, int32_t flags, int32_t reserved) override;
    int32_t CreateTexture(KitGraphics::ITexture** out, KitGraphics::CBitmap* bitmap, int32_t flags) override;
    int32_t CreateBitmap(KitGraphics::CBitmap** out, const void* data, int32_t width, int32_t height,
                         int32_t reserved) override;
    int32_t SetTransform(const float* matrix) override { return 0; }
    int32_t SetTexture(int32_t stage, KitGraphics::ITexture* texture) override;
    int32_t DrawQuads(KitGraphics::IVertexBuffer* buffer, int32_t firstQuad, int32_t quadCount,
                      int32_t reserved) override;
    int32_t GetColorOrder() override { return 0; }

    CTexture_Duvo* GetCurrentTexture() const { return CurrentTexture; }
    int32_t GetSourceBlend() const { return SourceBlend; }
    int32_t GetDestinationBlend() const { return DestinationBlend; }

private:
    CTexture_Duvo* CurrentTexture = nullptr;
    int32_t SourceBlend = 4;       // K_BLEND_SRC_ALPHA
    int32_t DestinationBlend = 1;  // K_BLEND_ONE
    // The blend of the quads a batch collects for its picture.
    int32_t WaitingBlend[2] = {-1, -1};
};

}  // namespace ParticleKit
