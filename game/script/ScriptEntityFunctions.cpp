/*
 * Non-template helpers behind the ScriptEntityFunctions handlers. They cover asserting look-ups of
 * a world and an entity, entity creation from a prototype description, and warnings for obsolete
 * state names. They also provide visibility that keeps the world's back arrow in step,
 * transformation calls that skip empty ids, a model check with a warning, and moves and cancels
 * that respect an entity's current drag.
 */
#include "game/script/ScriptEntityFunctions.h"

#include <cstring>
#include <memory>

#include "engine/main/Logger/ILogger.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OGame.h"

namespace script_entity {
namespace {
bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    // Exact, case-sensitive comparison against each name in turn; an empty list gives false.
    for (const char* candidate : names)
        if (std::strcmp(name, candidate) == 0) return true;
    return false;
}
}  // namespace

IWorld* RequireWorld(IWorld* world, const char* functionName) {
    // Passes the pointer through so a caller can chain the look-up; the short label is what the
    // assert reports as the failed condition.
    O_ASSERT_NAMED(world != nullptr, "w", __FILE__, __LINE__, functionName);
    return world;
}

OEntity* RequireEntity(IWorld* world, const char* scriptID, const char* functionName) {
    // Dereferences world without a check, so it relies on RequireWorld having run first.
    OEntity* entity = world->GetEntity(scriptID);
    O_ASSERT_NAMED(entity != nullptr, "e", __FILE__, __LINE__, functionName);
    return entity;
}

void RequireNoGamePlayLoading(const char* functionName) {
    O_ASSERT_NAMED(!OGame::G()->LoadGamePlay, "!OGame::G()->LoadGamePlay", __FILE__, __LINE__, functionName);
}

void CreateEntity(IWorld* world, const char* scriptID, const char* protoName, float x, float y,
                  int32_t modelCollectionID, int32_t layer) {
    // The description is owned here and freed on every return; an unknown prototype gives null and
    // creates nothing, with no message from this function.
    const std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName));
    if (!desc) return;
    desc->Pos = OVector2(x, y);
    desc->ScriptID = scriptID;
    desc->ModelCollectionID = modelCollectionID;
    desc->Layer = layer;
    // Like every entity of a live world: images unless the prototype belongs
    // to another texture group than the one in play.
    OEntity::CreateWithImages(*desc, world);
}

void WarnObsoleteState(const char* worldID, const char* scriptID, const char* stateName) {
    // Only warns, and the caller still applies the state; names in neither list pass silently.
    if (IsOneOf(stateName, {"magnifier", "magnifier_without_glint", "magnifier_to_minigame", "magnifier_to_hog"}))
        O_WARNING("Obsolete call of _SetEntityState(%s, %s, %s) use the _RegisterMagnifier() call instead!", worldID,
                  scriptID, stateName);
    else if (IsOneOf(stateName, {"up", "down", "left", "right", "back"}))
        O_WARNING("Obsolete call of _SetEntityState(%s, %s, %s) use the _RegisterArrow() call instead!", worldID,
                  scriptID, stateName);
}

void SetVisibleWithBackArrow(OEntity* entity, bool visible, bool fade) {
    // The third argument is true here, where the handlers that hide an entity without it becoming
    // a ghost pass false.
    entity->SetVisible(visible, fade, true);
    // The way back is drawn by the world, not by the entity that stands for it.
    if (entity->GetState() == ENTITY_STATE_BACK) entity->World->SetBackArrowVisible(visible);
}

void AddTransformation(OEntity* entity, const char* transformationID) {
    // Only the first character is tested, so any non-empty id is forwarded.
    if (*transformationID != '\0') entity->AddTransformation(transformationID);
}

void RemoveTransformation(OEntity* entity, const char* transformationID) {
    if (*transformationID != '\0') entity->RemoveTransformation(transformationID);
}

bool HasModel(OEntity* entity, const char* worldID, const char* scriptID, const char* functionName) {
    if (entity->HasModel()) return true;
    O_WARNING("%s - entity '%s' of world '%s' has no model", functionName, scriptID, worldID);
    return false;
}

// The close-up and the location both number their entities from 0: the id
// alone may name the other world's namesake, which is in no drag.
bool IsDragged(OEntity* entity, OEntity::sEntityID relocated) {
    // Example: entity 3 of the close-up matches a relocated id of 3 from the location, but it is
    // in no drag, so the second test rejects it.
    return entity->EntityID == relocated && entity->IsRelocating();
}

void SetPosition(OEntity* entity, OEntity::sEntityID relocated, float x, float y) {
    // The drag is closed before SetPos, so the script's x and y are applied after the relocation
    // ends.
    if (IsDragged(entity, relocated)) entity->FinishRelocate();
    entity->SetPos(x, y);
}

void CancelRelocate(OEntity* entity, OEntity::sEntityID relocated) {
    if (IsDragged(entity, relocated)) entity->CancelRelocate();
}

}  // namespace script_entity
