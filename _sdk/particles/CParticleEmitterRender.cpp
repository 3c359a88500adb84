/*
 * Turns each layer's live particles into coloured, textured quads and draws them through the
 * library's device. RenderAllLayers walks the emitter's layer states beside the prototype's
 * layers. RenderLayer sets blend and texture once, then per batch fills the library's shared
 * staging array through WriteQuads, copies it into the shared vertex buffer and draws. KeyValue
 * and Channel turn a layer's size, colour and alpha keys into values at the particle's point of
 * life, and PutVertex lays out each 28-byte vertex.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "_sdk/particles/CParticleEmitter.h"
#include "_sdk/particles/CParticleFile.h"
#include "_sdk/particles/CParticleLibrary.h"
#include "platform/KGraphic.h"

namespace ParticleKit {

namespace {

// Vertex layout of the particle buffer (28 bytes).
constexpr size_t kOffsetX = 0, kOffsetY = 4, kOffsetZ = 8, kOffsetW = 12, kOffsetColor = 16, kOffsetU = 20,
                 kOffsetV = 24;

// The value of one channel of a key list at t: linear between keys, held
// before the first and after the last.
float KeyValue(const std::vector<PtkEffect::sKey>& keys, float t, int channel, float fallback) {
    // With no keys the caller's fallback stands. The parser keeps key times strictly increasing,
    // so b.t - a.t is never zero; keys (0, 10) and (1, 30) give 15 at t 0.25.
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().value[channel];
    for (size_t i = 1; i < keys.size(); ++i) {
        const PtkEffect::sKey& a = keys[i - 1];
        const PtkEffect::sKey& b = keys[i];
        if (t <= b.t) return a.value[channel] + (b.value[channel] - a.value[channel]) * (t - a.t) / (b.t - a.t);
    }
    return keys.back().value[channel];
}

// Clamps to 0-1 and rounds to a byte: 0.5 gives lround(127.5) = 128.
uint32_t Channel(float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

// memcpy places each float and the colour at its byte offset whatever the alignment of out; w is
// always 1.
void PutVertex(uint8_t* out, float x, float y, float z, uint32_t color, float u, float v) {
    const float w = 1;
    std::memcpy(out + kOffsetX, &x, 4);
    std::memcpy(out + kOffsetY, &y, 4);
    std::memcpy(out + kOffsetZ, &z, 4);
    std::memcpy(out + kOffsetW, &w, 4);
    std::memcpy(out + kOffsetColor, &color, 4);
    std::memcpy(out + kOffsetU, &u, 4);
    std::memcpy(out + kOffsetV, &v, 4);
}

}  // namespace

void CParticleEmitter::RenderAllLayers() {
    // Layers and Proto.layers share indices; a layer with no live particles sends nothing to the
    // device.
    for (size_t i = 0; i < Layers.size(); ++i)
        if (Layers[i].live > 0) RenderLayer(Proto.layers[i], Layers[i]);
}

// Render state, blend and texture once per layer, then the particles in
// batches of what the vertex buffer holds.
void CParticleEmitter::RenderLayer(const PtkEffect::sLayer& layer, const sLayerState& state) {
    CParticleLibrary& library = File.GetLibrary();
    KitGraphics::IDevice* device = library.GetDevice();
    KitGraphics::IVertexBuffer2* buffer = library.GetVertexBuffer();
    // Nothing draws while the library holds no device or buffer, as after its
    // ReleaseDeviceObjects.
    if (!device || !buffer) return;
    int32_t source = K_BLEND_SRC_ALPHA, destination = K_BLEND_ONE_MINUS_SRC_ALPHA;
    KBlendModeFactors(layer.blendMode, &source, &destination);
    device->SetRenderState(0, 1);
    device->SetBlendFactors(source, destination);
    device->SetTexture(0, File.GetTexture(layer.textureIndex));
    uint8_t* staging = library.GetStaging();
    // At most kQuadsPerDraw (2048 / 4 = 512) quads per draw: 1300 live particles go as 512, 512
    // and 276, the last updating 276 * 4 * 28 = 30912 bytes.
    for (int32_t first = 0; first < state.live; first += CParticleLibrary::kQuadsPerDraw) {
        const int32_t count = std::min(CParticleLibrary::kQuadsPerDraw, state.live - first);
        WriteQuads(layer, state.pool.data() + first, count, staging);
        buffer->Update(staging, 0, count * 4 * CParticleLibrary::kVertexSize, 0);
        device->DrawQuads2(buffer, 0, count, 0);
    }
}

void CParticleEmitter::WriteQuads(const PtkEffect::sLayer& layer, const sParticle* particles, int32_t count,
                                  uint8_t* out) const {
    constexpr size_t kStride = CParticleLibrary::kVertexSize;
    for (int32_t i = 0; i < count; ++i, out += 4 * kStride) {
        const sParticle& p = particles[i];
        // The particle's fraction of life, held at 1 once age passes life.
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float half = 0.5f * KeyValue(layer.size, t, 0, kDefaultSize) * Scale;
        // Alpha, red, green, blue from high byte to low, the order KitGraphics.h gives for colour
        // order 0; missing colour or alpha keys give white and opaque.
        const uint32_t color = Channel(KeyValue(layer.alpha, t, 0, 1)) << 24 |
                               Channel(KeyValue(layer.color, t, 0, 1)) << 16 |
                               Channel(KeyValue(layer.color, t, 1, 1)) << 8 | Channel(KeyValue(layer.color, t, 2, 1));
        const float x = p.x + OffsetX, y = p.y + OffsetY;
        // Corners go round the square from (x - half, y - half) with texture corners (0,0), (1,0),
        // (1,1), (0,1); a size of 32 at Scale 2 around (100, 50) spans x 68 to 132 and y 18 to 82.
        PutVertex(out, x - half, y - half, OffsetZ, color, 0, 0);
        PutVertex(out + kStride, x + half, y - half, OffsetZ, color, 1, 0);
        PutVertex(out + 2 * kStride, x + half, y + half, OffsetZ, color, 1, 1);
        PutVertex(out + 3 * kStride, x - half, y + half, OffsetZ, color, 0, 1);
    }
}

}  // namespace ParticleKit
