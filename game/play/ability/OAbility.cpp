/*
 * Builds the ability panel on OItemBar. An item that comes to rest starts a charge timer. Four
 * tick-timer indices drive the phases: charging, activating, the sheet's pop-up or hide, and the
 * sheet's clear. RestartTimer creates each one unsaved, and Tick checks each through TimerEnded,
 * which deletes a finished timer and reports it once. The active button builds sheet entities in
 * AbilityWorld and calls the script, and ClearAbilityMusicSheet and HideAbilityMusicSheet fade
 * them. Saving covers items and flags only; loading drops every timer and checks FirstItemIdx and
 * the target.
 */
#include "game/play/ability/OAbility.h"

#include <algorithm>
#include <memory>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "game/entity/OProtoCatalog.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/OWorld.h"

namespace {

constexpr char kSheetProto[] = "ability_world_ability_sheet";
// Filled with the target world id and a sign number from 1 to kSigns. For a target "garden" this
// gives "ability_world_garden_ability_sign1" through "...sign3". IsKnownTarget checks these exact
// names.
constexpr char kSignProto[] = "ability_world_%s_ability_sign%d";
constexpr int32_t kSigns = 3;
// Every item flies into the one button; its corner lies half the button up
// and left of the curve.
const sItemBarLook kLook = {1, OVector2(247.0f, 911.0f), 0.0f, OVector2(41.5f, 43.5f), "object_to_ability"};
constexpr char kFadeOut[] = "ability_fade_out";
constexpr char kBadFirstItem[] = "OAbility::LoadGamePlay - Invalid first item";
constexpr char kBadTarget[] = "OAbility::LoadGamePlay - Unknown target world";

// Whole ticks of that many seconds at the tick rate; in double, so that
// 2.6 seconds at 60 ticks make 156, not 155.
int32_t SecondsToTicks(int32_t tickFps, double seconds) { return static_cast<int32_t>(tickFps * seconds); }

// The formatted text is handed to the script system as the event call. The id must be a valid C
// string.
void CallEvent(const char* format, const char* id) {
    OScriptSystem::G()->CallEventFunction(String_Format(format, id).c_str());
}

}  // namespace

OAbility::OAbility() : OItemBar(kLook) {}

// Deletes any running timer from the logic's tick timer. Without a Logic, StopTimer only resets
// the index.
OAbility::~OAbility() {
    for (OIdx* timer : {&AbilityChargingTimer, &AbilityActivatingTimer, &MusicSheetTimer, &MusicSheetClearTimer})
        StopTimer(*timer);
}

bool OAbility::AddItem(const std::string& name, OVector2 from) {
    std::unique_ptr<sItem> item = NewItem();
    item->Name = name;
    item->Visible = true;
    // Flight 0 from the given screen point towards the button.
    SetItemFlightPath(*item, 0, from);
    Items.push_back(std::move(item));
    const int32_t last = static_cast<int32_t>(Items.size()) - 1;
    // The newest item becomes the first visible one. With two items and FirstItemIdx 1, adding a
    // third gives last 2, so FirstItemIdx becomes 2.
    if (last >= FirstItemIdx) FirstItemIdx = last;
    Changed = true;
    return true;
}

void OAbility::DeleteItem(const std::string& name) {
    auto found = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return item->Name == name; });
    // Only the first item with that name is removed. The charge is dropped and AbilityItemUsed is
    // set only when one was found. Clamping and Changed happen either way.
    if (found != Items.end()) {
        Items.erase(found);
        AbilityCharge = false;
        AbilityItemUsed = true;
    }
    ClampFirstItemIdx();
    Changed = true;
}

void OAbility::ClampFirstItemIdx() {
    const int32_t count = static_cast<int32_t>(Items.size());
    // With 0 or 1 items the index is 0. With 3 items and index 5 it becomes 2, and a negative
    // index becomes 0.
    if (count < 2) FirstItemIdx = 0;
    if (FirstItemIdx > count - 1) FirstItemIdx = count - 1;
    if (FirstItemIdx < 0) FirstItemIdx = 0;
}

void OAbility::ReturnMouseItem(const OVector2& from) {
    OItemBar::ReturnMouseItem(from);
    // Set after the base returns the item; the flag is saved.
    MouseItemReturned = true;
}

// The indices are not saved, so neither are the timers: a continue would
// bring them back with nobody to end them.
void OAbility::RestartTimer(OIdx& timer, int32_t ticks) {
    // Stopping first keeps one index from leaving a second, orphaned timer in the logic.
    StopTimer(timer);
    timer = Logic->GetTickTimer()->AddTimer(0, ticks);
    // It is left out of the tick timer's save, matching the unsaved index.
    Logic->GetTickTimer()->SetTimerNotSaved(timer);
}

void OAbility::StopTimer(OIdx& timer) {
    if (timer.IsValid() && Logic) Logic->GetTickTimer()->DeleteTimer(timer);
    timer = -1;
}

bool OAbility::TimerEnded(OIdx& timer) {
    // A valid index requires a Logic here. An invalid index returns false at once, so a timer ends
    // at most once.
    if (timer.IsNotValid() || !Logic->GetTickTimer()->IsTimerFinished(timer)) return false;
    StopTimer(timer);
    Changed = true;
    return true;
}

void OAbility::ClearAbilityWorld() {
    if (AbilityWorld) AbilityWorld->DeleteAllEntities();
}

void OAbility::Tick(int32_t tickFps) {
    TimerEnded(AbilityChargingTimer);
    TimerEnded(AbilityActivatingTimer);
    // The sheet's entities go when a pop-up or hide animation ends with the sheet down. A raised
    // sheet stays.
    if (TimerEnded(MusicSheetTimer) && !MusicSheetShown) ClearAbilityWorld();
    // The clear timer always empties the ability world, whatever the sheet state.
    if (TimerEnded(MusicSheetClearTimer)) ClearAbilityWorld();
    // Stored before the flights move because OnItemArrived, which has no rate parameter, reads it.
    TickFps = tickFps;
    OItemBar::Tick();
}

void OAbility::OnItemArrived(sItem&) { StartCharge(TickFps); }

void OAbility::StartCharge(int32_t tickFps) {
    Changed = true;
    // A second arrival during a charge does not restart it. At 60 ticks the charge lasts 156
    // ticks.
    if (AbilityChargingTimer.IsValid()) return;
    AbilityCharge = true;
    RestartTimer(AbilityChargingTimer, SecondsToTicks(tickFps, kChargingSeconds));
}

void OAbility::OnAbilityChargedButtonPressed() {
    // Ends the charge early. AbilityCharge stays set, so IsCharged reads true afterwards.
    StopTimer(AbilityChargingTimer);
    // A nook, when one is open, takes precedence over the world for the event's id.
    const char* id = Logic->GetActiveNook() ? Logic->GetActiveNookID() : Logic->GetActiveWorldID();
    CallEvent(script_event::kOnAbilityChargedButtonPressed, id);
    Changed = true;
}

void OAbility::ActivateAbility(const std::string& targetWorldID) {
    AbilityItemUsed = false;
    Changed = true;
    AbilityActivated = true;
    AbilityActivatedTargetWorld = targetWorldID;
    // Runs for 204 ticks. Until then IsActivating is true and the active button is ignored.
    RestartTimer(AbilityActivatingTimer, kActivatingTicks);
}

// The sheet waits for the activation to end: raising it earlier would find
// the activating timer still running.
void OAbility::OnAbilityActiveButtonPressed() {
    // Ignored while a sheet animation runs, before any activation, or while the activation is
    // still running.
    if (MusicSheetTimer.IsValid() || !AbilityActivated || AbilityActivatingTimer.IsValid()) return;
    MusicSheetShown = !MusicSheetShown;
    Changed = true;
    // Counted at a fixed 60 ticks per second: 90 ticks to raise the sheet, 60 to lower it.
    RestartTimer(MusicSheetTimer, SecondsToTicks(60, MusicSheetShown ? kSheetPopUpSeconds : kSheetHideSeconds));
    O_PLAY_ASSERT(!AbilityActivatedTargetWorld.empty(), "!AbilityActivatedTargetWorld.empty()");
    // Clearing first keeps repeated presses from stacking sheets.
    ClearAbilityWorld();
    AddSheetEntity(kSheetProto, MusicSheetShown ? "ability_sheet_pop_up" : "ability_sheet_hide");
    for (int32_t sign = 1; sign <= kSigns; ++sign)
        AddSheetEntity(String_Format(kSignProto, AbilityActivatedTargetWorld.c_str(), sign),
                       MusicSheetShown ? "ability_sign_pop_up" : "ability_sign_hide");
    CallEvent(script_event::kOnAbilityActiveButtonPressed, AbilityActivatedTargetWorld.c_str());
}

// Nothing is built without an ability world. The description is freed on return, and the
// transformation is applied only if the new entity can be found.
void OAbility::AddSheetEntity(const std::string& protoName, const char* transformation) {
    if (!AbilityWorld) return;
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName.c_str()));
    desc->Pos = OVector2(0, 0);
    const OEntity::sEntityID id = OEntity::CreateWithImages(*desc, AbilityWorld);
    if (OEntity* entity = AbilityWorld->GetEntityByID(id.Class, id.Index)) entity->AddTransformation(transformation);
}

void OAbility::ClearAbilityMusicSheet() {
    if (!AbilityActivated || AbilityActivatingTimer.IsValid()) return;
    // A running pop-up or hide is cut to a 60-tick fade. A sheet at rest and raised is lowered
    // through the button press instead. That press needs AbilityActivated still true, so the
    // activation is cleared only afterwards.
    if (MusicSheetTimer.IsValid()) {
        RestartTimer(MusicSheetTimer, kSheetFadeTicks);
        if (AbilityWorld) AbilityWorld->AddTransformationToAllEntities(kFadeOut);
    } else if (MusicSheetShown) {
        OnAbilityActiveButtonPressed();
    }
    Changed = true;
    AbilityActivated = false;
    AbilityActivatedTargetWorld.clear();
    // 42 ticks later Tick empties the ability world.
    RestartTimer(MusicSheetClearTimer, kSheetClearTicks);
}

void OAbility::HideAbilityMusicSheet() {
    if (!MusicSheetShown || OVariables::G()->ScriptVariables.KeepAbilityMusicSheetOnScreen) return;
    // A sheet at rest is lowered by the same toggle the button uses.
    if (MusicSheetTimer.IsNotValid()) {
        OnAbilityActiveButtonPressed();
        return;
    }
    // During an animation the sheet is marked down and fades over 60 ticks instead.
    RestartTimer(MusicSheetTimer, kSheetFadeTicks);
    MusicSheetShown = false;
    if (AbilityWorld) AbilityWorld->AddTransformationToAllEntities(kFadeOut);
}

// The active button raises the target's signs: a target without them, or
// an activation without a target, would end the game at the next press.
bool OAbility::IsKnownTarget() const {
    // An empty target is valid only when no activation is loaded.
    if (AbilityActivatedTargetWorld.empty()) return !AbilityActivated;
    // Without the catalog the signs cannot be checked, so the target is rejected.
    if (!OProtoCatalog::Exists()) return false;
    for (int32_t sign = 1; sign <= kSigns; ++sign)
        if (!OProtoCatalog::G()->ProtoCollection.contains(
                String_Format(kSignProto, AbilityActivatedTargetWorld.c_str(), sign)))
            return false;
    return true;
}

void OAbility::SaveGamePlay(OGameSaver& saver) const {
    // The items go first; LoadGamePlay reads them in the same position.
    SaveItems(saver);
    // The HUD rebuilds the panel after a load.
    saver.Write(true);
    saver.Write(MouseItemReturned);
    saver.Write(FirstItemIdx);
    saver.Write(AbilityCharge);
    saver.Write(AbilityItemUsed);
    saver.Write(AbilityActivated);
    saver.Write(AbilityActivatedTargetWorld);
    saver.Write(ChargedButtonPressRequested);
}

// The timers are not saved: a panel saved while charging or activating
// comes back charged or activated, with the sheet down.
void OAbility::LoadGamePlay(OGameSaver& saver) {
    LoadItems(saver);
    // Reads into Changed the constant true that SaveGamePlay writes.
    saver.Read(Changed);
    saver.Read(MouseItemReturned);
    saver.Read(FirstItemIdx);
    const int32_t count = static_cast<int32_t>(Items.size());
    // Index 0 is allowed with no items. With 3 items, index 3 or -1 throws. The thrown value is a
    // C string.
    if (FirstItemIdx < 0 || (FirstItemIdx > 0 && FirstItemIdx >= count)) throw kBadFirstItem;
    saver.Read(AbilityCharge);
    saver.Read(AbilityItemUsed);
    saver.Read(AbilityActivated);
    saver.Read(AbilityActivatedTargetWorld);
    if (!IsKnownTarget()) throw kBadTarget;
    saver.Read(ChargedButtonPressRequested);
    // The old indices are dropped without deleting timers, since their timers were never saved.
    for (OIdx* timer : {&AbilityChargingTimer, &AbilityActivatingTimer, &MusicSheetTimer, &MusicSheetClearTimer})
        *timer = -1;
    MusicSheetShown = false;
}
