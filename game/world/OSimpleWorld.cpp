/*
 * Keeps a simple world's entities in one collection, parks removed ones in a second, and owns one
 * engine scene. Create stores the logic, makes the scene, fixes the size at kWidth by kHeight and
 * builds the entities of the world file, loading each one's images unless its texture group is out
 * of play. Removal only frees the slot and parks the entity; the delete itself waits for
 * DeletePendingEntities, which runs at the end of each Tick and inside DeleteAllEntities.
 */
#include "game/world/OSimpleWorld.h"

#include <memory>

#include "engine/_include/IEngine.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntityProto.h"
#include "game/main/OGame.h"
#include "game/play/OVariables.h"
#include "game/world/WorldEntityLine.h"

namespace {
// A freed entity index rests this many ticks before it names another entity.
constexpr int64_t kIndexReuseDelay = 5;

// Every delete in this world goes through here, so an entity's images are unloaded before its
// destructor runs.
void DeleteWithImages(OEntity* entity) {
    entity->SetImagesLoaded(false);
    delete entity;
}

// Calls `action` on every entity by ascending index, re-reading each slot:
// the action may add or remove entities.
template <typename Action>
void ForEach(OCollection<OEntity*>& collection, Action action) {
    for (int32_t i = 0; i < collection.GetSize(); ++i)
        if (collection.IsValid(i)) action(collection[i]);
}
}  // namespace

OSimpleWorld::~OSimpleWorld() { DeleteContents(); }

void OSimpleWorld::DeleteContents() {
    DeleteAllEntities();
    // Checking both pointers lets DeleteContents run a second time after the scene is gone, and
    // skips the engine call when there is no engine.
    if (Scene && gEngine) gEngine->DeleteScene(Scene);
    Scene = nullptr;
}

void OSimpleWorld::DeleteAllEntities() {
    ForEach(EntityCollection, DeleteWithImages);
    EntityCollection.Clear();
    DeletePendingEntities();
}

void OSimpleWorld::Create(ILogic* logic, const std::string& worldFile) {
    Logic = logic;
    Scene = gEngine->CreateScene();
    Width = kWidth;
    Height = kHeight;
    CreateEntities(worldFile.c_str());
}

void OSimpleWorld::CreateEntities(const char* fileName) {
    OXmlData* data = OXmlDataCache::G()->Load(fileName, true, "world", true);
    if (!data) {
        O_PANIC("Unable to load world data from file: %s", fileName);
        return;
    }
    // A file without "entities" has had the XML layer's warning: no entities.
    OXmlDataElement entities = data->CaptureFirstElementByName("entities");
    data->Release();
    for (OXmlDataElement line = entities.GetFirstChildElement(); line.GetElement(); line = line.GetNextSiblingElement()) {
        const std::unique_ptr<OEntity::sDesc> desc = ReadWorldEntityLine(line, "OSimpleWorld::CreateEntities");
        if (!desc) continue;
        const OEntity::sEntityID id = OEntity::CreateFromDesc(*desc, this);
        // The returned id is looked up again, so images load only for an entity that really sits
        // at that class and index.
        if (OEntity* entity = GetEntityByID(id.Class, id.Index)) LoadImagesOf(entity);
    }
    OXmlDataCache::G()->Release(data);
}

// No game variables exist outside game play, so a texture group cannot be
// compared with the one in play: such an entity shows its images, and the
// data gets one warning per prototype.
void OSimpleWorld::LoadImagesOf(OEntity* entity) {
    const OEntityProto* proto = entity->Proto;
    // A grouped prototype loads with a warning when no game variables exist; every other case
    // loads only when IsTextureGroupInPlay agrees.
    if (proto->TextureGroup >= 0 && !OVariables::Exists()) {
        // insert succeeds only for a prototype not yet in the set, so each prototype warns once
        // however many entities use it.
        if (TextureGroupWarned.insert(proto).second)
            O_WARNING("Prototype '%s' of a world outside game play has texture group %d: its images are loaded",
                      proto->Name.c_str(), proto->TextureGroup);
    } else if (!proto->IsTextureGroupInPlay()) {
        return;
    }
    entity->SetImagesLoaded(true);
}

int32_t OSimpleWorld::AddEntityToCollection(OEntity* entity) {
    if (entity->EntityID.Class == ENTITY_CLASS_NONE) {
        O_PANIC("Undefined Entity Class");
        return -1;
    }
    return EntityCollection.Add(entity);
}

void OSimpleWorld::RemoveEntityFromCollection(OEntity* entity) {
    if (entity->EntityID.Class == ENTITY_CLASS_NONE) {
        O_PANIC("Undefined Entity Class");
        return;
    }
    // Deletion waits for DeletePendingEntities, so an entity removed during a Tick pass stays a
    // valid object until that pass ends.
    EntityCollection.Remove(entity->EntityID.Index);
    PendingDeleteCollection.Add(entity);
}

OEntity* OSimpleWorld::GetEntity(const char* scriptID) {
    for (int32_t i = 0; i < EntityCollection.GetSize(); ++i)
        if (EntityCollection.IsValid(i) && EntityCollection[i]->ScriptID == scriptID) return EntityCollection[i];
    O_WARNING("ScriptID: '%s' is missing...\n Maybe already deleted or never created?", scriptID);
    return nullptr;
}

OEntity* OSimpleWorld::GetEntityByID(int32_t entityClass, int32_t index) {
    // Looking entities up by id while a saved game is loading is an assertion failure.
    O_ASSERT_NAMED(!(OGame::Exists() && OGame::G()->LoadGamePlay), "!OGame::G()->LoadGamePlay", __FILE__, __LINE__,
                   "OSimpleWorld::GetEntityByID");
    return IsValidEntityID(entityClass, index) ? EntityCollection[index] : nullptr;
}

bool OSimpleWorld::IsValidEntityID(int32_t entityClass, int32_t index) {
    // Only class 0 is refused; any other class names a slot of the one collection.
    return entityClass != ENTITY_CLASS_NONE && EntityCollection.IsValid(index);
}

void OSimpleWorld::DeletePendingEntities() {
    ForEach(PendingDeleteCollection, DeleteWithImages);
    PendingDeleteCollection.Clear();
}

void OSimpleWorld::SetLightningToAllEntities(const char* transformationID) {
    ForEach(EntityCollection, [transformationID](OEntity* entity) { entity->SetLightning(transformationID); });
}

void OSimpleWorld::Tick(uint64_t tick, int32_t tickFps) {
    // Stamp and delay are set before any entity ticks, so an index freed during tick 100 rests
    // five ticks before Add may hand it out again.
    EntityCollection.SetCurrentStamp(static_cast<int64_t>(tick));
    EntityCollection.SetReuseDelay(kIndexReuseDelay);
    ForEach(EntityCollection, [tick, tickFps](OEntity* entity) { entity->Tick(tick, tickFps); });
    // Runs after every entity has ticked, so entities parked during the pass are deleted here.
    DeletePendingEntities();
}
