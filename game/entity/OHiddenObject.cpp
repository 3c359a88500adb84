/*
 * Behaviour of one item in a hidden-object scene. A click is allowed only while the item is
 * clickable and nothing is being dragged or rotated. It tells the scene manager the clicked slot,
 * starts a 60-tick report timer, shows the found picture with its fade, plays a sound and raises a
 * script event. Tick watches the fade-out timer, which ends with the item hidden, and the report
 * timer, which hands the ScriptID to the scene manager. Both timers are saved with the item and
 * deleted when it is destroyed.
 */
#include "game/entity/OHiddenObject.h"

#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/main/Logger/ILogger.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {
// Model operations on -2 reach every part.
constexpr int32_t kWholeModel = -2;
// The found picture shows over everything.
constexpr int32_t kFoundLayer = 9999;
constexpr int32_t kReportTicks = 60;
constexpr int32_t kFoundFadeTicks = 120;
constexpr const char* kFoundTransformation = "common_hog_item_fadeout";
constexpr const char* kFoundSound = "object_found";
}  // namespace

OHiddenObject::~OHiddenObject() {
    // Without a world there is no tick timer to reach, so the timers are left as they are.
    if (!World) return;
    for (OIdx* timer : {&FadeOutTimer, &ClickedTimer})
        if (timer->IsValid()) GetTickTimer()->DeleteTimer(*timer);
}

void OHiddenObject::Init(const sDesc& desc, IWorld* world) {
    InitWithModel(desc, world, static_cast<OHiddenObjectProto*>(desc.Proto)->ModelCollectionID,
                  static_cast<OHiddenObjectProto*>(desc.Proto)->Layer);
    // An immediate tick brings the model to the current tick count right after creation.
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OHiddenObject::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    // A finished fade-out hides the item here, before the report check.
    EndFinishedFadeOut(FadeOutTimer);
    if (ClickedTimer.IsValid() && GetTickTimer()->IsTimerFinished(ClickedTimer)) {
        GetTickTimer()->DeleteTimer(ClickedTimer);
        OHOGManager::G()->OnItemEntityClickedTimerFinished(ScriptID);
    }
    // A hidden item skips its model tick, so its animations stop.
    if (!Hidden) Model->Tick(tick, tickFps);
}

void OHiddenObject::SetVisible(bool visible, bool fade, bool updateHidden) {
    SetVisibleFading(visible, fade, updateHidden, FadeOutTimer, {GetProto()->MapIndices.FoundMapIdx});
}

void OHiddenObject::OnMouseDown(OVector2 worldPos) {
    if (State == ENTITY_STATE_NOT_CLICKABLE) return;
    if (OGameManager::Exists() && (OGameManager::G()->RelocatedEntityID.Index.IsValid() ||
                                   OGameManager::G()->RotatedEntityID.Index.IsValid()))
        return;
    OHOGManager* scenes = OHOGManager::G();
    const OHOGManager::sHOGData* list = scenes->GetHOGData();
    // The slot is -1 when no list is active or the item's name is not in it. Changed asks the
    // manager to refresh.
    scenes->ClickedItemSlot = list ? list->GetSlotOfItemName(ScriptID) : -1;
    scenes->Changed = true;
    // ShowFound makes the item not clickable, so a second click cannot reach this point while the
    // report timer runs.
    O_ASSERT(ClickedTimer.IsNotValid());
    ClickedTimer = GetTickTimer()->AddTimer(0, kReportTicks);
    ShowFound();
    // The sound plays at the item's anchor from GetPos, not at the click.
    OSoundManager::G()->PlaySfxAtPosition(kFoundSound, GetPos(), false);
    RaiseScriptEvent(script_event::kOnHiddenObjectClicked, GetStateName(State), ScriptID);
}

void OHiddenObject::StartFoundFadeOut() { ShowFound(); }

void OHiddenObject::ShowFound() {
    State = ENTITY_STATE_NOT_CLICKABLE;
    const OIdx found = GetProto()->MapIndices.FoundMapIdx;
    // The whole model goes off first and then the found part goes on, so only the found picture is
    // left.
    Model->SetActive(kWholeModel, false);
    Model->SetActive(found, true);
    Model->SetLayer(kFoundLayer);
    Model->SetTransformation(found, kFoundTransformation, GetTickCount());
    // A fade-out already running, for example from SetVisible, is kept rather than restarted.
    if (FadeOutTimer.IsNotValid()) FadeOutTimer = GetTickTimer()->AddTimer(0, kFoundFadeTicks);
}

bool OHiddenObject::IsMouseOver(OVector2 worldPos) {
    // A found item, or one not yet made clickable, ignores the mouse.
    if (State == ENTITY_STATE_NOT_CLICKABLE) return false;
    O_ASSERT(Model);
    O_ASSERT(GetProto()->MapIndices.SelectionMapIdx.IsValid());
    return Model->IsPosInside(GetProto()->MapIndices.SelectionMapIdx, worldPos);
}

void OHiddenObject::MarkSelectionMap() {
    MarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx);
}

void OHiddenObject::UnMarkSelectionMap() {
    UnMarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx);
}

OVector2 OHiddenObject::GetPos() {
    const OHiddenObjectProto::sMapIndices& m = GetProto()->MapIndices;
    return GetAnchorPos(m.HintNodeIdx, m.BaseMapIdx, m.SelectionMapIdx);
}

void OHiddenObject::CreateHintEffect(bool circleOnArrow) {
    const OVector2 anchor = GetPos();
    if (!World->GetLogic()->GetActiveNook() && OGameManager::Exists())
        OGameManager::G()->MoveCameraToShowWorldPos(anchor.x, anchor.y);
    // The ring size comes from the area of the selection part.
    const char* proto = HintProtoForSelection(GetProto()->MapIndices.SelectionMapIdx);
    PlayHintSound(anchor);
    CreateHintEntity(proto, anchor);
    RaiseScriptEvent(script_event::kOnHiddenObjectHint, "", ScriptID);
}

void OHiddenObject::SaveGamePlay(OGameSaver& saver) {
    // The item's own fields come before the entity's shared record, and LoadGamePlay must read
    // them in this same order.
    saver.Write(SelectionMarked);
    saver.Write(FadeOutTimer);
    saver.Write(ClickedTimer);
    OEntity::SaveGamePlay(saver);
}

void OHiddenObject::LoadGamePlay(OGameSaver& saver) {
    saver.Read(SelectionMarked);
    saver.Read(FadeOutTimer);
    saver.Read(ClickedTimer);
    OEntity::LoadGamePlay(saver);
}
