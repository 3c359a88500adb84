#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/entity/ODumbProto.h"
#include "game/entity/OEntity.h"

// A decoration: a picture, animation, effect or video the player cannot
// click. It may delete itself a fixed time after its creation, and spawns
// rain-drop decorations inside its model's rain-drop maps.
class ODumb final : public OEntity {
public:
    ODumb() : OEntity(ENTITY_CLASS_DUMB, ENTITY_STATE_INVALID) {}
    // Deletes a running fade-out timer.
    ~ODumb() override;

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    void SetVisible(bool visible, bool fade, bool updateHidden) override;
    void HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                          const std::string& transformationID) override;
    // Without a pivot: the position plus half of each of the two base parts.
    OVector2 GetPos() override;
    void SetLightning(const std::string& transformationID) override;
    void PlayAnimation(const std::string& animationID, float startFrame) override;
    void PauseAnimation(const std::string& animationID) override;
    void SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) override;
    // An effect the model does not have is passed over in silence.
    void HandleEffect(const std::string& effectID, const std::string& mode) override;
    void HandleVideo(const std::string& videoID, const std::string& mode) override;
    void SaveGamePlay(OGameSaver& saver) override;
    void LoadGamePlay(OGameSaver& saver) override;

    ODumbProto* GetProto() const { return static_cast<ODumbProto*>(Proto); }

    uint64_t CreationTick = 0;
    OIdx FadeOutTimer;
    std::vector<uint64_t> EffectTimeTicks;  // per rain-drop map: ticks until its next drop

private:
    bool SelfDestructionDue(uint64_t tick, int32_t tickFps);
    void TickRainDrops(int32_t tickFps);
    // Ticks until the next drop on that map; 0 for a map without area.
    uint64_t RainDropDelay(OIdx map, int32_t tickFps);
    void MakeRainDrop(OIdx map);
};
