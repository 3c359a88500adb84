/*
 * Tracks one model's footprint on the world grid. The constructor and destructor keep a reference
 * on the map prototype. CalculateGridIndices turns the prototype's pivot-relative cells or corners
 * into linear grid indices for the model's current grid-aligned position.
 */
#include "engine/core/modelparts/OMap.h"

#include "engine/core/modelparts/OMapProto.h"
#include "engine/main/Logger/ILogger.h"

OMap::OMap(OMapProto* proto) : Proto(proto) { Proto->AddRef(); }

OMap::~OMap() { Proto->Release(); }

void OMap::CalculateGridIndices(bool useCorners, int32_t columns, int32_t rows, int32_t gridWithInPixel,
                                int32_t gridHeightInPixel, const OVector2& pos) {
    static const char* const function = "OMap::CalculateGridIndices";
    GridIndices.clear();
    // A cell size below 1 would divide by zero in the checks that follow.
    O_ASSERT_NAMED(gridWithInPixel >= 1, "gridWithInPixel >= 1", __FILE__, __LINE__, function);
    O_ASSERT_NAMED(gridHeightInPixel >= 1, "gridHeightInPixel >= 1", __FILE__, __LINE__, function);
    if (gridWithInPixel < 1 || gridHeightInPixel < 1) return;
    O_ASSERT_NAMED(int32_t(pos.x) % gridWithInPixel == 0, "int32(pos.x) % int32(gridWithInPixel) == 0",
                   __FILE__, __LINE__, function);
    O_ASSERT_NAMED(int32_t(pos.y) % gridHeightInPixel == 0, "int32(pos.y) % int32(gridHeightInPixel) == 0",
                   __FILE__, __LINE__, function);
    // Converts the pixel position to a grid cell, shifted back by one; e.g. pos.x 64 with 32-pixel
    // cells gives column 64 / 32 - 1 = 1.
    const auto baseColumn = static_cast<int32_t>(pos.x / static_cast<float>(gridWithInPixel) - 1.0f);
    const auto baseRow = static_cast<int32_t>(pos.y / static_cast<float>(gridHeightInPixel) - 1.0f);
    for (const OMapProto::sGridPoint& point : useCorners ? Proto->Corners : Proto->Cells) {
        const int32_t column = baseColumn + point.column, row = baseRow + point.row;
        // Points off the grid are dropped, so the list can be shorter than the prototype's; e.g.
        // with 10 columns, column 3 and row 2 give 3 + 10 x 2 = 23.
        if (column >= 0 && column < columns && row >= 0 && row < rows) GridIndices.push_back(column + columns * row);
    }
}
