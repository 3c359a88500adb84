/*
 * Marks and unmarks the world's selection grid cells covered by a model part. A flag owned by the
 * caller makes repeated marks or unmarks do nothing, so each mark is matched by one unmark.
 */
#include "engine/_include/IModel.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/world/IWorld.h"

namespace {
// The world's grid cell, in pixels.
constexpr int32_t kGridCellWidth = 32;
constexpr int32_t kGridCellHeight = 24;
}  // namespace

void OEntity::MarkSelectionCells(bool& marked, OIdx selection) {
    if (marked) return;
    O_ASSERT(selection.IsValid());
    marked = true;
    // The grid indices are worked out from the current Pos, using the world's column and row
    // counts and a cell of 32x24 pixels.
    Model->CalculateGridIndices(selection, Pos, false, World->GetGridColumns(), World->GetGridRows(), kGridCellWidth,
                                kGridCellHeight);
    for (int32_t cell : Model->GetGridIndices(selection)) World->MarkSelectionMap(cell, EntityID);
}

void OEntity::UnMarkSelectionCells(bool& marked, OIdx selection) {
    if (!marked) return;
    marked = false;
    // Unmarking reuses the indices stored at marking time, so a change of Pos in between leaves no
    // stale marks behind.
    for (int32_t cell : Model->GetGridIndices(selection)) World->UnMarkSelectionMap(cell, EntityID);
}
