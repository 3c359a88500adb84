#pragma once

#include "game/entity/OEntity.h"

class IWorld;

// The worlds of the game-play module's logic, as its script functions look
// them up.
struct GamePlayLookup {
    static constexpr const char* kFunctionName =
        "OScriptSystem::RegisterScriptFunctions::ScriptFunctionClass::ScriptFunction";
    static IWorld* GetWorld(const char* worldID);
    static OEntity::sEntityID GetRelocatedEntityID();
};
