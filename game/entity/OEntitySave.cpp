/*
 * Writes and reads the part of the save record that every entity shares. Fields are written in one
 * fixed order and read back in the same order. LoadGamePlay checks the state, model collection,
 * layer and entity ID with CheckSaved. It throws a message when the record's model flag disagrees
 * with whether the entity has a model. The subclasses shown write their own fields before calling
 * these.
 */
#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "engine/_include/IScene.h"
#include "game/entity/OEntity.h"
#include "game/entity/SaveCheck.h"

namespace {
constexpr const char* kModelNotSaved = "OEntity::LoadGamePlay - There is a Model in the Entity, but not saved.";
constexpr const char* kModelNotPresent =
    "OEntity::LoadGamePlay - There is not a Model in the Entity, but there is a Model in the SaveGame.";
constexpr const char* kBadState = "OEntity Loading error: state";
constexpr const char* kBadCollection = "OEntity Loading error: model collection";
constexpr const char* kBadLayer = "OEntity Loading error: layer";
constexpr const char* kBadEntityID = "OEntity Loading error: entity id";
// The states up to the two hint-effect states.
constexpr int32_t kMaxState = 32;
}  // namespace

void OEntity::SaveGamePlay(OGameSaver& saver) {
    // The marker comes first in the record, and LoadGamePlay reads it back at the same place with
    // ReadMarker.
    saver.WriteMarker();
    saver.Write(Pos);
    // A presence flag goes before the optional blit parameters. On load it decides whether they
    // are created and read.
    saver.Write(BlitExParameters != nullptr);
    if (BlitExParameters) BlitExParameters->SaveGamePlay(saver);
    saver.Write(DelayedDeleted);
    saver.Write(Hidden);
    saver.Write(Visible);
    saver.Write(LastTick);
    saver.Write(static_cast<int32_t>(State));
    saver.Write(ModelCollectionID);
    saver.Write(Layer);
    saver.Write(EntityID.Class);
    saver.Write(EntityID.Index);
    saver.Write(ScriptID);
    // The same kind of flag is written for the model. On load, a mismatch with the entity's own
    // model throws.
    saver.Write(Model != nullptr);
    if (Model) Model->SaveGamePlay(saver);
}

// The model's own record restores its position and layer, so neither is
// handed to it again.
void OEntity::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(Pos);
    bool hasAngle = false;
    saver.Read(hasAngle);
    if (hasAngle) {
        BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
        BlitExParameters->LoadGamePlay(saver);
    }
    saver.Read(DelayedDeleted);
    saver.Read(Hidden);
    saver.Read(Visible);
    saver.Read(LastTick);
    int32_t state = 0;
    saver.Read(state);
    CheckSaved(state >= 0 && state <= kMaxState, "entity state", state, kBadState);
    State = static_cast<EntityState>(state);
    // A swarm has no model: its collection and layer may stay unset.
    const bool swarm = EntityID.Class == ENTITY_CLASS_SWARM;
    int32_t collection = 0;
    saver.Read(collection);
    CheckSaved((collection > IScene::MODEL_COLLECTION_INVALID && collection < IScene::MODEL_COLLECTION_INVALID_MAX) ||
                   (swarm && collection == IScene::MODEL_COLLECTION_INVALID),
               "model collection", collection, kBadCollection);
    ModelCollectionID = collection;
    int32_t layer = 0;
    saver.Read(layer);
    CheckSaved((layer >= MIN_LAYER && layer <= MAX_LAYER) || (swarm && layer == INVALID_LAYER), "layer", layer,
               kBadLayer);
    Layer = layer;
    // The world has given the entity its slot; the record must name the same.
    int32_t entityClass = 0;
    saver.Read(entityClass);
    CheckSaved(entityClass == EntityID.Class, "entity class", entityClass, kBadEntityID);
    OIdx index;
    saver.Read(index);
    CheckSaved(index == EntityID.Index, "entity index", index, kBadEntityID);
    saver.Read(ScriptID);
    bool hasModel = false;
    saver.Read(hasModel);
    // These throw plain string messages, so a caller must catch const char*.
    if (Model && !hasModel) throw kModelNotSaved;
    if (!Model && hasModel) throw kModelNotPresent;
    // The model's record is read last, after every entity field, matching the write order.
    if (Model) Model->LoadGamePlay(saver);
}
