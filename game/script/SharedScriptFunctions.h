#pragma once

#include "_sdk/luakit/State.h"
#include "game/script/ScriptEntityFunctions.h"
#include "game/script/SoundScriptFunctions.h"
#include "game/world/ILogic.h"

// The entity look-up of the script systems whose module has one world at a
// time (the menu, the cut-scenes): the world id a script passes is checked
// for its type and otherwise ignored; the entity is found in the current
// world of the module's logic. No module or no logic is no current world.
template <class System>
struct CurrentWorldLookup {
    static constexpr const char* kFunctionName = System::kScriptFunctionContext;
    static IWorld* GetWorld(const char* /*worldID*/) {
        const auto* module = System::GetModule();
        ILogic* logic = module ? module->GetLogic() : nullptr;
        return logic ? logic->GetCurrentWorld() : nullptr;
    }
};

// The functions that game play shares with the menu and the cut-scenes:
// entity visibility and model, sounds other than music, lightning.
namespace SharedScriptFunctions {

template <class Lookup>
void Register(luakit::State& state) {
    using F = ScriptEntityFunctions<Lookup>;
    state.registerFunction("_SetEntityVisible", &F::SetEntityVisibleOnly);
    state.registerFunction("_SetEntityVisibleWithFade", &F::SetEntityVisibleOnlyWithFade);
    state.registerFunction("_SetEntityInvisibleButNotBecomeGhost", &F::SetEntityInvisibleButNotBecomeGhost);
    state.registerFunction("_SetEntityInvisibleButNotBecomeGhostWithFade",
                           &F::SetEntityInvisibleButNotBecomeGhostWithFade);
    state.registerFunction("_SetEntityTransformation", &F::SetEntityTransformation);
    state.registerFunction("_AddEntityTransformation", &F::AddEntityTransformation);
    state.registerFunction("_RemoveEntityTransformation", &F::RemoveEntityTransformation);
    state.registerFunction("_PlayEntityAnimation", &F::PlayEntityAnimation);
    state.registerFunction("_HandleEntityEffect", &F::HandleEntityEffect);
    state.registerFunction("_HandleEntityVideo", &F::HandleEntityVideo);
    SoundScriptFunctions::RegisterShared(state);
}

// The shared set and a transformation for every entity of the world.
template <class Lookup>
void RegisterWithTransformationToAll(luakit::State& state) {
    Register<Lookup>(state);
    state.registerFunction("_AddEntityTransformationToAllEntity",
                           &ScriptEntityFunctions<Lookup>::AddEntityTransformationToAllEntity);
}

}  // namespace SharedScriptFunctions
