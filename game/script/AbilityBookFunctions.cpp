/*
 * Exposes ability-panel and book actions to Lua. Each wrapper fetches its singleton on every call
 * and forwards, turning integer script coordinates into a float point.
 * RegisterAbilityBookFunctions binds the wrappers under underscore-prefixed names.
 */
#include "game/script/AbilityBookFunctions.h"

#include <cstdint>

#include "_sdk/luakit/State.h"
#include "game/main/OGame.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"

namespace {

OAbility* Ability() { return OAbility::G(); }
// Script coordinates arrive as integers; items take float positions.
OVector2 Point(int32_t x, int32_t y) { return OVector2(static_cast<float>(x), static_cast<float>(y)); }

void AddAbilityItem(const char* name, int32_t x, int32_t y) { Ability()->AddItem(name, Point(x, y)); }
void DeleteAbilityItem(const char* name) { Ability()->DeleteItem(name); }
bool IsItemInAbility(const char* name) { return Ability()->HasItem(name); }
bool IsAbilityCharging() { return Ability()->IsCharging(); }
bool IsAbilityCharged() { return Ability()->IsCharged(); }
bool IsAbilityActivated() { return Ability()->IsActivated(); }
// The HUD presses the button on its next tick.
void PressAbilityChargedButton() { Ability()->ChargedButtonPressRequested = true; }
void ActivateAbility(const char* targetWorldID) { Ability()->ActivateAbility(targetWorldID); }
void ClearAbilityMusicSheet() { Ability()->ClearAbilityMusicSheet(); }
void HideAbilityMusicSheet() { Ability()->HideAbilityMusicSheet(); }

// While OGame's ExtraChapter is set, the extra chapter's book manager takes the item; otherwise
// the main story's manager does.
void AddBookItem(const char* name, int32_t x, int32_t y) {
    if (OGame::G()->ExtraChapter)
        OBookManagerCE::G()->AddItem(name, Point(x, y));
    else
        OBookManager::G()->AddItem(name, Point(x, y));
}

}  // namespace

// The quoted names are the ones scripts call, and each maps to one wrapper above.
void RegisterAbilityBookFunctions(luakit::State& state) {
    state.registerFunction("_AddAbilityItem", &AddAbilityItem);
    state.registerFunction("_DeleteAbilityItem", &DeleteAbilityItem);
    state.registerFunction("_IsItemInAbility", &IsItemInAbility);
    state.registerFunction("_IsAbilityCharging", &IsAbilityCharging);
    state.registerFunction("_IsAbilityCharged", &IsAbilityCharged);
    state.registerFunction("_PressAbilityChargedButton", &PressAbilityChargedButton);
    state.registerFunction("_ActivateAbility", &ActivateAbility);
    state.registerFunction("_IsAbilityActivated", &IsAbilityActivated);
    state.registerFunction("_ClearAbilityMusicSheet", &ClearAbilityMusicSheet);
    state.registerFunction("_HideAbilityMusicSheet", &HideAbilityMusicSheet);
    state.registerFunction("_AddBookItem", &AddBookItem);
}
