#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/ORefObject.h"

class OMap;
class OXmlDataElement;

// The occupancy grid of a model, read from a "map" element as rows of
// digits: which cells of the world's grid the model covers, relative to
// its pivot cell.
class OMapProto : public ORefObject {
public:
    // A cell or a cell corner, in grid steps.
    struct sGridPoint {
        int32_t column = 0;
        int32_t row = 0;

        bool operator==(const sGridPoint& other) const { return column == other.column && row == other.row; }
    };

    void Create(const OXmlDataElement& element);
    OMap* CreateMap();

    int32_t NumColumns = 0;
    int32_t NumRows = 0;
    // 0-based; -1 when the attribute is missing.
    int32_t PivotColumn = 0;
    int32_t PivotRow = 0;
    // Occupied cells relative to the pivot, row by row, left to right.
    std::vector<sGridPoint> Cells;
    // The distinct corners of the occupied cells, in order of first appearance.
    std::vector<sGridPoint> Corners;

private:
    // The corners met so far, by position, so that each new cell's corners
    // are looked up at once rather than among all earlier corners.
    using CornerIndex = std::unordered_set<uint64_t>;

    void AddRow(const OXmlDataElement& element, const char* row, int32_t rowIndex, CornerIndex& known);
    void AddCell(sGridPoint cell, CornerIndex& known);
};
