#include "_sdk/particles/common/CGraphics_Duvo.h"

#include <cstring>

#include "_sdk/particles/common/CTexture_Duvo.h"
#include "_sdk/particles/common/CVertexBuffer_Duvo.h"
#include "platform/KBatch.h"
#include "platform/KGraphic.h"

namespace ParticleKit {

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kRefused = 1;
constexpr int32_t kVerticesPerQuad = 4;
// Where the device reads a vertex of the kit's layout.
constexpr size_t kOffsetX = 0, kOffsetY = 4, kOffsetColor = 16, kOffsetU = 20, kOffsetV = 24;
constexpr float kChannelMax = 255.0f;

bool IsBlendFactor(int32_t code) { return code >= K_BLEND_ZERO && code <= K_BLEND_ONE_MINUS_SRC_COLOR; }

template <typename T>
T ReadAt(const uint8_t* vertex, size_t offset) {
    T value;
    std::memcpy(&value, vertex + offset, sizeof(T));
    return value;
}

float Channel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / kChannelMax; }

// One quad of four vertices, coloured by its first vertex.
void AddQuad(KGraphic& picture, KBatch& batch, const uint8_t* first, int32_t stride, float width, float height) {
    const uint32_t color = ReadAt<uint32_t>(first, kOffsetColor);
    picture.setModulateColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24));
    float source[8], destination[8];
    for (int i = 0; i < kVerticesPerQuad; ++i) {
        const uint8_t* vertex = first + size_t(i) * size_t(stride);
        source[2 * i] = ReadAt<float>(vertex, kOffsetU) * width;
        source[2 * i + 1] = ReadAt<float>(vertex, kOffsetV) * height;
        destination[2 * i] = ReadAt<float>(vertex, kOffsetX);
        destination[2 * i + 1] = ReadAt<float>(vertex, kOffsetY);
    }
    batch.addQuad(source[0], source[1], source[2], source[3], source[4], source[5], source[6], source[7],
                  destination[0], destination[1], destination[2], destination[3], destination[4], destination[5],
                  destination[6], destination[7]);
}

}  // namespace

int32_t CGraphics_Duvo::SetBlendFactors(int32_t source, int32_t destination) {
    if (!IsBlendFactor(source)) return kOk;
    SourceBlend = source;
    if (IsBlendFactor(destination)) DestinationBlend = destination;
    return kOk;
}

int32_t CGraphics_Duvo::CreateVertexBuffer(KitGraphics::IVertexBuffer** out, int32_t vertexCount,
                                           int32_t vertexSize, int32_t flags, int32_t reserved) {
    *out = new CVertexBuffer_Duvo(vertexCount, vertexSize, flags);
    return kOk;
}

int32_t CGraphics_Duvo::CreateIndexBuffer(void**, int32_t, int32_t, int32_t) { return kRefused; }

int32_t CGraphics_Duvo::CreateTexture(KitGraphics::ITexture** out, KitGraphics::CBitmap* bitmap, int32_t flags) {
    *out = new CTexture_Duvo(this, *bitmap);
    return kOk;
}

int32_t CGraphics_Duvo::CreateBitmap(KitGraphics::CBitmap** out, const void* data, int32_t width, int32_t height,
                                     int32_t reserved) {
    *out = new KitGraphics::CBitmap(data, width, height, reserved);
    return kOk;
}

int32_t CGraphics_Duvo::SetTexture(int32_t stage, KitGraphics::ITexture* texture) {
    // Only this device's textures reach it.
    CurrentTexture = static_cast<CTexture_Duvo*>(texture);
    return kOk;
}

int32_t CGraphics_Duvo::DrawQuads(KitGraphics::IVertexBuffer* buffer, int32_t firstQuad, int32_t quadCount,
                                  int32_t reserved) {
    if (!CurrentTexture || !CurrentTexture->GetPicture()) return kOk;
    auto* vertices = dynamic_cast<CVertexBuffer_Duvo*>(buffer);
    if (!vertices) return kRefused;
    // Quads past the buffer's end would be read from memory it does not own.
    const int64_t quadsHeld = vertices->GetVertexCount() / kVerticesPerQuad;
    if (firstQuad < 0 || quadCount < 0 || int64_t(firstQuad) + quadCount > quadsHeld) return kRefused;

    KGraphic& picture = *CurrentTexture->GetPicture();
    const float width = picture.getWidth();
    const float height = picture.getHeight();
    KBatch& batch = *vertices->GetBatch();
    // Draws of one picture and blend join the batch still waiting from the
    // last one (of any emitter); it is drawn only when the picture, the
    // blend or the target changes, or anything else draws.
    const bool joins = batch.isCollectingFor(&picture) && WaitingBlend[0] == SourceBlend &&
                       WaitingBlend[1] == DestinationBlend;
    if (!joins) {
        // Beginning draws what waits, with the blend it was collected in.
        batch.beginBatch(&picture);
        picture.setBlendFactors(SourceBlend, DestinationBlend);
        WaitingBlend[0] = SourceBlend;
        WaitingBlend[1] = DestinationBlend;
    }
    const int32_t stride = vertices->GetVertexSize();
    const auto* data = static_cast<const uint8_t*>(vertices->GetData());
    for (int32_t quad = firstQuad; quad < firstQuad + quadCount; ++quad)
        AddQuad(picture, batch, data + size_t(quad) * kVerticesPerQuad * size_t(stride), stride, width, height);
    batch.endBatchLater();
    return kOk;
}

}  // namespace ParticleKit
