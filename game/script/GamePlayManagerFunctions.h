#pragma once

#include <cstdint>

#include "_sdk/luakit/State.h"
#include "game/script/ScriptEntityFunctions.h"

// What the handlers below share, whatever the world look-up.
namespace script_manager {

// Each named member of the game variables takes the value; an unknown name
// logs "<function> - Unknown id: <name>" and changes nothing.
void SetVariableInt(const char* name, int32_t value);
void SetVariableBool(const char* name, bool value);
void SetVariableString(const char* name, const char* value);
void EnableButton(const char* name, bool enabled);
// There are no float variables: nothing changes.
void SetVariableFloat(const char* name, float value);
// There are no float variables: always 0, with a warning for every name but
// the one the mini-game scripts ask for.
float GetVariableFloat(const char* name);

// The active profile's trophies; an unknown trophy is fatal.
void AchieveTrophy(const char* trophyID);
void AddIntValueToTrophy(const char* trophyID, int32_t value);
void AddUniqueStringToTrophy(const char* trophyID, const char* text);
// Of the extra chapter's progress while the game plays it, else the story's.
int32_t GetDifficulty();
// The script starts its puzzle: the skip countdown starts afresh. Any
// argument is ignored.
void MiniGameStart();
// Nothing to do.
void MiniGameEnd();

// The inventory's items by name; the point is on the screen, where the
// item's flight starts from.
void AddInventoryItem(const char* name, int32_t x, int32_t y);
void DeleteInventoryItem(const char* name);

// The state an adventure actuation of that kind gives the entity, and the
// id it registers.
struct sAdventureActuation {
    EntityState State;
    const char* ID;
};
sAdventureActuation AdventureActuation(const char* kind);

// The entity takes the state, then the hint manager the registration.
void RegisterMagnifier(OEntity* entity, const char* worldID, const char* stateName, const char* nookID);
void RegisterArrow(OEntity* entity, const char* worldID, const char* stateName, const char* targetWorldID);
void RegisterActuation(OEntity* entity, const char* worldID, EntityState state, const char* id);

// The bar of the current reverse or spirit hidden-object scene takes or
// gives up the item; fatal while no such scene is current.
void AddReverseHOItem(const char* name, int32_t x, int32_t y);
void DeleteReverseHOItem(const char* name);
void AddSpiritHOItem(const char* name, int32_t x, int32_t y);
void DeleteSpiritHOItem(const char* name);

}  // namespace script_manager

// The script functions that set the game variables and button switches
// (and the mini-game's disc swap), count trophies, read the difficulty,
// register hint targets with the hint manager, fill the inventory and tell
// the mini-game manager of the puzzle's start. Like the entity functions,
// the handlers reach the worlds through the script system's look-up
// `Lookup`.
template <class Lookup>
class GamePlayManagerFunctions {
public:
    static OEntity* Entity(const char* worldID, const char* scriptID) {
        return ScriptEntityFunctions<Lookup>::Entity(worldID, scriptID);
    }

    static void RegisterMagnifier(const char* worldID, const char* scriptID, const char* stateName,
                                  const char* nookID) {
        script_manager::RegisterMagnifier(Entity(worldID, scriptID), worldID, stateName, nookID);
    }
    static void RegisterArrow(const char* worldID, const char* scriptID, const char* stateName,
                              const char* targetWorldID) {
        script_manager::RegisterArrow(Entity(worldID, scriptID), worldID, stateName, targetWorldID);
    }
    static void RegisterAdventureActuation(const char* worldID, const char* scriptID, const char* kind) {
        OEntity* entity = Entity(worldID, scriptID);
        const script_manager::sAdventureActuation actuation = script_manager::AdventureActuation(kind);
        script_manager::RegisterActuation(entity, worldID, actuation.State, actuation.ID);
    }
    static void RegisterAbilityActuation(const char* worldID, const char* scriptID, const char* action) {
        script_manager::RegisterActuation(Entity(worldID, scriptID), worldID, ENTITY_STATE_ABILITY, action);
    }
    static void RegisterReverseHOActuation(const char* worldID, const char* scriptID, const char* action) {
        script_manager::RegisterActuation(Entity(worldID, scriptID), worldID, ENTITY_STATE_ACTUATION_REVERSE_HO,
                                          action);
    }

    // All of them, as the game play offers them, by manager.
    static void RegisterAll(luakit::State& state) {
        using F = GamePlayManagerFunctions;
        state.registerFunction("_SetVariableInt", &script_manager::SetVariableInt);
        state.registerFunction("_SetVariableBool", &script_manager::SetVariableBool);
        state.registerFunction("_SetVariableString", &script_manager::SetVariableString);
        state.registerFunction("_SetVariableFloat", &script_manager::SetVariableFloat);
        state.registerFunction("_GetVariableFloat", &script_manager::GetVariableFloat);
        state.registerFunction("_EnableButton", &script_manager::EnableButton);

        state.registerFunction("_RegisterMagnifier", &F::RegisterMagnifier);
        state.registerFunction("_RegisterArrow", &F::RegisterArrow);
        state.registerFunction("_RegisterAdventureActuation", &F::RegisterAdventureActuation);
        state.registerFunction("_RegisterAbilityActuation", &F::RegisterAbilityActuation);
        state.registerFunction("_RegisterReverseHOActuation", &F::RegisterReverseHOActuation);

        state.registerFunction("_AchieveTrophy", &script_manager::AchieveTrophy);
        state.registerFunction("_AddIntValueToTrophy", &script_manager::AddIntValueToTrophy);
        state.registerFunction("_AddUniqueStringToTrophy", &script_manager::AddUniqueStringToTrophy);

        state.registerFunction("_GetDifficulty", &script_manager::GetDifficulty);

        state.registerFunction("_AddInventoryItem", &script_manager::AddInventoryItem);
        state.registerFunction("_DeleteInventoryItem", &script_manager::DeleteInventoryItem);
        state.registerFunction("_MiniGameStart", &script_manager::MiniGameStart);
        state.registerFunction("_MiniGameEnd", &script_manager::MiniGameEnd);

        state.registerFunction("_AddReverseHOItem", &script_manager::AddReverseHOItem);
        state.registerFunction("_DeleteReverseHOItem", &script_manager::DeleteReverseHOItem);
        state.registerFunction("_AddSpiritHOItem", &script_manager::AddSpiritHOItem);
        state.registerFunction("_DeleteSpiritHOItem", &script_manager::DeleteSpiritHOItem);
    }
};
