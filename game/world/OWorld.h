#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OCollection.h"
#include "game/world/IWorld.h"

class OXmlData;

// One place of game play: a location, a close-up nook or a special world. It
// owns an engine scene with its entities' models, the decorations and the
// other entities in two collections, the entities parked for deletion, and a
// grid of marks. Its entities come from "maps/<id>.world" through the
// prototype catalogue; they are deleted only between ticks, and their images
// are loaded only while the world is active.
class OWorld : public IWorld {
public:
    // One entity's marks at one grid point.
    struct sGridPointData {
        struct sMarkedEntityID {
            OEntity::sEntityID EntityID;
            bool Block = false;
            bool Placement = false;
            bool Selection = false;
        };
        // The last record with a selection mark is the top selection.
        std::vector<sMarkedEntityID> EntityIDs;
    };

    OWorld() = default;
    ~OWorld() override;

    int32_t AddEntityToCollection(OEntity* entity) override;
    void RemoveEntityFromCollection(OEntity* entity) override;
    // Entities first, then decorations, each by ascending index; warns and
    // answers null when no entity has that script id.
    OEntity* GetEntity(const char* scriptID) override;
    OEntity* GetEntityByID(int32_t entityClass, int32_t index) override;
    bool IsValidEntityID(int32_t entityClass, int32_t index) override;
    void DeleteEntityFromScript(const char* scriptID) override;
    void AddTransformationToAllEntities(const char* transformationID) override;
    void DeleteEntitiesByState(int32_t state) override;
    bool IsBlockPos(OVector2 pos) override;
    bool IsBlockCoord(sGridCoord coord) override;
    bool IsBlockIdx(int32_t idx) override;
    bool IsPlacementCoord(sGridCoord coord) override;
    bool IsPlacementIdx(int32_t idx) override;
    IScene* GetScene() override { return Scene; }
    void DeletePendingEntities() override;
    OEntity::sEntityID GetSelectableEntityID(int32_t idx) override;
    // The topmost shown, visible entity (no decoration) that the position
    // hits: the greatest layer key, on equal keys the higher index.
    OEntity::sEntityID GetSelectableEntityIDAtPos(OVector2 pos) override;
    int32_t GetGridColumns() override { return GridColumns; }
    int32_t GetGridRows() override { return GridRows; }
    OVector2 GetGridPointPosIdx(int32_t idx) override;
    OVector2 GetGridPointPosCoord(sGridCoord coord) override;
    OVector2 SnapPosToGrid(OVector2 pos) override;
    sGridCoord GetGridCoord(OVector2 pos) override;
    OVector2 SnapPosToGridClamped(OVector2 pos) override;
    void MarkBlockMap(int32_t idx, OEntity::sEntityID entityID) override;
    void UnMarkBlockMap(int32_t idx, OEntity::sEntityID entityID) override;
    void MarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) override;
    void UnMarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) override;
    void MarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) override;
    void UnMarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) override;
    int32_t GetWidth() override { return Width; }
    int32_t GetHeight() override { return Height; }
    // The world's transformations are loaded with it.
    void LoadTransformations() override {}
    void UnloadTransformations() override;
    ILogic* GetLogic() override { return Logic; }
    // Appends the script ids of the shown hidden objects, shuffles the whole
    // list and cuts it to `count`.
    void GetRandomHOGItems(int32_t count, std::vector<std::string>& items) override;
    // The same over any collection (a negative count keeps all).
    static void PickRandomHOGItems(OCollection<OEntity*>& entities, int32_t count, std::vector<std::string>& items);
    void SetLightningToAllEntities(const char* transformationID) override;
    bool GetWorldFlag() override { return WorldFlag; }
    bool IsBackArrowVisible() override { return BackArrowVisible; }
    void SetBackArrowVisible(bool visible) override { BackArrowVisible = visible; }
    // Presses the first entity in the "back" state.
    void ClickBackArrow() override;
    bool IsVisited() override { return Visited; }
    const OCollection<OEntity*>* GetEntityCollection() override { return &EntityCollection; }
    bool IsFirstVisit() override { return FirstVisit; }
    bool IsMapFastTravelEnabled() override { return MapFastTravelEnabled; }
    void SetMapFastTravelEnabled(bool enabled) override { MapFastTravelEnabled = enabled; }
    // Size and flags, both collections slot by slot with each entity's
    // prototype and record, and the grid's marks; entities waiting for
    // deletion are deleted first.
    void SaveGamePlay(OGameSaver& saver) override;
    // Rebuilds every entity at its saved index. A value the world cannot
    // use throws its text.
    void LoadGamePlay(OGameSaver& saver) override;

    // Reads "maps/<id>.world" (fatal when it cannot) and, unless a saved game
    // is being continued, creates its decorations, then its other entities.
    void Create(const std::string& id, ILogic* logic);
    // Creates the entities of the file that the pass takes: decorations, or
    // everything else.
    void CreateEntities(OXmlData* worldData, bool decorationPass);
    // Decorations, then the others, by ascending index; deletions wait for
    // the end of the tick.
    void Tick(uint64_t tick, int32_t tickFps);
    // Loads or drops the entities' images as the world becomes active or not.
    void SetActive(bool active);
    void DeleteAllEntities();
    // Sets the grid's size, all points empty.
    void ResizeGrid(int32_t columns, int32_t rows);

    std::string Id;
    IScene* Scene = nullptr;
    ILogic* Logic = nullptr;
    int32_t GridColumns = 0;
    int32_t GridRows = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool EntitiesChanged = false;
    bool MapFastTravelEnabled = true;
    bool Visited = false;
    bool WorldFlag = false;
    bool BackArrowVisible = true;
    OCollection<OEntity*> PendingDeleteCollection;
    OCollection<OEntity*> DumbCollection;
    OCollection<OEntity*> EntityCollection;
    std::string StepsSoundID;
    float CameraPosY = 0.0f;
    bool FirstVisit = false;
    std::vector<sGridPointData> GridPoints;

private:
    OCollection<OEntity*>& CollectionOf(int32_t entityClass) {
        return entityClass == ENTITY_CLASS_DUMB ? DumbCollection : EntityCollection;
    }
    // The first entity with that script id, else the warning and null.
    OEntity* FindByScriptID(const char* scriptID);
    // Calls `action` on every entity of the collection by ascending index,
    // re-reading each slot: the action may add or remove entities.
    template <typename Action>
    static void ForEach(OCollection<OEntity*>& collection, Action action);
    // The record of the entity at the point, or null.
    static sGridPointData::sMarkedEntityID* FindMark(sGridPointData& point, OEntity::sEntityID entityID);
    sGridPointData& Point(int32_t idx);
    // The point index of a coordinate inside the grid; fatal outside.
    int32_t CoordIndex(sGridCoord coord);
    // Sets the block or placement mark, a new record going to the front.
    void MarkFront(int32_t idx, OEntity::sEntityID entityID, bool sGridPointData::sMarkedEntityID::*mark);
    // Clears the mark; a record left without marks goes. False, with a
    // warning, when the entity has no record there.
    bool UnMark(int32_t idx, OEntity::sEntityID entityID, bool sGridPointData::sMarkedEntityID::*mark,
                const char* markText);
    void NotifySelectionChanged(int32_t idx);
    std::string TransformationsFile() const;
    static void SaveCollection(OGameSaver& saver, OCollection<OEntity*>& collection);
    void LoadCollection(OGameSaver& saver, OCollection<OEntity*>& collection, bool decorations);
    void LoadSlots(OGameSaver& saver, OCollection<OEntity*>& collection, bool decorations);
    void SaveGrid(OGameSaver& saver);
    void LoadGrid(OGameSaver& saver);
};

template <typename Action>
void OWorld::ForEach(OCollection<OEntity*>& collection, Action action) {
    for (int32_t i = 0; i < collection.GetSize(); ++i)
        if (collection.IsValid(i)) action(collection[i]);
}
