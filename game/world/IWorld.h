#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OCollection.h"
#include "engine/core/OVector2.h"
#include "game/entity/OEntity.h"

class ILogic;
class IScene;
class OGameSaver;

// What entities, managers, script functions and views reach of a world. The
// bodies given here are the gridless worlds' answers (the menu and cut-scene
// worlds take them as they are); the pure operations every world implements.
class IWorld {
public:
    // A cell of the world grid.
    struct sGridCoord {
        int32_t Column = 0;
        int32_t Row = 0;
    };

    IWorld() = default;
    IWorld(const IWorld&) = delete;
    IWorld& operator=(const IWorld&) = delete;

    // The virtual operations keep this order: the worlds rely on it.
    // The new index of the entity in the collection its class selects.
    virtual int32_t AddEntityToCollection(OEntity* entity) = 0;
    // Frees the entity's slot and parks the entity until DeletePendingEntities.
    virtual void RemoveEntityFromCollection(OEntity* entity) = 0;
    virtual OEntity* GetEntity(const char* scriptID) = 0;
    virtual OEntity* GetEntityByID(int32_t entityClass, int32_t index) = 0;
    virtual bool IsValidEntityID(int32_t entityClass, int32_t index) = 0;
    virtual void DeleteEntityFromScript(const char* scriptID) {}
    virtual void AddTransformationToAllEntities(const char* transformationID) {}
    virtual void DeleteEntitiesByState(int32_t state) {}
    virtual bool IsBlockPos(OVector2 pos) { return true; }
    virtual bool IsBlockCoord(sGridCoord coord) { return true; }
    virtual bool IsBlockIdx(int32_t idx) { return true; }
    virtual bool IsPlacementCoord(sGridCoord coord) { return true; }
    virtual bool IsPlacementIdx(int32_t idx) { return true; }
    virtual IScene* GetScene() = 0;
    virtual void DeletePendingEntities() = 0;
    virtual OEntity::sEntityID GetSelectableEntityID(int32_t idx) { return OEntity::sEntityID(); }
    virtual OEntity::sEntityID GetSelectableEntityIDAtPos(OVector2 pos) { return OEntity::sEntityID(); }
    virtual int32_t GetGridColumns() { return 0; }
    virtual int32_t GetGridRows() { return 0; }
    virtual OVector2 GetGridPointPosIdx(int32_t idx) { return OVector2(); }
    virtual OVector2 GetGridPointPosCoord(sGridCoord coord) { return OVector2(); }
    virtual OVector2 SnapPosToGrid(OVector2 pos) { return OVector2(); }
    virtual sGridCoord GetGridCoord(OVector2 pos) { return sGridCoord(); }
    virtual OVector2 SnapPosToGridClamped(OVector2 pos) { return OVector2(); }
    virtual void MarkBlockMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual void UnMarkBlockMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual void MarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual void UnMarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual void MarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual void UnMarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) {}
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual void LoadTransformations() = 0;
    virtual void UnloadTransformations() = 0;
    virtual ILogic* GetLogic() = 0;
    virtual void GetRandomHOGItems(int32_t count, std::vector<std::string>& items) {}
    // The lightning look, named by its transformation id as the lightning
    // and the scripts pass it.
    virtual void SetLightningToAllEntities(const char* transformationID) = 0;
    virtual bool GetWorldFlag() { return false; }
    virtual bool IsBackArrowVisible() { return false; }
    virtual void SetBackArrowVisible(bool visible) {}
    virtual void ClickBackArrow() {}
    virtual bool IsVisited() { return false; }
    virtual bool IsMapFastTravelEnabled() { return false; }
    virtual void SetMapFastTravelEnabled(bool enabled) {}
    virtual void SaveGamePlay(OGameSaver& saver) {}
    virtual void LoadGamePlay(OGameSaver& saver) {}
    // The entities other than decorations, in slot order; none in a world
    // without them.
    virtual const OCollection<OEntity*>* GetEntityCollection() { return nullptr; }
    // Set by the first activation of the world, cleared by every later one.
    virtual bool IsFirstVisit() { return false; }
    // The world owns its entities and deletes them.
    virtual ~IWorld() = 0;
};

inline IWorld::~IWorld() = default;
