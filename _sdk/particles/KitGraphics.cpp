/*
 * Default IDevice bodies: the plain buffer and plain draw calls refuse, while CreateVertexBuffer2
 * and DrawQuads2 build on them through CVertexBuffer2Adaptor.
 */
#include "_sdk/particles/KitGraphics.h"

#include "_sdk/particles/CVertexBuffer2Adaptor.h"

namespace ParticleKit::KitGraphics {

namespace {
constexpr int32_t kRefused = 1;
}

int32_t IDevice::CreateVertexBuffer(IVertexBuffer**, int32_t, int32_t, int32_t, int32_t) { return kRefused; }

int32_t IDevice::CreateVertexBuffer2(IVertexBuffer2** out, int32_t vertexCount, int32_t vertexSize, int32_t flags,
                                     int32_t reserved) {
    IVertexBuffer* buffer = nullptr;
    if (const int32_t result = CreateVertexBuffer(&buffer, vertexCount, vertexSize, flags, reserved); result != 0)
        return result;
    *out = new CVertexBuffer2Adaptor(buffer, int64_t(vertexCount) * vertexSize);
    return 0;
}

int32_t IDevice::DrawQuads(IVertexBuffer*, int32_t, int32_t, int32_t) { return kRefused; }

int32_t IDevice::DrawQuads2(IVertexBuffer2* buffer, int32_t firstQuad, int32_t quadCount, int32_t reserved) {
    // Only buffers made by CreateVertexBuffer2 above wrap a plain buffer.
    auto* adaptor = dynamic_cast<CVertexBuffer2Adaptor*>(buffer);
    // Any IVertexBuffer2 not made by CreateVertexBuffer2 above is refused with 1.
    if (!adaptor) return kRefused;
    return DrawQuads(adaptor->GetBuffer(), firstQuad, quadCount, reserved);
}

}  // namespace ParticleKit::KitGraphics
