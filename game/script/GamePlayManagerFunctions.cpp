#include "game/script/GamePlayManagerFunctions.h"

#include <cstring>
#include <string>

#include "engine/main/Logger/ILogger.h"
#include "game/main/OProfile.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/play/items/OInventory.h"

namespace script_manager {
namespace {

constexpr char kGaugePercent[] = "mg_17_Gauge01Percent";

// The member's new value, or the function's warning naming the unknown id.
template <typename T, typename V>
void SetNamed(T* member, V value, const char* functionName, const char* name) {
    if (member)
        *member = value;
    else
        O_WARNING("%s - Unknown id: %s", functionName, name);
}

}  // namespace

void SetVariableInt(const char* name, int32_t value) {
    SetNamed(OVariables::G()->FindInt(name), value, "_SetVariableInt", name);
}

void SetVariableBool(const char* name, bool value) {
    SetNamed(OVariables::G()->FindBool(name), value, "_SetVariableBool", name);
}

void SetVariableString(const char* name, const char* value) {
    SetNamed(OVariables::G()->FindString(name), value, "_SetVariableString", name);
}

void EnableButton(const char* name, bool enabled) {
    SetNamed(OVariables::G()->FindButton(name), enabled, "_EnableButton", name);
}

void SetVariableFloat(const char*, float) {}

float GetVariableFloat(const char* name) {
    if (std::strcmp(name, kGaugePercent) != 0) O_WARNING("_GetVariableFloat - Unknown id: %s", name);
    return 0.0f;
}

void AchieveTrophy(const char* trophyID) { OProfile::G()->TrophiesData.SetAchieved(trophyID); }

void AddIntValueToTrophy(const char* trophyID, int32_t value) {
    OProfile::G()->TrophiesData.AddIntValue(trophyID, value);
}

void AddUniqueStringToTrophy(const char* trophyID, const char* text) {
    OProfile::G()->TrophiesData.AddUniqueString(trophyID, text);
}

int32_t GetDifficulty() { return OProfile::G()->GetProgressData()->Difficulty; }

sAdventureActuation AdventureActuation(const char* kind) {
    if (std::strcmp(kind, "pushable_cursor") == 0)
        return {ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR, OHintManager::kClick};
    if (std::strcmp(kind, "pickup_cursor") == 0)
        return {ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR, OHintManager::kClick};
    return {ENTITY_STATE_ACTUATION, kind};
}

void RegisterMagnifier(OEntity* entity, const char* worldID, const char* stateName, const char* nookID) {
    entity->SetState(OScriptSystem::StringToEntityState(stateName));
    OHintManager::G()->RegisterMagnifier(worldID, entity->ScriptID, nookID);
}

void RegisterArrow(OEntity* entity, const char* worldID, const char* stateName, const char* targetWorldID) {
    entity->SetState(OScriptSystem::StringToEntityState(stateName));
    OHintManager::G()->RegisterArrow(worldID, entity->ScriptID, targetWorldID);
}

void RegisterActuation(OEntity* entity, const char* worldID, EntityState state, const char* id) {
    entity->SetState(state);
    OHintManager::G()->RegisterActuation(id, worldID, entity->ScriptID);
}

void AddInventoryItem(const char* name, int32_t x, int32_t y) {
    OInventory::G()->AddItem(name, OVector2(static_cast<float>(x), static_cast<float>(y)));
}

void DeleteInventoryItem(const char* name) { OInventory::G()->DeleteItem(name); }

}  // namespace script_manager
