#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/OCollection.h"
#include "game/world/IWorld.h"

class OEntityProto;

// A world without a grid, marks or a way back: one scene, every entity in
// one collection whatever its class, and the entities parked for deletion.
// Its entities come from a ".world" file; they are deleted only between
// ticks. The worlds built on it differ only in where their transformations
// come from and in what a transformation for all entities does: each loads
// its transformations in its own constructor, and its destructor calls
// DeleteContents before unloading them.
class OSimpleWorld : public IWorld {
public:
    static constexpr int32_t kWidth = 1366;
    static constexpr int32_t kHeight = 1024;

    OSimpleWorld() = default;
    ~OSimpleWorld() override;

    // Class 0 is fatal ("Undefined Entity Class").
    int32_t AddEntityToCollection(OEntity* entity) override;
    void RemoveEntityFromCollection(OEntity* entity) override;
    // The lowest index with exactly that script id; warns and answers null
    // when there is none.
    OEntity* GetEntity(const char* scriptID) override;
    // Any class but 0 names a slot of the one collection.
    OEntity* GetEntityByID(int32_t entityClass, int32_t index) override;
    bool IsValidEntityID(int32_t entityClass, int32_t index) override;
    IScene* GetScene() override { return Scene; }
    void DeletePendingEntities() override;
    int32_t GetWidth() override { return Width; }
    int32_t GetHeight() override { return Height; }
    ILogic* GetLogic() override { return Logic; }
    void SetLightningToAllEntities(const char* transformationID) override;

    // Keeps the logic, makes the scene and creates the entities of the
    // world file (fatal when it cannot be read).
    void Create(ILogic* logic, const std::string& worldFile);
    // Each child of "entities" is one entity, in document order.
    void CreateEntities(const char* fileName);
    // A freed index rests five ticks; entities tick by ascending index, then
    // the parked ones are deleted.
    void Tick(uint64_t tick, int32_t tickFps);

    IScene* Scene = nullptr;
    ILogic* Logic = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    OCollection<OEntity*> PendingDeleteCollection;
    OCollection<OEntity*> EntityCollection;

protected:
    // Every entity, the parked ones and the scene go; safe to call twice.
    void DeleteContents();
    // Every entity and the parked ones go; the scene stays.
    void DeleteAllEntities();

private:
    // The images load at once unless the prototype belongs to a texture
    // group that the game variables do not have in play.
    void LoadImagesOf(OEntity* entity);

    // Prototypes already warned about for their texture group.
    std::set<const OEntityProto*> TextureGroupWarned;
};
