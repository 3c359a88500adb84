#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/entity/OEntity.h"
#include "game/entity/OObjectProto.h"

// An interactive object of an adventure scene. This part holds its looks:
// the fading visibility, its anchor, its hit test and selection marks, the
// model-part operations and the record. The presses, glints, hints, drags and
// rotations are still to come; until then a press does nothing.
class OObject final : public OEntity {
public:
    OObject() : OEntity(ENTITY_CLASS_OBJECT, ENTITY_STATE_NOT_CLICKABLE) {}
    // Deletes a running fade-out timer.
    ~OObject() override;

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The drag look stays hidden whatever the visibility.
    void SetVisible(bool visible, bool fade, bool updateHidden) override;
    bool IsMouseOver(OVector2 worldPos) override;
    void MarkMaps() override { MarkSelectionMap(); }
    void UnMarkMaps() override { UnMarkSelectionMap(); }
    void MarkSelectionMap();
    void UnMarkSelectionMap();
    // Without a pivot: the hint node, else the middle of the base part, else
    // of the selection part, else the position.
    OVector2 GetPos() override;
    // Scripted motion leaves the drag look alone.
    void SetTransformation(const std::string& transformationID) override;
    void AddTransformation(const std::string& transformationID) override;
    void HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                          const std::string& transformationID) override;
    void SetLightning(const std::string& transformationID) override;
    void PlayAnimation(const std::string& animationID, float startFrame) override;
    void PauseAnimation(const std::string& animationID) override;
    void SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) override;
    void HandleEffect(const std::string& effectID, const std::string& mode) override;
    void HandleVideo(const std::string& videoID, const std::string& mode) override;
    bool IsAlreadyClicked() override { return AlreadyClicked; }
    void SetAlreadyClicked(bool clicked) override { AlreadyClicked = clicked; }
    OVector2 GetRelocateOriginalPos() override { return RelocateOriginalPos; }
    void SaveGamePlay(OGameSaver& saver) override;
    // A record taken during a drag loads as a cancelled drag.
    void LoadGamePlay(OGameSaver& saver) override;

    OObjectProto* GetProto() const { return static_cast<OObjectProto*>(Proto); }

    bool SelectionMarked = false;
    OIdx FadeOutTimer;
    OVector2 RelocateOriginalPos;
    uint64_t EffectTimeTicks = 0;
    bool AlreadyClicked = false;
    float RotationStartAngle = 0.0f;
    float RotationStartMouseAngle = 0.0f;

private:
    // The drag-look parts that differ from their ordinary counterparts.
    std::vector<OIdx> DistinctRelocateElements() const;
};
