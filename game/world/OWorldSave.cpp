/*
 * Writes a world's gameplay state to an OGameSaver stream and reads it back in the same order:
 * grid size, a few flags, the decoration (dumb) collection, a marker, the entity collection, then
 * the marks of each grid point. Each collection is written in two passes. The first is a table of
 * occupied and free slots, giving each entity's prototype name and model collection. The second
 * holds each entity's own record, keyed by its index. On load, free slots become null
 * placeholders, so that each recreated entity lands at its saved index; they are removed once the
 * records are read, or before an exception is rethrown. Counts read from the save are checked
 * against fixed bounds before anything is allocated.
 */
#include <memory>
#include <vector>

#include "engine/_include/IScene.h"
#include "engine/core/OGameSaver.h"
#include "game/entity/OEntityProto.h"
#include "game/entity/OProtoCatalog.h"
#include "game/entity/SaveCheck.h"
#include "game/world/OWorld.h"

namespace {
// Bounds of what a save may ask the world to allocate.
constexpr uint32_t kMaxSlots = 65536;
// Compared with columns times rows computed in 64 bits, so the product of two int32 values cannot
// overflow before it is checked.
constexpr int64_t kMaxGridPoints = 65536;
// These texts go to CheckSaved as its last argument, or are thrown as they are.
constexpr const char* kBadSlotCount = "OWorld Loading error: slot count";
constexpr const char* kUnknownProto = "OWorld Loading error: unknown prototype";
constexpr const char* kBadGridSize = "OWorld Loading error: grid size";
constexpr const char* kBadGridPoints = "OWorld Loading error: grid points";
constexpr const char* kBadMarkCount = "OWorld Loading error: mark records";
constexpr const char* kBadMarkClass = "OWorld Loading error: mark class";

// LoadSlots picks one of these sets from its decorations flag, so one loader serves both
// collections and its errors still name the collection.
struct sCollectionTexts {
    const char* Name;
    const char* SlotMoved;     // an entity did not come back at its index
    const char* FreeMoved;     // a free slot did not
    const char* RecordMoved;   // a record names another slot
};
constexpr sCollectionTexts kDumbTexts{"DumbCollection", "DumbCollection Loading error #1",
                                      "DumbCollection Loading error #2", "DumbCollection Loading error #3"};
constexpr sCollectionTexts kEntityTexts{"EntityCollection", "EntityCollection Loading error #1",
                                        "EntityCollection Loading error #2", "EntityCollection Loading error #3"};

// The placeholders of free slots go when a load stops half way, so that
// nothing walks over them as entities.
void RemovePlaceholders(OCollection<OEntity*>& collection) {
    // Only slots that are valid and hold null are removed; those are the placeholders LoadSlots
    // adds, since every created entity occupies its slot with a real pointer.
    for (int32_t i = 0; i < collection.GetSize(); ++i)
        if (collection.IsValid(i) && !collection[i]) collection.Remove(i);
}

// The four classes a grid mark may name; LoadGrid rejects a mark of any other class.
bool IsEntityClass(int32_t entityClass) {
    return entityClass == ENTITY_CLASS_DUMB || entityClass == ENTITY_CLASS_OBJECT ||
           entityClass == ENTITY_CLASS_HIDDEN_OBJECT || entityClass == ENTITY_CLASS_SWARM;
}
}  // namespace

// The field order here must match LoadGamePlay exactly, marker for marker. The collections are
// walked only after DeletePendingEntities has run.
void OWorld::SaveGamePlay(OGameSaver& saver) {
    saver.WriteMarker();
    saver.Write(GridColumns);
    saver.Write(GridRows);
    saver.Write(Width);
    saver.Write(Height);
    saver.Write(EntitiesChanged);
    saver.Write(MapFastTravelEnabled);
    saver.Write(Visited);
    saver.Write(BackArrowVisible);
    DeletePendingEntities();
    SaveCollection(saver, DumbCollection);
    saver.WriteMarker();
    SaveCollection(saver, EntityCollection);
    SaveGrid(saver);
}

// Example: slots [A, free, B] write 3, a marker, then true, A's prototype name and model
// collection, false, true and B's name and collection, and then the index 0 with A's record and
// the index 2 with B's record.
void OWorld::SaveCollection(OGameSaver& saver, OCollection<OEntity*>& collection) {
    const int32_t used = collection.GetSize();
    // GetSize counts free slots too, which is why each index is tested with IsValid.
    saver.Write(static_cast<uint32_t>(used));
    saver.WriteMarker();
    for (int32_t i = 0; i < used; ++i) {
        const bool occupied = collection.IsValid(i);
        saver.Write(occupied);
        if (!occupied) continue;
        saver.Write(collection[i]->Proto->Name);
        saver.Write(collection[i]->ModelCollectionID);
    }
    // Records follow the whole table, so the loader can create every entity at its index before it
    // reads any record.
    for (int32_t i = 0; i < used; ++i) {
        if (!collection.IsValid(i)) continue;
        saver.Write(static_cast<uint32_t>(i));
        collection[i]->SaveGamePlay(saver);
    }
}

// A point count, then for each point a mark count and five fields per mark; LoadGrid reads them
// back in this order.
void OWorld::SaveGrid(OGameSaver& saver) {
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(GridPoints.size()));
    saver.WriteMarker();
    for (const sGridPointData& point : GridPoints) {
        saver.Write(static_cast<uint32_t>(point.EntityIDs.size()));
        saver.WriteMarker();
        for (const sGridPointData::sMarkedEntityID& mark : point.EntityIDs) {
            saver.Write(mark.EntityID.Class);
            saver.Write(mark.EntityID.Index);
            saver.Write(mark.Block);
            saver.Write(mark.Placement);
            saver.Write(mark.Selection);
        }
    }
}

// The grid size is checked before it is stored; for example 300 columns by 300 rows make 90000
// points, above the 65536 bound. Existing entities are deleted before the collections are loaded,
// because LoadSlots expects an empty collection so that each Add lands at the index the save
// names.
void OWorld::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    int32_t columns = 0;
    int32_t rows = 0;
    saver.Read(columns);
    saver.Read(rows);
    CheckSaved(columns >= 1, "grid columns", columns, kBadGridSize);
    CheckSaved(rows >= 1, "grid rows", rows, kBadGridSize);
    CheckSaved(int64_t{columns} * rows <= kMaxGridPoints, "grid points", int64_t{columns} * rows, kBadGridSize);
    GridColumns = columns;
    GridRows = rows;
    saver.Read(Width);
    saver.Read(Height);
    saver.Read(EntitiesChanged);
    saver.Read(MapFastTravelEnabled);
    saver.Read(Visited);
    saver.Read(BackArrowVisible);
    DeleteAllEntities();
    // true selects the decoration texts and requires every prototype there to be of the dumb
    // class.
    LoadCollection(saver, DumbCollection, true);
    saver.ReadMarker();
    LoadCollection(saver, EntityCollection, false);
    LoadGrid(saver);
}

// Free slots are made as empty entries and removed again after the records,
// so the free list comes back in ascending order.
void OWorld::LoadCollection(OGameSaver& saver, OCollection<OEntity*>& collection, bool decorations) {
    try {
        LoadSlots(saver, collection, decorations);
    } catch (...) {
        RemovePlaceholders(collection);
        throw;
    }
}

// Example: saved slots [true, false, true] create an entity at 0, a placeholder at 1 and an entity
// at 2. The second pass removes slot 1, then reads the record for index 0 and then the record for
// index 2. Any slot landing elsewhere throws SlotMoved or FreeMoved.
void OWorld::LoadSlots(OGameSaver& saver, OCollection<OEntity*>& collection, bool decorations) {
    const sCollectionTexts& texts = decorations ? kDumbTexts : kEntityTexts;
    uint32_t used = 0;
    saver.Read(used);
    // Bounds the occupancy vector and the number of entities created before any are read.
    CheckSaved(used <= kMaxSlots, texts.Name, used, kBadSlotCount);
    saver.ReadMarker();
    O_ASSERT_SOFT(collection.GetOccupied() == 0);
    // Kept so the second pass knows which indices to free and which carry a record.
    std::vector<bool> occupied(used, false);
    for (uint32_t i = 0; i < used; ++i) {
        bool slotOccupied = false;
        saver.Read(slotOccupied);
        occupied[i] = slotOccupied;
        if (!slotOccupied) {
            if (collection.Add(nullptr) != static_cast<int32_t>(i)) throw texts.FreeMoved;
            continue;
        }
        std::string protoName;
        saver.Read(protoName);
        // The catalogue ends the program on a name it lacks: asked first.
        auto proto = OProtoCatalog::G()->ProtoCollection.find(protoName);
        if (proto == OProtoCatalog::G()->ProtoCollection.end()) {
            O_WARNING("Saved prototype '%s' is not in the catalogue", protoName.c_str());
            throw kUnknownProto;
        }
        // An entity of the other collection's kind would not come back here.
        if ((proto->second.Class == ENTITY_CLASS_DUMB_PROTO) != decorations) throw texts.SlotMoved;
        // The description is owned here and freed at the end of each iteration; CreateFromDesc
        // takes it by reference.
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName.c_str()));
        int32_t modelCollection = 0;
        saver.Read(modelCollection);
        // The same range that ReadWorldEntityLine asserts for descriptions read from world files.
        CheckSaved(modelCollection >= IScene::MODEL_COLLECTION_INVALID &&
                       modelCollection < IScene::MODEL_COLLECTION_INVALID_MAX,
                   "model collection", modelCollection, "OEntity Loading error: model collection");
        desc->ModelCollectionID = modelCollection;
        const OEntity::sEntityID id = OEntity::CreateFromDesc(*desc, this);
        if (id.Index != static_cast<int32_t>(i)) throw texts.SlotMoved;
    }
    // An entity that made another on its way in leaves a slot the save
    // does not have.
    if (collection.GetSize() != static_cast<int32_t>(used)) throw texts.SlotMoved;
    for (uint32_t i = 0; i < used; ++i) {
        if (!occupied[i]) {
            collection.Remove(static_cast<int32_t>(i));
            continue;
        }
        uint32_t index = 0;
        saver.Read(index);
        // Records must come in ascending index order, exactly one for each occupied slot.
        if (index != i) throw texts.RecordMoved;
        collection[static_cast<int32_t>(i)]->LoadGamePlay(saver);
    }
}

// The point count must equal GridColumns times GridRows, so this runs only after LoadGamePlay has
// stored the checked grid size; a 4 x 3 grid needs exactly 12 points.
void OWorld::LoadGrid(OGameSaver& saver) {
    saver.ReadMarker();
    GridPoints.clear();
    uint32_t count = 0;
    saver.Read(count);
    CheckSaved(int64_t{count} == int64_t{GridColumns} * GridRows, "grid points", count, kBadGridPoints);
    saver.ReadMarker();
    O_ASSERT_SOFT(GridPoints.size() == 0);
    // No entity holds more than one record at a point.
    const int64_t slots = int64_t{DumbCollection.GetSize()} + EntityCollection.GetSize();
    // Safe to reserve here because count equals a grid product already bounded by kMaxGridPoints.
    GridPoints.reserve(count);
    for (uint32_t p = 0; p < count; ++p) {
        sGridPointData point;
        O_ASSERT_SOFT(point.EntityIDs.size() == 0);
        uint32_t marks = 0;
        saver.Read(marks);
        // With 10 decoration slots and 20 entity slots, a point may hold at most 30 marks.
        CheckSaved(marks <= slots, "mark records", marks, kBadMarkCount);
        saver.ReadMarker();
        for (uint32_t m = 0; m < marks; ++m) {
            sGridPointData::sMarkedEntityID mark;
            saver.Read(mark.EntityID.Class);
            // The class is checked as soon as it is read, before the remaining fields of the mark.
            CheckSaved(IsEntityClass(mark.EntityID.Class), "mark class", mark.EntityID.Class, kBadMarkClass);
            saver.Read(mark.EntityID.Index);
            saver.Read(mark.Block);
            saver.Read(mark.Placement);
            saver.Read(mark.Selection);
            point.EntityIDs.push_back(mark);
        }
        GridPoints.push_back(std::move(point));
    }
}
