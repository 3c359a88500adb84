#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/_include/IModel.h"
#include "engine/core/OCollection.h"
#include "engine/main/OScene.h"
#include "game/entity/OEntity.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OWorld.h"

namespace testsupport {

// A logic whose tick count the test sets by hand; Step runs one tick as the
// owning module does.
class TestLogic : public ILogic {
public:
    IWorld* GetCurrentWorld() override { return World; }
    const char* GetActiveWorldID() override { return ActiveWorldID.c_str(); }
    IWorld* GetActiveWorld() override { return ActiveWorld; }
    IWorld* GetActiveNook() override { return Nook; }
    const char* GetActiveNookID() override { return NookID.c_str(); }
    IWorld* FindWorld(const char* id) override {
        auto found = WorldsByID.find(id);
        return found == WorldsByID.end() ? nullptr : found->second;
    }
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The timers advance, the world ticks with the count, the count grows.
    void Step() {
        TickTimer.TickAll();
        Tick(TickCount, GAME_TICK_FPS);
        ++TickCount;
    }

    IWorld* World = nullptr;
    // The active location, none by default.
    std::string ActiveWorldID;
    IWorld* ActiveWorld = nullptr;
    IWorld* Nook = nullptr;  // the open close-up, none by default
    std::string NookID;
    std::map<std::string, IWorld*, std::less<>> WorldsByID;  // what FindWorld finds
};

// A world over the two entity collections, a list of parked entities and a
// scene, holding and ticking entities as a game world does, without a grid or
// a world file.
class TestWorld : public IWorld {
public:
    explicit TestWorld(TestLogic& logic) : Logic(logic) { Logic.World = this; }
    // The entities go before the scene, which must hold no model when it dies.
    ~TestWorld() override {
        for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection})
            for (int32_t i = 0; i < collection->GetSize(); ++i)
                if (collection->IsValid(i)) delete (*collection)[i];
        DeletePendingEntities();
        if (Logic.World == this) Logic.World = nullptr;
        std::erase_if(Logic.WorldsByID, [this](const auto& entry) { return entry.second == this; });
    }

    int32_t AddEntityToCollection(OEntity* entity) override { return CollectionOf(entity->EntityID.Class).Add(entity); }
    void RemoveEntityFromCollection(OEntity* entity) override {
        CollectionOf(entity->EntityID.Class).Remove(entity->EntityID.Index);
        PendingDelete.push_back(entity);
    }
    OEntity* GetEntity(const char* scriptID) override {
        for (OCollection<OEntity*>* collection : {&EntityCollection, &DumbCollection})
            for (int32_t i = 0; i < collection->GetSize(); ++i)
                if (collection->IsValid(i) && (*collection)[i]->ScriptID == scriptID) return (*collection)[i];
        return nullptr;
    }
    OEntity* GetEntityByID(int32_t entityClass, int32_t index) override {
        return IsValidEntityID(entityClass, index) ? CollectionOf(entityClass)[index] : nullptr;
    }
    bool IsValidEntityID(int32_t entityClass, int32_t index) override {
        return entityClass != ENTITY_CLASS_NONE && CollectionOf(entityClass).IsValid(index);
    }
    IScene* GetScene() override { return &Scene; }
    void DeletePendingEntities() override {
        for (OEntity* entity : PendingDelete) delete entity;
        PendingDelete.clear();
    }
    int32_t GetWidth() override { return 1366; }
    int32_t GetHeight() override { return 1024; }
    void LoadTransformations() override {}
    void UnloadTransformations() override {}
    ILogic* GetLogic() override { return &Logic; }
    void SetLightningToAllEntities(const char* transformationID) override { Lightnings.push_back(transformationID); }
    void GetRandomHOGItems(int32_t count, std::vector<std::string>& items) override {
        OWorld::PickRandomHOGItems(EntityCollection, count, items);
    }

    // Decorations first, then the others, each in index order (one added on
    // the way is ticked too); parked entities are deleted at the end. A freed
    // index rests five ticks.
    void Tick(uint64_t tick, int32_t tickFps) {
        for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection}) {
            collection->SetCurrentStamp(static_cast<int64_t>(tick));
            collection->SetReuseDelay(5);
        }
        for (OCollection<OEntity*>* collection : {&DumbCollection, &EntityCollection})
            for (int32_t i = 0; i < collection->GetSize(); ++i)
                if (collection->IsValid(i)) (*collection)[i]->Tick(tick, tickFps);
        DeletePendingEntities();
    }

    OEntity* Get(const OEntity::sEntityID& id) { return GetEntityByID(id.Class, id.Index); }
    const OCollection<OEntity*>* GetEntityCollection() override { return &EntityCollection; }
    bool IsFirstVisit() override { return FirstVisit; }
    int32_t Count() const { return DumbCollection.GetOccupied() + EntityCollection.GetOccupied(); }

    OScene Scene;
    OCollection<OEntity*> DumbCollection;
    OCollection<OEntity*> EntityCollection;
    std::vector<OEntity*> PendingDelete;
    std::vector<std::string> Lightnings;  // the looks given to all entities
    bool FirstVisit = false;

private:
    OCollection<OEntity*>& CollectionOf(int32_t entityClass) {
        return entityClass == ENTITY_CLASS_DUMB ? DumbCollection : EntityCollection;
    }

    TestLogic& Logic;
};

inline void TestLogic::Tick(uint64_t tick, int32_t tickFps) {
    if (World) static_cast<TestWorld*>(World)->Tick(tick, tickFps);
}

}  // namespace testsupport
