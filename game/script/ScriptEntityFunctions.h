/*
 * Script-facing entity functions in two layers. Non-template helpers in script_entity hold the
 * checks and side effects, and the ScriptEntityFunctions template wraps them as static handlers
 * whose world and entity come from a look-up class. Each handler resolves the world, then the
 * entity, asserting on either miss. Handlers that reach a model, animation, effect, video, layer
 * or direction first check for a model and do nothing after a warning. RegisterAll binds the whole
 * set to Lua names, while other registrations can bind a subset or other variants under the same
 * names.
 */
#pragma once

#include <cstdint>

#include "_sdk/luakit/State.h"
#include "game/entity/OEntity.h"
#include "game/script/OScriptSystem.h"
#include "game/world/IWorld.h"

// What the handlers below share, whatever the look-up.
namespace script_entity {

// The world of that id, fatal ("w") when the look-up found none.
IWorld* RequireWorld(IWorld* world, const char* functionName);
// The entity of that script id in the world, fatal ("e") when none.
OEntity* RequireEntity(IWorld* world, const char* scriptID, const char* functionName);

// Fatal while a continued game play is being created and restored.
void RequireNoGamePlayLoading(const char* functionName);
// Collection below 1 and INVALID_LAYER take the prototype's.
void CreateEntity(IWorld* world, const char* scriptID, const char* protoName, float x, float y,
                  int32_t modelCollectionID, int32_t layer);
// Warns only for the magnifier and arrow state names and never blocks the call.
void WarnObsoleteState(const char* worldID, const char* scriptID, const char* stateName);
// Also shows or hides the world's back arrow when the entity is in the back state.
void SetVisibleWithBackArrow(OEntity* entity, bool visible, bool fade);
// An empty id changes nothing.
void AddTransformation(OEntity* entity, const char* transformationID);
// Same rule as AddTransformation: an empty id is skipped.
void RemoveTransformation(OEntity* entity, const char* transformationID);
// False, with a warning naming the world and the entity, when the entity has
// no model for the function to reach (a swarm's members own theirs).
bool HasModel(OEntity* entity, const char* worldID, const char* scriptID, const char* functionName);
// Whether the entity is the one in the drag that `relocated` names.
bool IsDragged(OEntity* entity, OEntity::sEntityID relocated);
// The dragged entity finishes its drag before it moves.
void SetPosition(OEntity* entity, OEntity::sEntityID relocated, float x, float y);
// Only the dragged entity's drag is cancelled.
void CancelRelocate(OEntity* entity, OEntity::sEntityID relocated);

}  // namespace script_entity

// The script functions that create, delete and change the entities of a
// module's worlds. Handlers cannot see the calling state, so each script
// system names its own look-up `Lookup`, a class with
//   static IWorld* GetWorld(const char* worldID);   // null when none
//   static constexpr const char* kFunctionName;      // context of its asserts
//   static OEntity::sEntityID GetRelocatedEntityID(); // the dragged object
// and registers the handlers it offers.
template <class Lookup>
class ScriptEntityFunctions {
public:
    // The world id goes to the look-up unread here; a null result fails the assert under the
    // look-up's context name.
    static IWorld* World(const char* worldID) {
        return script_entity::RequireWorld(Lookup::GetWorld(worldID), Lookup::kFunctionName);
    }
    // Looks up the world first, so a bad world id fails before the entity is searched.
    static OEntity* Entity(const char* worldID, const char* scriptID) {
        return script_entity::RequireEntity(World(worldID), scriptID, Lookup::kFunctionName);
    }
    // The entity when it has a model, else null after a warning.
    static OEntity* ModelEntity(const char* worldID, const char* scriptID, const char* functionName) {
        // A missing entity is fatal, while a missing model only warns and yields null, which the
        // callers below test before use.
        OEntity* entity = Entity(worldID, scriptID);
        return script_entity::HasModel(entity, worldID, scriptID, functionName) ? entity : nullptr;
    }

    static void CreateEntity(const char* worldID, const char* scriptID, const char* protoName, float x, float y,
                             int32_t modelCollectionID, int32_t layer) {
        // Checked before the world look-up, so a create during loading fails on this assert even
        // with a valid world.
        script_entity::RequireNoGamePlayLoading(Lookup::kFunctionName);
        script_entity::CreateEntity(World(worldID), scriptID, protoName, x, y, modelCollectionID, layer);
    }
    static void DeleteEntity(const char* worldID, const char* scriptID) {
        // Only the world is looked up; whether the script id exists is left to the world's own
        // delete.
        World(worldID)->DeleteEntityFromScript(scriptID);
    }
    static void SetEntityState(const char* worldID, const char* scriptID, const char* stateName) {
        // The warning comes first and the state is still set, even for an obsolete name.
        script_entity::WarnObsoleteState(worldID, scriptID, stateName);
        // The state name is turned into an entity state by the script system's converter before it
        // reaches the entity.
        Entity(worldID, scriptID)->SetState(OScriptSystem::StringToEntityState(stateName));
    }
    static void SetEntityVisible(const char* worldID, const char* scriptID, bool visible) {
        // The game play version, in which the back arrow follows the entity.
        script_entity::SetVisibleWithBackArrow(Entity(worldID, scriptID), visible, false);
    }
    static void SetEntityVisibleWithFade(const char* worldID, const char* scriptID, bool visible) {
        script_entity::SetVisibleWithBackArrow(Entity(worldID, scriptID), visible, true);
    }
    // The worlds of the menu and the cut-scenes have no way back to show.
    static void SetEntityVisibleOnly(const char* worldID, const char* scriptID, bool visible) {
        // Same entity call as the back-arrow variant, but the world's back arrow is left alone.
        Entity(worldID, scriptID)->SetVisible(visible, false, true);
    }
    static void SetEntityVisibleOnlyWithFade(const char* worldID, const char* scriptID, bool visible) {
        Entity(worldID, scriptID)->SetVisible(visible, true, true);
    }
    static void SetEntityInvisibleButNotBecomeGhost(const char* worldID, const char* scriptID) {
        // Passes false as the third argument, where the visibility handlers above pass true; there
        // is no showing counterpart.
        Entity(worldID, scriptID)->SetVisible(false, false, false);
    }
    static void SetEntityInvisibleButNotBecomeGhostWithFade(const char* worldID, const char* scriptID) {
        Entity(worldID, scriptID)->SetVisible(false, true, false);
    }
    static void SetAlreadyClicked(const char* worldID, const char* scriptID, bool clicked) {
        Entity(worldID, scriptID)->SetAlreadyClicked(clicked);
    }
    static void CreateEntityHintEffect(const char* worldID, const char* scriptID) {
        // The hint effect always gets false; scripts cannot pick the flag.
        Entity(worldID, scriptID)->CreateHintEffect(false);
    }

    // Model handlers pass their Lua name as the warning's context, unlike the asserts, which use
    // Lookup::kFunctionName.
    static void SetEntityTransformation(const char* worldID, const char* scriptID, const char* transformationID) {
        // The entity takes an empty id as none.
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_SetEntityTransformation"))
            entity->SetTransformation(transformationID);
    }
    static void AddEntityTransformation(const char* worldID, const char* scriptID, const char* transformationID) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_AddEntityTransformation"))
            script_entity::AddTransformation(entity, transformationID);
    }
    static void RemoveEntityTransformation(const char* worldID, const char* scriptID, const char* transformationID) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_RemoveEntityTransformation"))
            script_entity::RemoveTransformation(entity, transformationID);
    }
    // Goes straight to the world, with no entity or model check.
    static void AddEntityTransformationToAllEntity(const char* worldID, const char* transformationID) {
        World(worldID)->AddTransformationToAllEntities(transformationID);
    }
    static void HandleEntityTransformationOneModelPart(const char* worldID, const char* scriptID, const char* partID,
                                                       const char* transformationID, const char* action) {
        // The entity takes the action before the transformation id, the reverse of the script's
        // argument order.
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_HandleEntityTransformationOneModelPart"))
            entity->HandleTransformationOneModelPart(partID, action, transformationID);
    }
    static void PlayEntityAnimation(const char* worldID, const char* scriptID, const char* animationID) {
        // Always passes 0.0f as the second argument; scripts cannot set it.
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_PlayEntityAnimation"))
            entity->PlayAnimation(animationID, 0.0f);
    }
    static void PauseEntityAnimation(const char* worldID, const char* scriptID, const char* animationID) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_PauseEntityAnimation"))
            entity->PauseAnimation(animationID);
    }
    static void SetEntityAnimationSpeedMultiplier(const char* worldID, const char* scriptID, const char* animationID,
                                                  float multiplier) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_SetEntityAnimationSpeedMultiplier"))
            entity->SetPlaybackSpeedMultiplier(animationID, multiplier);
    }
    static void HandleEntityEffect(const char* worldID, const char* scriptID, const char* effectID,
                                   const char* action) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_HandleEntityEffect"))
            entity->HandleEffect(effectID, action);
    }
    static void HandleEntityVideo(const char* worldID, const char* scriptID, const char* videoID, const char* action) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_HandleEntityVideo")) entity->HandleVideo(videoID, action);
    }

    static void SetEntityPosition(const char* worldID, const char* scriptID, float x, float y) {
        // The dragged id is fetched on each call, so a drag that began or ended since the last
        // call is seen.
        script_entity::SetPosition(Entity(worldID, scriptID), Lookup::GetRelocatedEntityID(), x, y);
    }
    static float GetEntityPositionX(const char* worldID, const char* scriptID) {
        // X and Y are separate calls, each doing its own look-ups; a script reading both pays for
        // two world and entity searches.
        return Entity(worldID, scriptID)->GetPos().x;
    }
    static float GetEntityPositionY(const char* worldID, const char* scriptID) {
        return Entity(worldID, scriptID)->GetPos().y;
    }
    static float GetEntityRelocateOriginalPositionX(const char* worldID, const char* scriptID) {
        // Reads what the entity returns as its relocation origin; this handler does not check
        // whether a drag is active.
        return Entity(worldID, scriptID)->GetRelocateOriginalPos().x;
    }
    static float GetEntityRelocateOriginalPositionY(const char* worldID, const char* scriptID) {
        return Entity(worldID, scriptID)->GetRelocateOriginalPos().y;
    }
    static void CancelEntityRelocate(const char* worldID, const char* scriptID) {
        // Nothing happens for an entity that is not the one being dragged.
        script_entity::CancelRelocate(Entity(worldID, scriptID), Lookup::GetRelocatedEntityID());
    }
    static void SetEntityLayer(const char* worldID, const char* scriptID, int32_t layer) {
        // The layer and direction setters need a model, but GetEntityDirection below does not.
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_SetEntityLayer")) entity->SetLayer(layer);
    }
    static void SetEntityDirection(const char* worldID, const char* scriptID, float degrees) {
        if (OEntity* entity = ModelEntity(worldID, scriptID, "_SetEntityDirection")) entity->SetAngle(degrees);
    }
    static float GetEntityDirection(const char* worldID, const char* scriptID) {
        return Entity(worldID, scriptID)->GetAngle();
    }
    // A pure conversion: no world or entity is looked up.
    static float NormalizeAngleDeg(float degrees) { return OEntity::NormalizeAngle(degrees); }
    static void SetMapFastTravelEnabled(const char* worldID, bool enabled) {
        // Forwarded to the world with no check beyond the world look-up.
        World(worldID)->SetMapFastTravelEnabled(enabled);
    }

    // All of them, as the game play offers them.
    static void RegisterAll(luakit::State& state) {
        using F = ScriptEntityFunctions;
        // Each call binds one Lua global name to a static handler of this instantiation, so every
        // look-up class gets its own set of handlers.
        state.registerFunction("_CreateEntity", &F::CreateEntity);
        state.registerFunction("_DeleteEntity", &F::DeleteEntity);
        state.registerFunction("_SetEntityState", &F::SetEntityState);
        // Game play binds the back-arrow variants here, while SharedScriptFunctions binds the
        // SetEntityVisibleOnly variants under these same Lua names.
        state.registerFunction("_SetEntityVisible", &F::SetEntityVisible);
        state.registerFunction("_SetEntityVisibleWithFade", &F::SetEntityVisibleWithFade);
        state.registerFunction("_SetEntityInvisibleButNotBecomeGhost", &F::SetEntityInvisibleButNotBecomeGhost);
        state.registerFunction("_SetEntityInvisibleButNotBecomeGhostWithFade",
                               &F::SetEntityInvisibleButNotBecomeGhostWithFade);
        state.registerFunction("_SetAlreadyClicked", &F::SetAlreadyClicked);
        state.registerFunction("_CreateEntityHintEffect", &F::CreateEntityHintEffect);
        state.registerFunction("_SetEntityTransformation", &F::SetEntityTransformation);
        state.registerFunction("_AddEntityTransformation", &F::AddEntityTransformation);
        state.registerFunction("_RemoveEntityTransformation", &F::RemoveEntityTransformation);
        state.registerFunction("_AddEntityTransformationToAllEntity", &F::AddEntityTransformationToAllEntity);
        state.registerFunction("_HandleEntityTransformationOneModelPart", &F::HandleEntityTransformationOneModelPart);
        state.registerFunction("_PlayEntityAnimation", &F::PlayEntityAnimation);
        state.registerFunction("_PauseEntityAnimation", &F::PauseEntityAnimation);
        state.registerFunction("_SetEntityAnimationSpeedMultiplier", &F::SetEntityAnimationSpeedMultiplier);
        state.registerFunction("_HandleEntityEffect", &F::HandleEntityEffect);
        state.registerFunction("_HandleEntityVideo", &F::HandleEntityVideo);
        // The position handlers read the dragged id through Lookup, so their drag handling depends
        // on what the look-up reports.
        state.registerFunction("_SetEntityPosition", &F::SetEntityPosition);
        state.registerFunction("_GetEntityPositionX", &F::GetEntityPositionX);
        state.registerFunction("_GetEntityPositionY", &F::GetEntityPositionY);
        state.registerFunction("_GetEntityRelocateOriginalPositionX", &F::GetEntityRelocateOriginalPositionX);
        state.registerFunction("_GetEntityRelocateOriginalPositionY", &F::GetEntityRelocateOriginalPositionY);
        state.registerFunction("_CancelEntityRelocate", &F::CancelEntityRelocate);
        state.registerFunction("_SetEntityLayer", &F::SetEntityLayer);
        state.registerFunction("_SetEntityDirection", &F::SetEntityDirection);
        state.registerFunction("_GetEntityDirection", &F::GetEntityDirection);
        // The only handler registered here that takes no world id.
        state.registerFunction("_NormalizeAngleDeg", &F::NormalizeAngleDeg);
        state.registerFunction("_SetMapFastTravelEnabled", &F::SetMapFastTravelEnabled);
    }
};
