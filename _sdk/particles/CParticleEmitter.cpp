/*
 * Runs a particle effect as fixed pools, one per layer. Prepare ages and moves live particles
 * under constant gravity and drops expired ones. Move records the new position and, while
 * emitting, adds this step's births along the line from the previous position, each aged to where
 * it would be at the step's end. Resuming emission starts a cycle: bursts fire, owed fractions
 * reset and a set duration limits births.
 */
#include "_sdk/particles/CParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "_sdk/particles/CParticleFile.h"
#include "_sdk/particles/CParticleLibrary.h"
#include "engine/core/Random.h"

namespace ParticleKit {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// A step that is negative or not a number moves nothing.
float Elapsed(float step) { return step > 0 ? step : 0; }

}  // namespace

CParticleEmitter::CParticleEmitter(const CParticleFile& file, const PtkEffect::sEmitter& proto)
    : File(file), Proto(proto), Layers(proto.layers.size()),
      Generator(static_cast<std::minstd_rand::result_type>(Random::Next())) {
    for (size_t i = 0; i < Layers.size(); ++i) Layers[i].pool.resize(static_cast<size_t>(proto.layers[i].maxParticles));
}

// Maps a draw onto [0, 1], both ends included.
float CParticleEmitter::Uniform() {
    return static_cast<float>(Generator() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void CParticleEmitter::Prepare(float, float step) {
    step = Elapsed(step);
    for (size_t i = 0; i < Layers.size(); ++i) {
        const PtkEffect::sLayer& layer = Proto.layers[i];
        sLayerState& state = Layers[i];
        const float gx = layer.gravityX * Scale, gy = layer.gravityY * Scale;
        // Constant gravity over the step: the exact parabola, not an Euler step.
        const float hx = 0.5f * gx * step * step, hy = 0.5f * gy * step * step;
        for (int32_t n = 0; n < state.live;) {
            sParticle& p = state.pool[static_cast<size_t>(n)];
            p.age += step;
            if (p.age >= p.life) {
                // The last live particle moves into this slot and n stays, so it is checked too.
                p = state.pool[static_cast<size_t>(--state.live)];
                continue;
            }
            p.x += p.vx * step + hx;
            p.y += p.vy * step + hy;
            p.vx += gx * step;
            p.vy += gy * step;
            ++n;
        }
    }
}

void CParticleEmitter::Move(float, float step, float x, float y, float, bool emitting) {
    step = Elapsed(step);
    // On the first Move the path starts at the new position, so births don't streak from (0, 0).
    const sPath path{Placed ? X : x, Placed ? Y : y, x, y, step};
    X = x;
    Y = y;
    Placed = true;
    if (!emitting) {
        InCycle = false;
        return;
    }
    const bool cycleStart = !InCycle;
    if (cycleStart) {
        InCycle = true;
        CycleTime = 0;
        for (sLayerState& state : Layers) state.carry = 0;
    }
    // With duration 1, CycleTime 0.9 and step 0.25, births get 0.1 of the step; past the duration,
    // none.
    const float window = Proto.duration > 0 ? std::clamp(Proto.duration - CycleTime, 0.0f, step) : step;
    CycleTime += step;
    for (size_t i = 0; i < Layers.size(); ++i) EmitLayer(Proto.layers[i], Layers[i], path, window, cycleStart);
}

void CParticleEmitter::EmitLayer(const PtkEffect::sLayer& layer, sLayerState& state, const sPath& path, float window,
                                 bool cycleStart) {
    // Bursts fall at share 0 and stop once the pool is full.
    if (cycleStart)
        for (int32_t b = 0; b < layer.burst; ++b)
            if (!Emit(layer, state, path, 0)) break;
    if (layer.rate <= 0 || window <= 0) return;
    // At rate 30 and window 0.05, 1.5 particles are owed: one birth, carry 0.5. The next such step
    // owes 2.0, and its first birth falls at share (1 - 0.5) / 30 / 0.05, about 0.33.
    const double owed = state.carry;
    const double total = owed + double(layer.rate) * window;
    const double births = std::floor(total);
    state.carry = total - births;
    // Birth j falls where the running count reaches j, at its share of the step.
    for (double j = 1; j <= births; ++j)
        if (!Emit(layer, state, path, static_cast<float>((j - owed) / layer.rate / path.step))) break;
}

bool CParticleEmitter::Emit(const PtkEffect::sLayer& layer, sLayerState& state, const sPath& path, float share) {
    if (state.live >= layer.maxParticles) return false;
    const float turn = Uniform(), pace = Uniform(), span = Uniform(), reach = Uniform(), around = Uniform();
    const float life = layer.lifeMin + span * (layer.lifeMax - layer.lifeMin);
    // Share 0 means aged the whole step; share 1 means age 0 at the new position.
    const float age = (1 - share) * path.step;
    if (age >= life) return true;  // born and gone within this step
    const float angle = (layer.direction + (turn - 0.5f) * layer.spread) * kDegrees;
    const float speed = (layer.speedMin + pace * (layer.speedMax - layer.speedMin)) * Scale;
    // The square root spreads starts evenly over the disc's area rather than bunching them at its
    // centre.
    const float radius = layer.radius * std::sqrt(reach);
    const float aroundAngle = around * 2 * std::numbers::pi_v<float>;
    const float gx = layer.gravityX * Scale, gy = layer.gravityY * Scale;
    const float vx = speed * std::cos(angle), vy = speed * std::sin(angle);
    sParticle& p = state.pool[static_cast<size_t>(state.live++)];
    // Position along the path, plus the disc offset, plus motion over its age under gravity, as
    // Prepare computes it.
    p.x = path.fromX + (path.toX - path.fromX) * share + radius * std::cos(aroundAngle) + vx * age +
          0.5f * gx * age * age;
    p.y = path.fromY + (path.toY - path.fromY) * share + radius * std::sin(aroundAngle) + vy * age +
          0.5f * gy * age * age;
    p.vx = vx + gx * age;
    p.vy = vy + gy * age;
    p.age = age;
    p.life = life;
    return true;
}

bool CParticleEmitter::IsAlive() const {
    return std::any_of(Layers.begin(), Layers.end(), [](const sLayerState& s) { return s.live > 0; });
}

void CParticleEmitter::SetRenderOffset(float x, float y, float z) {
    OffsetX = x;
    OffsetY = y;
    OffsetZ = z;
}

// An index outside the layers gives an empty span; otherwise the span covers only the live
// particles.
std::span<const sParticle> CParticleEmitter::GetParticles(int32_t layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= Layers.size()) return {};
    const sLayerState& state = Layers[static_cast<size_t>(layer)];
    return {state.pool.data(), static_cast<size_t>(state.live)};
}

}  // namespace ParticleKit
