/*
 * Carries the player's mouse and pinch input from a game view to the entities of its world. A
 * mouse position is turned into a world position through the zoom and the view port's offset and
 * stored on the game-play module. From there HitEntity, the hover tracking and the drag and
 * rotation code read it, and UpdateMouse asks the shared cursor set for the cursor that the
 * hovered entity and any held item call for. A release first reaches the entity under it, may then
 * be swallowed by the pick-up guard, and only then ends a drag, a rotation or a held item. Tick
 * turns the two tracked touches into zoom and offset.
 */
#include "game/view/OGameViewBase.h"

#include <algorithm>
#include <vector>

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameViewMouses.h"
#include "game/main/OGame.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/hog/ActiveHOBars.h"
#include "game/play/PlayAssert.h"
#include "game/play/ability/OAbility.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// The release that ends the press which picked something up stays within
// this squared distance of the pick-up point and is swallowed. Objects note
// that point in world coordinates, so the release is compared there too.
constexpr float kPickUpGuardSquared = 900.0f;
// Spreading the fingers by this squared distance adds a tenth to the zoom.
constexpr float kPinchStepSquared = 22500.0f;
// Example: two fingers 200 apart (40000 squared) spread to 250 (62500): the gap of 22500 gives
// zoom 1.0 + 0.1 = 1.1 from a start zoom of 1.
constexpr float kPinchStepZoom = 0.1f;
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 2.0f;

// While a world switch waits, no entity can be hovered or hit.
bool SwitchWaits() { return !OGameManager::G()->PendingWorld.WorldID.empty(); }

float DistanceSq(const OVector2& a, const OVector2& b) {
    const OVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}


}  // namespace

OGameViewBase::OGameViewBase() { O_PLAY_ASSERT(OGameManager::Exists(), "OGameManager::IsInstance()"); }

OGameViewBase::~OGameViewBase() {
    // A subclass must clear Created before this destructor runs.
    O_PLAY_ASSERT(!Created, "!Created");
    if (IsEnabled()) SetEnabled(false);
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

void OGameViewBase::OnCreated() {
    O_PLAY_ASSERT(GameLogic, "GameLogic");
    O_PLAY_ASSERT(World, "World");
    O_PLAY_ASSERT(RenderTarget, "RenderTarget");
    O_PLAY_ASSERT(ViewPort, "ViewPort");
    Created = true;
}

// Both flags must be set: the view's own, from OnCreated, and the game-play module's.
bool OGameViewBase::InputOpen() const { return Created && OGameManager::Exists() && OGameManager::G()->Created; }

OVector2 OGameViewBase::ScreenToWorldPos(const OVector2& p) {
    const float halfW = static_cast<float>(GetWidth()) / 2.0f;
    const float halfH = static_cast<float>(GetHeight()) / 2.0f;
    // Zoom scales around the view's centre. Example: a 1366 by 1024 view at zoom 2 maps screen x
    // 783 to 683 + 100 / 2 = 733, before the offset is added.
    const OVector2 t((p.x - halfW) / PinchZoom.Zoom + halfW, (p.y - halfH) / PinchZoom.Zoom + halfH);
    return t + ViewPort->GetOffset() - ViewPort->GetPos();
}

OVector2 OGameViewBase::WorldToScreenPos(const OVector2& p) {
    const float halfW = static_cast<float>(GetWidth()) / 2.0f;
    const float halfH = static_cast<float>(GetHeight()) / 2.0f;
    const OVector2 t = p - ViewPort->GetOffset() + ViewPort->GetPos();
    // The same steps undone in reverse order: world x 733 at zoom 2 with no offset maps back to
    // (733 - 683) * 2 + 683 = 783.
    return OVector2((t.x - halfW) * PinchZoom.Zoom + halfW, (t.y - halfH) * PinchZoom.Zoom + halfH);
}

bool OGameViewBase::IsInViewPort(const OVector2& p) {
    const OVector2 pos = ViewPort->GetPos();
    // The bounds are strict, so a point on the view port's edge counts as outside.
    return p.x > pos.x && p.y > pos.y && p.x < pos.x + static_cast<float>(ViewPort->GetWidth()) &&
           p.y < pos.y + static_cast<float>(ViewPort->GetHeight());
}

bool OGameViewBase::IsInView(const OVector2& p) {
    return p.x > 0.0f && p.y > 0.0f && p.x < static_cast<float>(GetWidth()) && p.y < static_cast<float>(GetHeight());
}

bool OGameViewBase::IsMouseInWorld() {
    // This tests the module's world position, with 0 included, not the view's screen position.
    const OVector2 m = OGameManager::G()->MousePos;
    return World && m.x >= 0.0f && m.y >= 0.0f && m.x < static_cast<float>(World->GetWidth()) &&
           m.y < static_cast<float>(World->GetHeight());
}

OEntity* OGameViewBase::Find(const OEntity::sEntityID& id) {
    // An invalid index or a view with no world gives null without asking the world.
    return World && id.Index.IsValid() ? World->GetEntityByID(id.Class, id.Index) : nullptr;
}

OEntity* OGameViewBase::Relocated() {
    OEntity* dragged = Find(OGameManager::G()->RelocatedEntityID);
    return dragged && dragged->IsRelocating() ? dragged : nullptr;
}

OEntity* OGameViewBase::Rotated() {
    OEntity* rotated = Find(OGameManager::G()->RotatedEntityID);
    return rotated && rotated->GetState() == ENTITY_STATE_NOT_CLICKABLE ? rotated : nullptr;
}

void OGameViewBase::CancelDragAndRotation() {
    if (OEntity* dragged = Relocated()) dragged->CancelRelocate();
    if (OEntity* rotated = Rotated()) rotated->CancelRotation();
}

bool OGameViewBase::ItemHeld() { return (OInventory::Exists() && OInventory::G()->HoldsItem()) || HOBarHoldsItem(); }

void OGameViewBase::ReturnHeldItems(const OVector2& pos) {
    if (OInventory::Exists() && OInventory::G()->HoldsItem()) OInventory::G()->ReturnMouseItem(pos);
    for (OItemBar* bar : ActiveHOBars())
        if (bar->HoldsItem()) bar->ReturnMouseItem(pos);
}

void OGameViewBase::UpdateMouseOverEntity() {
    // Hovering needs the mouse inside the view, the view port and the world, with no world switch
    // waiting; otherwise the hovered id becomes none, (0, -1).
    const bool allowed = !MouseOutOfView && IsInViewPort(MousePos) && IsInView(MousePos) && IsMouseInWorld() &&
                         !SwitchWaits();
    const OEntity::sEntityID none(0, -1);
    const OEntity::sEntityID id = allowed ? World->GetSelectableEntityIDAtPos(OGameManager::G()->MousePos) : none;
    // The hover events are sent only on a change: the old entity is told it was left before the
    // new one is told it was entered.
    if (id == MouseOverEntityID) return;
    if (OEntity* left = Find(MouseOverEntityID)) left->OnMouseLeave();
    MouseOverEntityID = id;
    if (OEntity* entered = Find(id)) entered->OnMouseEnter();
}

int32_t OGameViewBase::CursorState() {
    OEntity* hovered = Find(MouseOverEntityID);
    int32_t state = hovered ? hovered->GetState() : 0;
    OGameManager* game = OGameManager::G();
    // While an item is held or something is dragged, the cursor shows a grab. Actuation states
    // keep their own cursor, and so does a magnifier, but only while no pick-up point is pending.
    if (ItemHeld() || game->RelocatedEntityID.Index.IsValid()) {
        const bool magnifier = state == ENTITY_STATE_MAGNIFIER && game->RelocateStartPos.IsNull();
        if (state != ENTITY_STATE_ACTUATION && state != ENTITY_STATE_ACTUATION_WITH_NORMAL_CURSOR && !magnifier)
            state = OGameViewMouses::kStateGrab;
    }
    // A rotation shows the grab cursor whatever is hovered.
    if (game->RotatedEntityID.Index.IsValid()) state = OGameViewMouses::kStateGrab;
    return state;
}

void OGameViewBase::UpdateMouse() {
    O_PLAY_ASSERT(OGameViewMouses::Exists(), "OGameViewMouses::IsInstance()");
    OGameViewMouses* mouses = OGameViewMouses::G();
    // The cursor set is shared by every view, and this flag stops a nested call from running while
    // an update is under way.
    if (mouses->Updating) return;
    mouses->Updating = true;
    UpdateMouseOverEntity();
    const OVector2 worldPos = OGameManager::G()->MousePos;
    if (IsInView(MousePos) && IsMouseInWorld()) {
        // A drag or rotation follows the mouse only while it is inside the view and the world.
        if (OEntity* dragged = Relocated()) dragged->SetPosRelocate(worldPos.x, worldPos.y);
        if (OEntity* rotated = Rotated()) rotated->UpdateRotation(worldPos.x, worldPos.y);
    }
    const int32_t state = CursorState();
    if (state != mouses->ActiveMouseOverEntityState) mouses->SetActiveMouse(state);
    mouses->Updating = false;
}

void OGameViewBase::OnMouseMove(float x, float y) {
    // Moves are ignored during a pinch and while game play is loading.
    if (!InputOpen() || PinchZoom.Active || OGame::G()->LoadGamePlay) return;
    MousePos = OVector2(x, y);
    OGameManager::G()->MousePos = ScreenToWorldPos(MousePos);
    UpdateMouse();
}

OEntity* OGameViewBase::HitEntity(const OVector2& p) {
    if (!IsInViewPort(p) || !IsInView(p) || !IsMouseInWorld() || SwitchWaits()) return nullptr;
    const OEntity::sEntityID id = World->GetSelectableEntityIDAtPos(OGameManager::G()->MousePos);
    if (!id.Index.IsValid()) return nullptr;
    OEntity* entity = World->GetEntityByID(id.Class, id.Index);
    O_PLAY_ASSERT(entity, "entity");
    return entity;
}

bool OGameViewBase::OnMouseDown(int32_t button, float x, float y) {
    if (!InputOpen()) return false;
    OGameManager* game = OGameManager::G();
    // During a pinch or a drag the press is consumed without reaching the module or any entity.
    if (PinchZoom.Active || game->RelocatedEntityID.Index.IsValid()) return true;
    const OVector2 pos(x, y);
    game->OnMouseDown(pos, button);
    game->MousePos = ScreenToWorldPos(pos);
    OEntity* entity = HitEntity(pos);
    // While an item is held, only a magnifier gets the press. The click sound is chosen by the
    // entity's state after its press handler has run.
    if (entity && (!ItemHeld() || entity->GetState() == ENTITY_STATE_MAGNIFIER)) {
        entity->OnMouseDown(game->MousePos);
        UpdateMouse();
        if (entity->GetState() != ENTITY_STATE_CLICKABLE_WITHOUT_CLICK_SOUND && OSoundManager::Exists())
            OSoundManager::G()->PlaySfxAtPosition("good_click", pos, false);
    }
    // Any press on the world puts the ability's music sheet away.
    if (OAbility::Exists()) OAbility::G()->HideAbilityMusicSheet();
    // Every press that gets past the input check is reported as handled.
    return true;
}

bool OGameViewBase::OnMouseUp(int32_t button, float x, float y) {
    if (!InputOpen()) return false;
    if (PinchZoom.Active) return true;
    OGameManager* game = OGameManager::G();
    const OVector2 pos(x, y);
    game->MousePos = ScreenToWorldPos(pos);
    // The entity under the release gets it before the guard below can swallow it.
    if (OEntity* entity = HitEntity(pos)) {
        entity->OnMouseUp(game->MousePos);
        UpdateMouse();
    }
    // A release within 30 world units of the pick-up point is swallowed, and nothing is dropped or
    // returned. Example: a point (500, 400) and a release at (520, 410) give 500, which is under
    // 900, so the release is swallowed.
    if (!game->RelocateStartPos.IsNull() && DistanceSq(game->RelocateStartPos, game->MousePos) < kPickUpGuardSquared) {
        game->RelocateStartPos = OVector2();
        return true;
    }
    if (OEntity* dragged = Relocated()) {
        O_PLAY_ASSERT(!dragged->ScriptID.empty(), "!e->ScriptID.empty()");
        OScriptSystem* scripts = OScriptSystem::G();
        // The script gets the dragged entity's state name and script id before its release event
        // is called.
        scripts->EventData.String = OEntity::GetStateName(dragged->GetState());
        scripts->EventData.ScriptID = dragged->ScriptID;
        scripts->CallEventFunction(
            String_Format(script_event::kOnObjectRelocateMouseUp, dragged->ScriptID.c_str()).c_str());
        // The script may have put it in its place already.
        if (game->RelocatedEntityID == dragged->EntityID) dragged->CancelRelocate();
    }
    if (OEntity* rotated = Rotated()) rotated->FinishRotation();
    // Any item still held goes back to its bar at the release's screen position.
    ReturnHeldItems(pos);
    return true;
}

void OGameViewBase::OnMouseOver() {
    if (InputOpen()) MouseOutOfView = false;
}

void OGameViewBase::OnMouseOut() {
    if (!InputOpen()) return;
    // Leaving the view cancels any drag and rotation, then clears the hover through UpdateMouse.
    CancelDragAndRotation();
    MouseOutOfView = true;
    UpdateMouse();
}

bool OGameViewBase::OnKeyDown(int32_t key) {
    // A key is reported as handled in every case, also when shortcuts are off or a modal widget is
    // open.
    if (!InputOpen()) return true;
    if (!OSettings::Exists() || !OSettings::G()->KeyboardShortcutsEnabled) return true;
    OMessageWindow* window = GetMessageWindow();
    if (window && window->ModalWidget) return true;
    OGameManager::G()->HandleKeyboardShortcut(key);
    return true;
}

void OGameViewBase::Tick(uint64_t, int32_t) {
    sPinchZoom& pz = PinchZoom;
    if (!pz.Active) return;
    const float distanceSq = DistanceSq(pz.Touch0, pz.Touch1);
    // The zoom is recomputed only when the fingers have a gap that differs from the start one,
    // then clamped to 1 to 2.
    if (distanceSq > 0.0f && distanceSq != pz.StartDistanceSq)
        pz.Zoom = (distanceSq - pz.StartDistanceSq) / kPinchStepSquared * kPinchStepZoom + pz.StartZoom;
    pz.Zoom = std::clamp(pz.Zoom, kMinZoom, kMaxZoom);
    OVector2 offset;
    // This branch needs StartZoom above Zoom, and Zoom is at least 1, so the divisor is never 0.
    // Example: StartZoom 1.5 and Zoom 1.25 give a factor of 0.5, an offset halfway between the
    // rest and the start offsets.
    if (pz.StartZoom > pz.Zoom) {
        // Zooming out heads for the rest offset and lands on it at zoom 1.
        offset = pz.RestOffset + (pz.StartOffset - pz.RestOffset) * ((pz.Zoom - 1.0f) / (pz.StartZoom - 1.0f));
    } else {
        // Example: fingers centred 100 right of the view's centre, StartZoom 1 and Zoom 2: g is
        // 50, so the offset becomes StartOffset plus 50 in x.
        const OVector2 g = (pz.StartCenter - pz.ViewCenter) * (pz.StartZoom / pz.Zoom);
        offset = pz.StartOffset - ((pz.ViewCenter + g) - pz.StartCenter);
    }
    ViewPort->SetZoom(pz.Zoom);
    ViewPort->SetOffset(offset);
}

void OGameViewBase::SaveGamePlay(OGameSaver& saver) {
    // LoadGamePlay reads the marker, the offset and the fade data back in this same order.
    saver.WriteMarker();
    saver.Write(ViewPort->GetOffset());
    FadeData.SaveGamePlay(saver);
}

void OGameViewBase::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    OVector2 offset;
    saver.Read(offset);
    FadeData.LoadGamePlay(saver);
}
