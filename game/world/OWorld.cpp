/*
 * Runs one game-play world: Create loads the transformations of maps/<id>_transformations.xml,
 * reads the camera and step-sound parameters and, unless a saved game is being continued, the
 * entities of maps/<id>.world. CollectionOf sends class ENTITY_CLASS_DUMB to DumbCollection and
 * every other class to EntityCollection, so an index means something only together with its class.
 * Removal frees the slot and parks the entity; parked entities are deleted at the end of Tick or
 * by DeleteAllEntities. SetActive loads or drops images and keeps the visit flags, and the
 * destructor deletes the entities, then the scene, then unloads the transformations.
 */
#include "game/world/OWorld.h"

#include <memory>

#include "engine/_include/IEngine.h"
#include "engine/_include/IModel.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntityProto.h"
#include "game/main/OGame.h"
#include "game/play/OVariables.h"
#include "game/world/WorldEntityLine.h"

namespace {
constexpr int32_t kWorldWidth = 1366;
constexpr int32_t kWorldHeight = 1024;
// Used when the file gives no camera_pos_y or a value of zero or below.
constexpr float kDefaultCameraPosY = 85.0f;
// A freed entity index rests this many ticks before it names another entity.
constexpr int64_t kIndexReuseDelay = 5;
// The other effect state that hint effects may be left in.
constexpr int32_t kSecondHintEffectState = 32;

bool ContinuingSavedGame() { return OGame::Exists() && OGame::G()->LoadGamePlay; }

void UnloadImages(OEntity* entity) { entity->SetImagesLoaded(false); }
}  // namespace

OWorld::~OWorld() {
    DeleteAllEntities();
    if (Scene && gEngine) gEngine->DeleteScene(Scene);
    UnloadTransformations();
}

// For the id "hall" this gives "maps/hall_transformations.xml"; loading and unloading both call
// it, so they name the same file.
std::string OWorld::TransformationsFile() const { return String_Format("maps/%s_transformations.xml", Id.c_str()); }

void OWorld::Create(const std::string& id, ILogic* logic) {
    Logic = logic;
    Id = id;
    Scene = gEngine->CreateScene();
    OTransformationResources::G()->Load(TransformationsFile().c_str(), false);
    const std::string file = String_Format("maps/%s.world", id.c_str());
    OXmlData* data = OXmlDataCache::G()->Load(file.c_str(), true, "world", true);
    if (!data) {
        O_PANIC("Unable to load world data from file: %s", file.c_str());
        return;
    }
    const OXmlDataElement parameters = data->CaptureFirstElementByName("parameters");
    StepsSoundID = parameters.GetString("steps_sound_id", "");
    CameraPosY = parameters.GetFloat("camera_pos_y", 0.0f);
    // A missing camera_pos_y reads as 0.0 and lands here too, giving 85.
    if (CameraPosY <= 0.0f) CameraPosY = kDefaultCameraPosY;
    data->Release();
    Width = kWorldWidth;
    Height = kWorldHeight;
    // One column by one row: a single empty point.
    ResizeGrid(1, 1);
    if (!ContinuingSavedGame()) {
        // Two passes over the same file create every decoration before any other entity, whatever
        // the order of the lines.
        CreateEntities(data, true);
        CreateEntities(data, false);
    }
    OXmlDataCache::G()->Release(data);
}

void OWorld::CreateEntities(OXmlData* worldData, bool decorationPass) {
    // A file without "entities" has had the XML layer's warning: no entities.
    OXmlDataElement entities = worldData->CaptureFirstElementByName("entities");
    worldData->Release();
    for (OXmlDataElement line = entities.GetFirstChildElement(); line.GetElement(); line = line.GetNextSiblingElement()) {
        const std::unique_ptr<OEntity::sDesc> desc = ReadWorldEntityLine(line, "OWorld::CreateEntities");
        if (!desc) continue;
        // The prototype's class, not the line's position, decides which pass creates the entity.
        const bool isDecoration = desc->Proto->Class == ENTITY_CLASS_DUMB_PROTO;
        if (isDecoration == decorationPass) OEntity::CreateFromDesc(*desc, this);
    }
}

int32_t OWorld::AddEntityToCollection(OEntity* entity) {
    // Set before the class check, so even a refused entity marks the collections as changed.
    EntitiesChanged = true;
    if (entity->EntityID.Class == ENTITY_CLASS_NONE) {
        O_PANIC("Undefined Entity Class");
        return -1;
    }
    // The returned index counts within the chosen collection; a decoration and another entity may
    // hold the same index number.
    return CollectionOf(entity->EntityID.Class).Add(entity);
}

void OWorld::RemoveEntityFromCollection(OEntity* entity) {
    EntitiesChanged = true;
    if (entity->EntityID.Class == ENTITY_CLASS_NONE) {
        O_PANIC("Undefined Entity Class");
        return;
    }
    CollectionOf(entity->EntityID.Class).Remove(entity->EntityID.Index);
    PendingDeleteCollection.Add(entity);
}

void OWorld::DeletePendingEntities() {
    ForEach(PendingDeleteCollection, [](OEntity* entity) {
        UnloadImages(entity);
        delete entity;
    });
    PendingDeleteCollection.Clear();
}

OEntity* OWorld::GetEntityByID(int32_t entityClass, int32_t index) {
    return IsValidEntityID(entityClass, index) ? CollectionOf(entityClass)[index] : nullptr;
}

bool OWorld::IsValidEntityID(int32_t entityClass, int32_t index) {
    return entityClass != ENTITY_CLASS_NONE && CollectionOf(entityClass).IsValid(index);
}

OEntity* OWorld::FindByScriptID(const char* scriptID) {
    for (OCollection<OEntity*>* collection : {&EntityCollection, &DumbCollection})
        for (int32_t i = 0; i < collection->GetSize(); ++i)
            if (collection->IsValid(i) && (*collection)[i]->ScriptID == scriptID) return (*collection)[i];
    O_WARNING("ScriptID: '%s' is missing...\n Maybe already deleted or never created?", scriptID);
    return nullptr;
}

OEntity* OWorld::GetEntity(const char* scriptID) { return FindByScriptID(scriptID); }

void OWorld::DeleteEntityFromScript(const char* scriptID) {
    // A missing id has already been warned about; a found entity is only marked for delayed
    // deletion.
    if (OEntity* entity = FindByScriptID(scriptID)) entity->DelayedDelete();
}

void OWorld::AddTransformationToAllEntities(const char* transformationID) {
    for (OCollection<OEntity*>* collection : {&EntityCollection, &DumbCollection})
        ForEach(*collection, [transformationID](OEntity* entity) { entity->AddTransformation(transformationID); });
}

void OWorld::DeleteEntitiesByState(int32_t state) {
    for (OCollection<OEntity*>* collection : {&EntityCollection, &DumbCollection})
        ForEach(*collection, [state](OEntity* entity) {
            if (entity->GetState() == state) entity->DelayedDelete();
        });
}

void OWorld::SetLightningToAllEntities(const char* transformationID) {
    for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection})
        ForEach(*collection, [transformationID](OEntity* entity) { entity->SetLightning(transformationID); });
}

OEntity::sEntityID OWorld::GetSelectableEntityIDAtPos(OVector2 pos) {
    // With selection turned off by the script variables, every position answers the empty id.
    if (!OVariables::G()->ScriptVariables.GetSelectableEntityEnabled) return OEntity::sEntityID();
    OEntity* candidate = nullptr;
    ForEach(EntityCollection, [&](OEntity* entity) {
        if (entity->Hidden || !entity->Visible || !entity->IsMouseOver(pos)) return;
        // The >= lets a later index win on equal layers: layer 3 at index 2, then layer 3 at index
        // 7, leaves index 7.
        if (!candidate || entity->GetLayer() >= candidate->GetLayer()) candidate = entity;
    });
    return candidate ? candidate->EntityID : OEntity::sEntityID();
}

void OWorld::GetRandomHOGItems(int32_t count, std::vector<std::string>& items) {
    PickRandomHOGItems(EntityCollection, count, items);
}

void OWorld::PickRandomHOGItems(OCollection<OEntity*>& entities, int32_t count, std::vector<std::string>& items) {
    ForEach(entities, [&items](OEntity* entity) {
        // Only shown entities of the hidden-object class count; DumbCollection is never searched
        // by GetRandomHOGItems.
        if (entity->EntityID.Class != ENTITY_CLASS_HIDDEN_OBJECT || entity->Hidden) return;
        O_ASSERT_NAMED(!entity->ScriptID.empty(), "!EntityCollection[i]->ScriptID.empty()", __FILE__, __LINE__,
                       "OWorld::GetRandomHOGItems");
        items.push_back(entity->ScriptID);
    });
    // The shuffle also covers whatever `items` held before the call. With six names and a count of
    // 4, four random names remain; a count of -1 keeps all six.
    Random::Shuffle(items.begin(), items.end());
    if (count >= 0 && items.size() > static_cast<size_t>(count)) items.resize(static_cast<size_t>(count));
}

void OWorld::ClickBackArrow() {
    for (int32_t i = 0; i < EntityCollection.GetSize(); ++i) {
        if (!EntityCollection.IsValid(i) || EntityCollection[i]->GetState() != ENTITY_STATE_BACK) continue;
        OEntity* entity = EntityCollection[i];
        entity->OnMouseDown(entity->GetPos());
        return;
    }
}

void OWorld::UnloadTransformations() {
    // An empty Id means Create never ran, so there is no file name to unload.
    if (!Id.empty() && OTransformationResources::Exists())
        OTransformationResources::G()->Unload(TransformationsFile().c_str(), false);
}

void OWorld::Tick(uint64_t tick, int32_t tickFps) {
    for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection}) {
        // Both collections are stamped before any entity ticks, so indices freed anywhere in this
        // tick carry the same stamp.
        collection->SetCurrentStamp(static_cast<int64_t>(tick));
        collection->SetReuseDelay(kIndexReuseDelay);
    }
    for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection})
        ForEach(*collection, [tick, tickFps](OEntity* entity) { entity->Tick(tick, tickFps); });
    DeletePendingEntities();
}

void OWorld::SetActive(bool active) {
    for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection})
        ForEach(*collection, [active](OEntity* entity) {
            // Leaving drops every entity's images; entering loads only those whose texture group
            // is in play, and the rest keep whatever state they had.
            if (!active)
                UnloadImages(entity);
            else if (entity->Proto->IsTextureGroupInPlay())
                entity->SetImagesLoaded(true);
        });
    // FirstVisit is true only after the first activation: that call sets it and Visited, a later
    // activation finds Visited and leaves it false, and deactivation always clears it.
    FirstVisit = false;
    if (!active) return;
    FirstVisit = !Visited;
    Visited = true;
    // Hint effects left from an earlier visit go.
    ForEach(DumbCollection, [](OEntity* entity) {
        const int32_t state = entity->GetState();
        // Only shown, visible decorations in one of the two hint-effect states go, and only
        // through DelayedDelete.
        if (!entity->Hidden && entity->Visible && (state == ENTITY_STATE_HINT_EFFECT || state == kSecondHintEffectState))
            entity->DelayedDelete();
    });
}

void OWorld::DeleteAllEntities() {
    for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection}) {
        ForEach(*collection, [](OEntity* entity) {
            UnloadImages(entity);
            delete entity;
        });
        collection->Clear();
    }
    // Parked entities are no longer in either collection, so they go in a pass of their own.
    DeletePendingEntities();
}
