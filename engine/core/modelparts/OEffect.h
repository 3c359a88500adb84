#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OIdx.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/OVector2.h"

class OEffectProto;
class OGameSaver;

// One particle effect inside a model or an effect widget: it starts itself
// on its first tick when its proto says autoplay, can be fast-forwarded,
// stopped, restarted and looped, follows its position and transformations
// at a speed multiplier, and goes into save games.
class OEffect {
public:
    // References the proto for the effect's life.
    explicit OEffect(OEffectProto* proto);
    // Deletes the running effect and releases the proto.
    ~OEffect();
    OEffect(const OEffect&) = delete;
    OEffect& operator=(const OEffect&) = delete;

    void Tick(uint64_t tickCount, uint32_t ticksPerSecond);
    // Starts again from the beginning (fast-forwarded unless a stopped
    // effect is being restored).
    void PlayEffect();
    // Ignored while a transformation places the effect by direct values.
    void SetPos(float x, float y);
    // Both pass the index as it is: on an effect that does not run they warn.
    void Stop();
    void Restart();
    // True while no effect runs.
    bool IsFinished();
    void SetSpeedMultiplier(float multiplier) { SpeedMultiplier = multiplier; }

    // Moves the position along the running transformations, if any.
    void TickTransformations(uint64_t tickCount);
    // A null id leaves the effect without transformations.
    void SetTransformation(const char* transformationID);
    void AddTransformation(const char* transformationID);
    void RemoveTransformation(const char* transformationID);

    // No section marker: the owner writes its own.
    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);

    OEffectProto* GetProto() const { return Proto; }
    OIdx GetInternalEffectIdx() const { return InternalEffectIdx; }
    const OVector2& GetPos() const { return Pos; }
    float GetSpeedMultiplier() const { return SpeedMultiplier; }
    bool IsStopped() const { return Stopped; }
    OTransformationManager* GetTransformations() const { return TransformationManager.get(); }

private:
    void DeleteRunningEffect();

    OEffectProto* Proto;
    OIdx InternalEffectIdx = -1;
    OVector2 Pos;
    float SpeedMultiplier = 1.0f;
    bool Stopped = false;
    bool AutoPlayPending;
    bool FastForward = true;  // false only while a stopped effect is restored
    std::unique_ptr<OTransformationManager> TransformationManager;
};
