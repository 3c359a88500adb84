#pragma once

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"

// Particle effects: loaded effect files (proto indices) and running effects
// (effect indices), one emitter each.
class IEffectSystem {
public:
    virtual void DeleteAllInternalEffects() = 0;
    // With reuse, a loaded effect of the same name (any letter case) is
    // shared; -1 when the file cannot be loaded.
    virtual OIdx& LoadInternalEffectProto(OIdx& idx, const char* name, bool reuse) = 0;
    virtual void ReleaseInternalEffectProto(OIdx& idx) = 0;
    virtual OIdx& StartInternalEffect(OIdx& idx, OIdx protoIdx, OVector2 position, float fastForwardSec) = 0;
    // Starts a finished effect again as a new one of its file would start,
    // on the same index and emitter.
    virtual void ReplayInternalEffect(OIdx idx, OVector2 position, float fastForwardSec) = 0;
    virtual void DeleteInternalEffect(OIdx& idx) = 0;
    virtual void StopInternalEffect(OIdx idx) = 0;
    virtual void RestartInternalEffect(OIdx idx) = 0;
    virtual void Tick(OIdx idx, float seconds) = 0;
    virtual void Render(OIdx idx, const OVector2& offset) = 0;
    virtual void SetPosition(OIdx idx, float x, float y) = 0;
    virtual void SetBlitExParameters(OIdx idx, const IImage::sBlitExParameters& parameters) = 0;
    virtual bool IsInternalEffectFinished(OIdx idx) = 0;
    virtual void SetInternalEffectLifeTime(OIdx idx, float seconds) = 0;
    virtual float GetInternalEffectLifeTime(OIdx idx) = 0;

protected:
    // Deleted only as the system itself (OEffectSystem::Delete).
    ~IEffectSystem() = default;
};
