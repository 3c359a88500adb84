#include "engine/effect/OInternalEffect.h"

#include "_sdk/particles/ParticleKit.h"
#include "engine/main/Logger/ILogger.h"

namespace {
// No effect counts as finished during its first second after a (re)start.
constexpr float kFinishGraceSec = 1.0f;
}  // namespace

OInternalEffect::OInternalEffect(OInternalEffectProto* proto, ParticleKit::IParticleEmitter* emitter,
                                 const OVector2& position)
    : Position(position), Proto(proto), EmitterInstance(emitter) {
    O_ASSERT(EmitterInstance);
}

OInternalEffect::~OInternalEffect() = default;

void OInternalEffect::Tick(float seconds) {
    EmitterInstance->SetScale(Zoom);
    EmitterInstance->Prepare(LifeTime, seconds);
    EmitterInstance->Move(LifeTime, seconds, Position.x, Position.y, 0.0f, Emitting);
    LifeTime += seconds;
}

void OInternalEffect::Render(const OVector2& offset) {
    EmitterInstance->SetRenderOffset(offset.x, offset.y, 0.0f);
    EmitterInstance->RenderAllLayers();
}

void OInternalEffect::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    Zoom = parameters.Zoom;
    O_ASSERT(parameters.ScaleX == 1.0f);
    O_ASSERT(parameters.ScaleY == 1.0f);
}

bool OInternalEffect::IsFinished() const {
    return Emitting && LifeTime > RestartTime + kFinishGraceSec && !EmitterInstance->IsAlive();
}

void OInternalEffect::Restart() {
    Emitting = true;
    RestartTime = LifeTime;
}

void OInternalEffect::Replay(const OVector2& position) {
    Position = position;
    LifeTime = RestartTime = 0.0f;
    Emitting = true;
    Zoom = 1.0f;
    // A step of no time without emitting ends the emitter's cycle there, so
    // the next step begins a new one (its burst, its duration) from here.
    EmitterInstance->Move(0.0f, 0.0f, position.x, position.y, 0.0f, false);
}
