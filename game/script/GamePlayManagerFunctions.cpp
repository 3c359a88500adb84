/*
 * Implements the non-template handlers behind GamePlayManagerFunctions. Setters find a named
 * member in the game variables and write it, falling back to the disc swap's three names. Trophy
 * and difficulty calls go to the profile. Hint-target registration first sets the entity's state.
 * Inventory and hidden-object bar edits finish the file. Unknown variable names warn and change
 * nothing.
 */
#include "game/script/GamePlayManagerFunctions.h"

#include <cstring>
#include <string>

#include "engine/main/Logger/ILogger.h"
#include "game/main/OProfile.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/minigame/OMinigameManager.h"

namespace script_manager {
namespace {

// GetVariableFloat answers this name with 0 and no warning.
constexpr char kGaugePercent[] = "mg_17_Gauge01Percent";
constexpr char kReplaceDiscs[] = "ReplaceDiscs_111_mg";
constexpr char kDisc1[] = "Disc01_111_mg";
constexpr char kDisc2[] = "Disc02_111_mg";

// The mini-game manager's disc swap answers three of the variable names.
bool* MinigameBool(const char* name) {
    // Reached only when the variables have no bool of that name, so a variable sharing the name
    // wins over the swap flag.
    return std::strcmp(name, kReplaceDiscs) == 0 ? &OMinigameManager::G()->ReplaceDiscs.Active : nullptr;
}
std::string* MinigameString(const char* name) {
    if (std::strcmp(name, kDisc1) == 0) return &OMinigameManager::G()->ReplaceDiscs.Disc1Name;
    if (std::strcmp(name, kDisc2) == 0) return &OMinigameManager::G()->ReplaceDiscs.Disc2Name;
    return nullptr;
}

// The member's new value, or the function's warning naming the unknown id.
template <typename T, typename V>
void SetNamed(T* member, V value, const char* functionName, const char* name) {
    // For strings, the const char* value is assigned into the std::string member, which copies the
    // text.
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
    bool* member = OVariables::G()->FindBool(name);
    // Setting ReplaceDiscs_111_mg true starts the swap that OMinigameManager::Tick advances. Every
    // active tick looks up both disc names in the active world, and a missing disc is fatal.
    SetNamed(member ? member : MinigameBool(name), value, "_SetVariableBool", name);
}

void SetVariableString(const char* name, const char* value) {
    std::string* member = OVariables::G()->FindString(name);
    SetNamed(member ? member : MinigameString(name), value, "_SetVariableString", name);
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

// Dropping the skip timer makes OMinigameManager::Tick start a new countdown of full length.
void MiniGameStart() { OMinigameManager::G()->RestartSkipTimer(); }
void MiniGameEnd() {}

int32_t GetDifficulty() { return OProfile::G()->GetProgressData()->Difficulty; }

sAdventureActuation AdventureActuation(const char* kind) {
    // Two cursor kinds get their own states and register kClick. Any other text becomes the id
    // itself, with the plain actuation state; that pointer is the caller's and is used at once.
    if (std::strcmp(kind, "pushable_cursor") == 0)
        return {ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR, OHintManager::kClick};
    if (std::strcmp(kind, "pickup_cursor") == 0)
        return {ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR, OHintManager::kClick};
    return {ENTITY_STATE_ACTUATION, kind};
}

void RegisterMagnifier(OEntity* entity, const char* worldID, const char* stateName, const char* nookID) {
    // The state is set first, then the hint manager registers the entity's ScriptID under the
    // world.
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

namespace {

OReverseHOManager::sInventoryData& ReverseBar() {
    OReverseHOManager::sInventoryData* bar = OReverseHOManager::G()->GetInventoryData();
    // One check here serves all handlers that use the reverse bar.
    O_PLAY_ASSERT(bar, "OReverseHOManager::G()->GetInventoryData()");
    return *bar;
}

OSpiritHOManager::sInventoryData& SpiritBar() {
    OSpiritHOManager::sInventoryData* bar = OSpiritHOManager::G()->GetInventoryData();
    O_PLAY_ASSERT(bar, "OSpiritHOManager::G()->GetInventoryData()");
    return *bar;
}

// Builds the same integer-to-float point that the inventory handler uses.
OVector2 ScreenPoint(int32_t x, int32_t y) { return OVector2(static_cast<float>(x), static_cast<float>(y)); }

}  // namespace

void AddReverseHOItem(const char* name, int32_t x, int32_t y) { ReverseBar().AddItem(name, ScreenPoint(x, y)); }
void DeleteReverseHOItem(const char* name) { ReverseBar().DeleteItem(name); }
void AddSpiritHOItem(const char* name, int32_t x, int32_t y) { SpiritBar().AddItem(name, ScreenPoint(x, y)); }
void DeleteSpiritHOItem(const char* name) { SpiritBar().DeleteItem(name); }

}  // namespace script_manager
