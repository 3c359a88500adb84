#pragma once

#include "engine/_include/IEffectSystem.h"
#include "engine/core/OCollection.h"
#include "engine/core/Singleton.h"

class OInternalEffect;
class OInternalEffectProto;
namespace ParticleKit {
class CGraphics_Duvo;
class IParticleLibrary;
}  // namespace ParticleKit

// Particle effects over the particle kit: loaded effect files by proto index
// and running effects by effect index. The engine hands it the graphics
// device and the library (device attached) right after New; it owns both.
class OEffectSystem final : public IEffectSystem {
    O_SINGLETON(OEffectSystem);

public:
    // Fast-forwarding runs whole steps of this many per second.
    static constexpr float kFastForwardStepsPerSec = 19.0f;

    OEffectSystem(const OEffectSystem&) = delete;
    OEffectSystem& operator=(const OEffectSystem&) = delete;

    void SetDevice(ParticleKit::CGraphics_Duvo* device) { Device = device; }
    void SetLibrary(ParticleKit::IParticleLibrary* library) { Library = library; }
    ParticleKit::CGraphics_Duvo* GetDevice() const { return Device; }
    ParticleKit::IParticleLibrary* GetLibrary() const { return Library; }

    void DeleteAllInternalEffects() override;
    OIdx& LoadInternalEffectProto(OIdx& idx, const char* name, bool reuse) override;
    void ReleaseInternalEffectProto(OIdx& idx) override;
    OIdx& StartInternalEffect(OIdx& idx, OIdx protoIdx, OVector2 position, float fastForwardSec) override;
    void ReplayInternalEffect(OIdx idx, OVector2 position, float fastForwardSec) override;
    void DeleteInternalEffect(OIdx& idx) override;
    void StopInternalEffect(OIdx idx) override;
    void RestartInternalEffect(OIdx idx) override;
    void Tick(OIdx idx, float seconds) override;
    void Render(OIdx idx, const OVector2& offset) override;
    void SetPosition(OIdx idx, float x, float y) override;
    void SetBlitExParameters(OIdx idx, const IImage::sBlitExParameters& parameters) override;
    bool IsInternalEffectFinished(OIdx idx) override;
    void SetInternalEffectLifeTime(OIdx idx, float seconds) override;
    float GetInternalEffectLifeTime(OIdx idx) override;

    int32_t GetRunningCount() const { return InternalEffectCollection.GetOccupied(); }
    int32_t GetLoadedCount() const { return InternalEffectProtoCollection.GetOccupied(); }

private:
    OEffectSystem() = default;
    // Fatal while effects still run. Frees every file, releases the library's
    // device objects, destroys the library and deletes the device.
    ~OEffectSystem();

    // The live entry of an index, or null after the index warning.
    OInternalEffect* FindEffect(OIdx idx);
    OInternalEffectProto* FindProto(OIdx idx);
    OIdx ReuseProto(const char* name);

    ParticleKit::CGraphics_Duvo* Device = nullptr;
    ParticleKit::IParticleLibrary* Library = nullptr;
    OCollection<OInternalEffectProto*> InternalEffectProtoCollection;
    OCollection<OInternalEffect*> InternalEffectCollection;
};
