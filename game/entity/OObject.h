#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "game/entity/OEntity.h"
#include "game/entity/OObjectProto.h"

// An interactive object of an adventure scene: its interaction state decides
// what a press and a release on it do (actuations, pick-ups, a drag, a
// rotation) and which glint stars point the player to it. It also shows hint
// effects, fades in and out and runs the model-part operations of scripts.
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
    void OnMouseDown(OVector2 worldPos) override;
    void OnMouseUp(OVector2 worldPos) override;
    void CreateHintEffect(bool circleOnArrow) override;
    // Drag and rotation; the ends are called only for the object that the
    // game-play module names as dragged or rotated.
    void StartRelocate() override;
    void SetPosRelocate(float x, float y) override;
    void FinishRelocate() override;
    void CancelRelocate() override;
    void StartRotation() override;
    void UpdateRotation(float x, float y) override;
    void FinishRotation() override;
    void CancelRotation() override;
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
    bool IsRelocating() override { return Relocating; }
    void SaveGamePlay(OGameSaver& saver) override;
    // A record taken during a drag loads as a cancelled drag.
    void LoadGamePlay(OGameSaver& saver) override;

    OObjectProto* GetProto() const { return static_cast<OObjectProto*>(Proto); }

    bool SelectionMarked = false;
    OIdx FadeOutTimer;
    OVector2 RelocateOriginalPos;
    bool Relocating = false;
    uint64_t EffectTimeTicks = 0;
    bool AlreadyClicked = false;
    float RotationStartAngle = 0.0f;
    float RotationStartMouseAngle = 0.0f;

private:
    // Each drag-look part with its ordinary counterpart.
    std::array<std::pair<OIdx, OIdx>, 4> LookPairs() const;
    // The drag-look parts that differ from their ordinary counterparts.
    std::vector<OIdx> DistinctRelocateElements() const;
    // No drag, no rotation and no item held on the cursor.
    static bool HandsAreFree();
    // Whether the hands allow a press in the current state.
    bool PressAllowed() const;
    // The drag of a press: the module names the object, and it cannot be hit.
    void StartDrag(OVector2 worldPos);
    void QueueActuationMessage();
    void PickUp(OVector2 worldPos);
    // The scene manager learns that the last item is being picked up.
    void ReportLastItem();
    void TickGlints();
    // Ticks until the next star by state and difficulty; 0: none.
    uint64_t GlintDelay();
    void CreateGlintStar();
    // The mouse's angle around the position, in radians from straight up.
    float MouseAngle(float x, float y) const;
    void EndRelocate();
};
