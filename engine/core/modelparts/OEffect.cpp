/*
 * Wraps one running particle effect, held as an index into the engine's effect system, for a model
 * part. The proto is reference-counted for the wrapper's life. Tick starts a pending autoplay,
 * moves the position through the transformation manager, pushes position and draw parameters to
 * the effect system, and advances the effect at the speed multiplier. Roughly once a second it
 * deletes a finished effect or replays a looping one. Save and load carry whether it runs, its
 * position, speed, stop state, age and transformations, and rebuild the running effect from them.
 */
#include "engine/core/modelparts/OEffect.h"

#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// Effects that ran this long restart from their fast-forward point when a
// save is loaded; younger ones keep their age.
constexpr float kMaxRestoredLifeTimeSec = 3.0f;

IEffectSystem* Effects() {
    O_ASSERT(gEngine);
    // Every effect-system call goes through here, so a missing engine asserts rather than being
    // dereferenced.
    return gEngine->GetEffectSystem();
}

}  // namespace

OEffect::OEffect(OEffectProto* proto)
    : Proto(proto), Pos(proto->EffectProtoProperties.Blit), AutoPlayPending(proto->EffectProtoProperties.AutoPlay) {
    // Balanced by Release in the destructor; copying is deleted so the count stays paired.
    Proto->AddRef();
}

OEffect::~OEffect() {
    DeleteRunningEffect();
    Proto->Release();
}

void OEffect::DeleteRunningEffect() {
    if (InternalEffectIdx.IsValid()) Effects()->DeleteInternalEffect(InternalEffectIdx);
}

void OEffect::PlayEffect() {
    Stopped = false;
    O_ASSERT(Proto->InternalEffectProtoIdx.IsValid());
    const OEffectProto::sEffectProtoProperties& properties = Proto->EffectProtoProperties;
    IEffectSystem* effects = Effects();
    // Any running instance goes first, so playing again never leaves two instances for one effect.
    DeleteRunningEffect();
    effects->StartInternalEffect(InternalEffectIdx, Proto->InternalEffectProtoIdx, properties.Offset + Pos,
                                 FastForward ? properties.FastForwardInSec : 0.0f);
}

void OEffect::Tick(uint64_t tickCount, uint32_t ticksPerSecond) {
    if (AutoPlayPending) {
        AutoPlayPending = false;
        PlayEffect();
    }
    // Transformations do not move an effect that never started or was deleted after finishing.
    if (InternalEffectIdx.IsNotValid()) return;
    IEffectSystem* effects = Effects();
    const OEffectProto::sEffectProtoProperties& properties = Proto->EffectProtoProperties;
    if (TransformationManager) {
        TransformationManager->Tick(Pos, tickCount);
        const OVector2 at = properties.Offset + Pos;
        effects->SetPosition(InternalEffectIdx, at.x, at.y);
        effects->SetBlitExParameters(InternalEffectIdx, TransformationManager->GetBlitExParameters());
    }
    // At 60 ticks per second and multiplier 2, each tick advances the effect by 2/60 of a second.
    effects->Tick(InternalEffectIdx, SpeedMultiplier / static_cast<float>(ticksPerSecond));
    // About once a second, staggered by index so that many effects spread
    // their checks.
    if ((tickCount + static_cast<uint64_t>(static_cast<int32_t>(InternalEffectIdx))) % ticksPerSecond != 0) return;
    if (!effects->IsInternalEffectFinished(InternalEffectIdx)) return;
    if (!properties.Loop) {
        // After deletion IsFinished reports true through the invalid index.
        effects->DeleteInternalEffect(InternalEffectIdx);
        return;
    }
    // A loop plays again on the same emitter rather than a new one each time.
    effects->ReplayInternalEffect(InternalEffectIdx, properties.Offset + Pos, properties.FastForwardInSec);
}

void OEffect::SetPos(float x, float y) {
    // While a transformation places the effect by direct values, it owns the position.
    if (TransformationManager && !TransformationManager->CanSetPos()) return;
    Pos = OVector2(x, y);
    // The position is kept even without an instance, so the next PlayEffect starts there.
    if (InternalEffectIdx.IsNotValid()) return;
    const OVector2 at = Proto->EffectProtoProperties.Offset + Pos;
    Effects()->SetPosition(InternalEffectIdx, at.x, at.y);
}

void OEffect::Stop() {
    Stopped = true;
    Effects()->StopInternalEffect(InternalEffectIdx);
}

void OEffect::Restart() {
    Stopped = false;
    Effects()->RestartInternalEffect(InternalEffectIdx);
}

bool OEffect::IsFinished() {
    if (InternalEffectIdx.IsNotValid()) return true;
    return Effects()->IsInternalEffectFinished(InternalEffectIdx);
}

void OEffect::TickTransformations(uint64_t tickCount) {
    // Only Pos changes here; the effect system learns of it on the next Tick.
    if (TransformationManager) TransformationManager->Tick(Pos, tickCount);
}

void OEffect::SetTransformation(const char* transformationID) {
    // The answer is not needed: a null id simply leaves the pointer null.
    OTransformationManager::Replace(TransformationManager, transformationID);
}

void OEffect::AddTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    OTransformationManager::Extend(TransformationManager, transformationID);
}

void OEffect::RemoveTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    OTransformationManager::Shrink(TransformationManager, transformationID);
}

void OEffect::SaveGamePlay(OGameSaver& saver) const {
    const bool running = InternalEffectIdx.IsValid();
    saver.Write(running);
    saver.Write(Pos);
    saver.Write(SpeedMultiplier);
    saver.Write(Stopped);
    // The age is asked of the effect system only while the effect runs; otherwise 0 is written.
    saver.Write(running ? Effects()->GetInternalEffectLifeTime(InternalEffectIdx) : 0.0f);
    saver.Write(TransformationManager != nullptr);
    if (TransformationManager) TransformationManager->SaveGamePlay(saver);
}

void OEffect::LoadGamePlay(OGameSaver& saver) {
    // Cleared so that an autoplay on the next tick cannot override the restored state.
    AutoPlayPending = false;
    if (InternalEffectIdx.IsValid()) {
        // Only an autoplay effect runs before its saved state arrives.
        O_ASSERT_SOFT(Proto->EffectProtoProperties.AutoPlay);
        Effects()->DeleteInternalEffect(InternalEffectIdx);
        O_ASSERT_SOFT(InternalEffectIdx.IsNotValid());
    }
    bool running = false, stopped = false;
    float lifeTime = 0.0f;
    saver.Read(running);
    saver.Read(Pos);
    saver.Read(SpeedMultiplier);
    saver.Read(stopped);
    saver.Read(lifeTime);
    // A stopped effect comes back where it stood, not fast-forwarded.
    if (stopped) FastForward = false;
    if (running) PlayEffect();
    if (stopped) {
        // Set back after PlayEffect so that later plays fast-forward again.
        FastForward = true;
        Stopped = true;
        Effects()->StopInternalEffect(InternalEffectIdx);
    }
    // An age of 1.5 seconds is restored; 5 seconds leaves the effect at its fast-forward point; 0
    // means it did not run.
    if (lifeTime > 0.0f && lifeTime < kMaxRestoredLifeTimeSec && InternalEffectIdx.IsValid())
        Effects()->SetInternalEffectLifeTime(InternalEffectIdx, lifeTime);
    bool managed = false;
    saver.Read(managed);
    if (managed) {
        // A fresh, empty manager, as its LoadGamePlay requires; the one held before is dropped.
        TransformationManager.reset();
        TransformationManager = std::make_unique<OTransformationManager>();
        TransformationManager->LoadGamePlay(saver);
    }
}
