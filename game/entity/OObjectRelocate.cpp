/*
 * Drags and rotates an object under the cursor. A drag remembers the start position, lifts the
 * model to a top layer and swaps plain parts for drag-look parts. Finishing and cancelling both
 * end in EndRelocate, which swaps the parts back, restores the layer, clears the game manager's
 * drag record and leaves the object in its pick-up state. A rotation keeps the starting object and
 * mouse angles and turns the object by how far the mouse has swept around it.
 */
#include <cmath>

#include "engine/_include/IModel.h"
#include "game/entity/OObject.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/script/ScriptEventNames.h"

namespace {
// Over everything else of the model collection while dragged.
constexpr int32_t kDragLayer = 9999;
// 180/π converts the radians of atan2 into the degrees that SetAngle and the rotation step use.
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void OObject::StartRelocate() {
    RelocateOriginalPos = Pos;
    Relocating = true;
    // EndRelocate puts back the prototype's Layer.
    Model->SetLayer(kDragLayer);
    // A drag look that is its ordinary counterpart ends up shown.
    for (const auto& [look, plain] : LookPairs())
        if (plain.IsValid()) Model->SetActive(plain, false);
    for (const auto& [look, plain] : LookPairs())
        if (look.IsValid()) Model->SetActive(look, true);
    RaiseScriptEvent(script_event::kOnObjectRelocateStarted, GetStateName(State), ScriptID);
}

void OObject::SetPosRelocate(float x, float y) {
    const OIdx grab = GetProto()->MapIndices.RelocateNodeIdx;
    // Keeps the grab node under the cursor: with the node at (10, 20) relative to the object, a
    // cursor at (100, 200) puts the object at (90, 180).
    const OVector2 pos = grab.IsValid() ? OVector2(x, y) - Model->GetNodePosRelative(grab) : OVector2(x, y);
    SetPos(pos.x, pos.y);
    if (!OVariables::G()->ScriptVariables.CallEventUpdateRelocatePos) return;
    RaiseScriptEvent(script_event::kOnObjectPosRelocateUpdatedX, "", ScriptID, Pos.x);
    RaiseScriptEvent(script_event::kOnObjectPosRelocateUpdatedY, "", ScriptID, Pos.y);
}

void OObject::FinishRelocate() {
    RaiseScriptEvent(script_event::kOnObjectRelocateFinished, GetStateName(State), ScriptID);
    EndRelocate();
}

void OObject::CancelRelocate() {
    // The position is restored before the event, so scripts see the object back where it started.
    SetPos(RelocateOriginalPos.x, RelocateOriginalPos.y);
    RaiseScriptEvent(script_event::kOnObjectRelocateCancelled, GetStateName(State), ScriptID);
    EndRelocate();
}

void OObject::EndRelocate() {
    if (Model) {
        for (const auto& [look, plain] : LookPairs()) {
            // A look that equals its plain part is switched off and straight back on, so it stays
            // shown.
            if (look.IsNotValid() || !Model->IsActive(look)) continue;
            Model->SetActive(look, false);
            if (plain.IsValid()) Model->SetActive(plain, true);
        }
        Model->SetLayer(Layer);
    }
    RelocateOriginalPos = OVector2();
    Relocating = false;
    if (OGameManager::Exists()) {
        OGameManager::G()->RelocatedEntityID = sEntityID(0, -1);
        OGameManager::G()->RelocateStartPos = OVector2();
    }
    State = ENTITY_STATE_PICKUP_TO_CURSOR;
}

float OObject::MouseAngle(float x, float y) const { return std::atan2(x - Pos.x, Pos.y - y); }

void OObject::StartRotation() {
    OGameManager* game = OGameManager::G();
    RotationStartAngle = GetAngle();
    RotationStartMouseAngle = MouseAngle(game->MousePos.x, game->MousePos.y);
    game->RotatedEntityID = EntityID;
    State = ENTITY_STATE_NOT_CLICKABLE;
    RaiseScriptEvent(script_event::kOnObjectRotationStarted, GetStateName(State), ScriptID);
}

void OObject::UpdateRotation(float x, float y) {
    if (!Model) return;
    // With a start angle of 30 and the mouse swept from 0 to π/2 radians, the angle becomes 30 +
    // 90 = 120 degrees; the sum is not wrapped.
    SetAngle(RotationStartAngle + (MouseAngle(x, y) - RotationStartMouseAngle) * kDegreesPerRadian);
    RaiseScriptEvent(script_event::kOnObjectRotationUpdated, "", ScriptID, GetAngle());
}

void OObject::FinishRotation() {
    RotationStartAngle = 0.0f;
    RotationStartMouseAngle = 0.0f;
    OGameManager::G()->RotatedEntityID = sEntityID(0, -1);
    State = ENTITY_STATE_ROTATE_WITH_CURSOR;
    if (const float step = GetProto()->FixedAngleRotationDegree; step > 0.0f) {
        // Rounds to the nearest step, with halves going up: with a step of 45, an angle of 100
        // becomes floor(122.5 / 45) · 45 = 90, and 112.5 becomes 135.
        SetAngle(std::floor((GetAngle() + step * 0.5f) / step) * step);
        RaiseScriptEvent(script_event::kOnObjectRotationUpdated, "", ScriptID, GetAngle());
    }
    RaiseScriptEvent(script_event::kOnObjectRotationFinished, "", ScriptID, GetAngle());
}

void OObject::CancelRotation() {
    // Only the mouse angle is cleared; RotationStartAngle keeps the value just restored.
    SetAngle(RotationStartAngle);
    RotationStartMouseAngle = 0.0f;
    OGameManager::G()->RotatedEntityID = sEntityID(0, -1);
    State = ENTITY_STATE_ROTATE_WITH_CURSOR;
    RaiseScriptEvent(script_event::kOnObjectRotationCancelled, GetStateName(State), ScriptID);
}
