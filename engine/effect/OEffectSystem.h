#pragma once

#include "engine/_include/IEffectSystem.h"
#include "engine/core/Singleton.h"

// The effect system. No effect file loads and no effect starts yet: loads
// and starts give -1, and every query answers as for an index that names
// nothing.
class OEffectSystem final : public IEffectSystem {
    O_SINGLETON(OEffectSystem);

public:
    OEffectSystem() = default;
    ~OEffectSystem() = default;
    OEffectSystem(const OEffectSystem&) = delete;
    OEffectSystem& operator=(const OEffectSystem&) = delete;

    void DeleteAllInternalEffects() override {}
    OIdx& LoadInternalEffectProto(OIdx& idx, const char* name, bool reuse) override;
    void ReleaseInternalEffectProto(OIdx& idx) override { idx = -1; }
    OIdx& StartInternalEffect(OIdx& idx, OIdx protoIdx, OVector2 position, float fastForwardSec) override;
    void DeleteInternalEffect(OIdx& idx) override { idx = -1; }
    void StopInternalEffect(OIdx idx) override {}
    void RestartInternalEffect(OIdx idx) override {}
    void Tick(OIdx idx, float seconds) override {}
    void Render(OIdx idx, const OVector2& offset) override {}
    void SetPosition(OIdx idx, float x, float y) override {}
    void SetBlitExParameters(OIdx idx, const IImage::sBlitExParameters& parameters) override {}
    bool IsInternalEffectFinished(OIdx idx) override { return true; }
    void SetInternalEffectLifeTime(OIdx idx, float seconds) override {}
    float GetInternalEffectLifeTime(OIdx idx) override { return 0.0f; }
};
