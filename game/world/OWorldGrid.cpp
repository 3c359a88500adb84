/*
 * Keeps the world's grid of marks and converts between positions, grid coordinates and point
 * indices. Each point holds one record per entity with block, placement and selection flags;
 * MarkFront and UnMark set and clear block and placement, and a record left with no flag is
 * erased. Selection keeps its own order: the record selected last goes to the back,
 * GetSelectableEntityID reads from the back, and each selection change tells the marked entities
 * unless a saved game is loading.
 */
#include <algorithm>
#include <cmath>

#include "engine/main/Logger/ILogger.h"
#include "game/main/OGame.h"
#include "game/world/OWorld.h"

// Grid points lie 32 units apart across and 24 down, the first at (32, 24);
// a position belongs to the point whose cell reaches half a step around it.
namespace {
constexpr int32_t kStepX = 32;
constexpr int32_t kStepY = 24;

using sMark = OWorld::sGridPointData::sMarkedEntityID;

bool HasAnyMark(const sMark& mark) { return mark.Block || mark.Placement || mark.Selection; }
}  // namespace

#define O_GRID_ASSERT(expr, text) O_ASSERT_NAMED(expr, text, __FILE__, __LINE__, __func__)

void OWorld::ResizeGrid(int32_t columns, int32_t rows) {
    GridColumns = columns;
    GridRows = rows;
    // Every point is replaced with an empty one, so all earlier marks are lost.
    GridPoints.assign(static_cast<size_t>(columns * rows), sGridPointData());
}

IWorld::sGridCoord OWorld::GetGridCoord(OVector2 pos) {
    sGridCoord coord;
    // Subtracting half a step gives each point a cell from 16 before it to 15 after it: x = 47
    // gives column 0 (the point at 32), x = 48 gives column 1. The cast truncates toward zero, so
    // x down to -15 still gives column 0.
    coord.Column = static_cast<int32_t>(pos.x - kStepX / 2) / kStepX;
    coord.Row = static_cast<int32_t>(pos.y - kStepY / 2) / kStepY;
    return coord;
}

OVector2 OWorld::GetGridPointPosCoord(sGridCoord coord) {
    // Column c lies at x = 32(c + 1), so column 0 sits at 32 and column 2 at 96.
    return OVector2(static_cast<float>(kStepX * (coord.Column + 1)), static_cast<float>(kStepY * (coord.Row + 1)));
}

OVector2 OWorld::GetGridPointPosIdx(int32_t idx) {
    sGridCoord coord;
    // Indices run row by row: with 40 columns, index 85 is column 5, row 2, at (192, 72).
    coord.Column = idx % GridColumns;
    coord.Row = idx / GridColumns;
    return GetGridPointPosCoord(coord);
}

OVector2 OWorld::SnapPosToGrid(OVector2 pos) { return GetGridPointPosCoord(GetGridCoord(pos)); }

OVector2 OWorld::SnapPosToGridClamped(OVector2 pos) {
    sGridCoord coord = GetGridCoord(pos);
    // Only the upper side is clamped, to the column and row before the last: in a 10-column grid,
    // column 12 becomes 8.
    coord.Column = std::min(coord.Column, GridColumns - 2);
    coord.Row = std::min(coord.Row, GridRows - 2);
    return GetGridPointPosCoord(coord);
}

bool OWorld::IsBlockPos(OVector2 pos) {
    const sGridCoord coord = GetGridCoord(pos);
    // Outside the grid counts as blocked; a column past the last would
    // otherwise read the next row's point.
    if (coord.Column < 0 || coord.Row < 0 || coord.Column >= GridColumns || coord.Row >= GridRows) return true;
    // Also answers blocked when the point vector holds fewer points than this index.
    if (GridColumns * coord.Row + coord.Column >= static_cast<int32_t>(GridPoints.size())) return true;
    return IsBlockCoord(coord);
}

OWorld::sGridPointData& OWorld::Point(int32_t idx) {
    O_GRID_ASSERT(idx >= 0 && idx < static_cast<int32_t>(GridPoints.size()), "idx >= 0 && idx < (int32)GridPoints.size()");
    return GridPoints[static_cast<size_t>(idx)];
}

namespace {
template <typename Flag>
bool AnyRecordHas(const OWorld::sGridPointData& point, Flag flag) {
    // One record with the flag is enough for the point to count.
    return std::any_of(point.EntityIDs.begin(), point.EntityIDs.end(), [flag](const sMark& mark) { return mark.*flag; });
}
}  // namespace

int32_t OWorld::CoordIndex(sGridCoord coord) {
    O_GRID_ASSERT(coord.Column >= 0 && coord.Row >= 0, "coord.Column >= 0 && coord.Row >= 0");
    O_GRID_ASSERT(GridColumns * coord.Row + coord.Column < static_cast<int32_t>(GridPoints.size()),
                  "GridColumns*coord.Row + coord.Column < (int32)GridPoints.size()");
    return GridColumns * coord.Row + coord.Column;
}

bool OWorld::IsBlockCoord(sGridCoord coord) { return IsBlockIdx(CoordIndex(coord)); }

bool OWorld::IsPlacementCoord(sGridCoord coord) { return IsPlacementIdx(CoordIndex(coord)); }

bool OWorld::IsBlockIdx(int32_t idx) { return AnyRecordHas(Point(idx), &sMark::Block); }

bool OWorld::IsPlacementIdx(int32_t idx) { return AnyRecordHas(Point(idx), &sMark::Placement); }

OEntity::sEntityID OWorld::GetSelectableEntityID(int32_t idx) {
    const std::vector<sMark>& marks = Point(idx).EntityIDs;
    // Searched from the back, so the most recently selected entity that still has a selection mark
    // wins.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (it->Selection) return it->EntityID;
    return OEntity::sEntityID();
}

OWorld::sGridPointData::sMarkedEntityID* OWorld::FindMark(sGridPointData& point, OEntity::sEntityID entityID) {
    for (sMark& mark : point.EntityIDs)
        if (mark.EntityID == entityID) return &mark;
    return nullptr;
}

void OWorld::MarkFront(int32_t idx, OEntity::sEntityID entityID, bool sMark::*flag) {
    sGridPointData& point = Point(idx);
    // An entity already recorded here keeps its place and only gains the flag.
    if (sMark* mark = FindMark(point, entityID)) {
        mark->*flag = true;
        return;
    }
    sMark mark;
    mark.EntityID = entityID;
    mark.*flag = true;
    point.EntityIDs.insert(point.EntityIDs.begin(), mark);
}

bool OWorld::UnMark(int32_t idx, OEntity::sEntityID entityID, bool sMark::*flag, const char* markText) {
    sGridPointData& point = Point(idx);
    auto found = std::find_if(point.EntityIDs.begin(), point.EntityIDs.end(),
                              [&entityID](const sMark& mark) { return mark.EntityID == entityID; });
    if (found == point.EntityIDs.end()) {
        O_WARNING("Entity is not marked on this gridpoint");
        return false;
    }
    // Clearing a flag the record does not have is an assertion failure.
    O_GRID_ASSERT((*found).*flag, markText);
    (*found).*flag = false;
    if (!HasAnyMark(*found)) point.EntityIDs.erase(found);
    return true;
}

void OWorld::MarkBlockMap(int32_t idx, OEntity::sEntityID entityID) { MarkFront(idx, entityID, &sMark::Block); }

void OWorld::UnMarkBlockMap(int32_t idx, OEntity::sEntityID entityID) {
    UnMark(idx, entityID, &sMark::Block, "EntityIDs[i].Block");
}

void OWorld::MarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) {
    MarkFront(idx, entityID, &sMark::Placement);
}

void OWorld::UnMarkPlacementMap(int32_t idx, OEntity::sEntityID entityID) {
    UnMark(idx, entityID, &sMark::Placement, "EntityIDs[i].Placement");
}

// The record moves to the back with its other flags kept: from [A block, B selection], selecting A
// gives [B selection, A block and selection], so A is now on top.
void OWorld::MarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) {
    std::vector<sMark>& marks = Point(idx).EntityIDs;
    auto found = std::find_if(marks.begin(), marks.end(), [&entityID](const sMark& mark) { return mark.EntityID == entityID; });
    sMark mark;
    mark.EntityID = entityID;
    if (found != marks.end()) {
        mark = *found;
        marks.erase(found);
    }
    mark.Selection = true;
    marks.push_back(mark);
    NotifySelectionChanged(idx);
}

void OWorld::UnMarkSelectionMap(int32_t idx, OEntity::sEntityID entityID) {
    // Only a record actually found and changed triggers the notification.
    if (UnMark(idx, entityID, &sMark::Selection, "EntityIDs[i].Selection")) NotifySelectionChanged(idx);
}

void OWorld::NotifySelectionChanged(int32_t idx) {
    // Entities are not told while a saved game is loading.
    if (OGame::Exists() && OGame::G()->LoadGamePlay) return;
    // Copied: an entity's answer may change the marks.
    const std::vector<sMark> marks = Point(idx).EntityIDs;
    for (const sMark& mark : marks)
        if (OEntity* entity = GetEntityByID(mark.EntityID.Class, mark.EntityID.Index)) entity->OnSelectionMapChanged();
}
