#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/PtkEffect.h"

namespace ParticleKit {

class CParticleFile;

// A running emitter: one fixed pool of particles per layer, made here and
// never grown, so steps and renders allocate nothing. A full pool skips
// births. Its generator is seeded by one draw of the program's random source.
class CParticleEmitter : public IParticleEmitter {
public:
    CParticleEmitter(const CParticleFile& file, const PtkEffect::sEmitter& proto);

    void SetScale(float scale) override { Scale = scale; }
    void Prepare(float time, float step) override;
    void Move(float time, float step, float x, float y, float z, bool emitting) override;
    bool IsAlive() const override;
    void SetRenderOffset(float x, float y, float z) override;
    void RenderAllLayers() override;

    int32_t GetLayerCount() const override { return static_cast<int32_t>(Layers.size()); }
    std::span<const sParticle> GetParticles(int32_t layer) const override;

    // Quad side of a particle before scaling when a layer has no size key.
    static constexpr float kDefaultSize = 32;

private:
    struct sLayerState {
        std::vector<sParticle> pool;
        int32_t live = 0;
        double carry = 0;  // part of a particle owed from earlier steps
    };
    // Where births of one step fall: from the last position to the new one.
    struct sPath {
        float fromX, fromY, toX, toY, step;
    };

    void EmitLayer(const PtkEffect::sLayer& layer, sLayerState& state, const sPath& path, float window,
                   bool cycleStart);
    bool Emit(const PtkEffect::sLayer& layer, sLayerState& state, const sPath& path, float share);
    void RenderLayer(const PtkEffect::sLayer& layer, const sLayerState& state);
    void WriteQuads(const PtkEffect::sLayer& layer, const sParticle* particles, int32_t count, uint8_t* out) const;
    float Uniform();

    const CParticleFile& File;
    const PtkEffect::sEmitter& Proto;
    std::vector<sLayerState> Layers;
    std::minstd_rand Generator;
    float Scale = 1;
    float X = 0, Y = 0;
    bool Placed = false;   // moved at least once
    bool InCycle = false;  // emitting since the last pause
    float CycleTime = 0;
    float OffsetX = 0, OffsetY = 0, OffsetZ = 0;
};

}  // namespace ParticleKit
