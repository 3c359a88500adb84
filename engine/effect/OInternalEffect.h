#pragma once

#include <memory>

#include "engine/_include/IImage.h"
#include "engine/core/OVector2.h"

class OInternalEffectProto;
namespace ParticleKit {
class IParticleEmitter;
}

// One running effect: an emitter of a loaded file with its clock, place and
// emitting state.
class OInternalEffect {
public:
    // Takes the emitter; fatal "EmitterInstance" when there is none.
    OInternalEffect(OInternalEffectProto* proto, ParticleKit::IParticleEmitter* emitter, const OVector2& position);
    ~OInternalEffect();
    OInternalEffect(const OInternalEffect&) = delete;
    OInternalEffect& operator=(const OInternalEffect&) = delete;

    // One simulation step of `seconds`.
    void Tick(float seconds);
    void Render(const OVector2& offset);
    // Only Zoom scales an effect; any other scale is fatal.
    void SetBlitExParameters(const IImage::sBlitExParameters& parameters);
    // Emitting, past the first second since the (re)start, no particle left.
    bool IsFinished() const;
    void Stop() { Emitting = false; }
    void Restart();
    // Back to the state of a new effect at `position`, keeping the emitter:
    // for a finished effect, whose particles are all gone.
    void Replay(const OVector2& position);

    OInternalEffectProto* GetProto() const { return Proto; }
    ParticleKit::IParticleEmitter* GetEmitter() const { return EmitterInstance.get(); }

    OVector2 Position;
    float LifeTime = 0.0f;
    float RestartTime = 0.0f;
    bool Emitting = true;
    float Zoom = 1.0f;

private:
    OInternalEffectProto* Proto;  // not referenced: the system keeps the file while effects run
    std::unique_ptr<ParticleKit::IParticleEmitter> EmitterInstance;
};
