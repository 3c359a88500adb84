/*
 * Builds a map prototype from its element: each row_NN attribute is a line of characters, and each
 * digit of 1 or more marks an occupied cell. Cells are stored relative to the pivot. Each cell
 * also adds those of its four corners not met before, with one set of packed keys deduplicating
 * them across the whole Create call.
 */
#include "engine/core/modelparts/OMapProto.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/StringTools.h"
#include "engine/core/modelparts/OMap.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

void OMapProto::Create(const OXmlDataElement& element) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    O_LOG_CONTEXT(3, "Loading Map, ID: %s, File: %s", quiet.GetString("id", ""), element.GetFileName().c_str());
    PivotColumn = element.GetInt32("pivot_coord_column", 0) - 1;
    PivotRow = element.GetInt32("pivot_coord_row", 0) - 1;
    CornerIndex known;
    // Rows run until the first missing one, so their absence is no fault.
    for (int32_t n = 1;; ++n) {
        const std::string key = String_Format("row_%02d", n);
        const char* row = quiet.GetString(key.c_str(), "");
        if (*row == '\0') break;
        AddRow(element, row, n - 1, known);
        ++NumRows;
    }
}

void OMapProto::AddRow(const OXmlDataElement& element, const char* row, int32_t rowIndex, CornerIndex& known) {
    const int32_t length = static_cast<int32_t>(std::strlen(row));
    // The first row fixes the width; any later row of another length is reported as a data fault
    // and asserted.
    if (rowIndex == 0) NumColumns = length;
    if (NumColumns != length) O_DATA_FAULT(element.GetFileName().c_str(), element.GetId());
    O_ASSERT_NAMED(NumColumns == length, "NumColumns == row.length()", __FILE__, __LINE__, "OMapProto::Create");
    for (int32_t i = 0; i < length; ++i) {
        // Each character is parsed on its own, so a non-digit gives 0 and leaves the cell empty.
        const char digit[2] = {row[i], '\0'};
        if (std::atoi(digit) >= 1) AddCell({i - PivotColumn, rowIndex - PivotRow}, known);
    }
}

void OMapProto::AddCell(sGridPoint cell, CornerIndex& known) {
    Cells.push_back(cell);
    const sGridPoint corners[4] = {cell, {cell.column + 1, cell.row}, {cell.column, cell.row + 1},
                                   {cell.column + 1, cell.row + 1}};
    for (const sGridPoint& corner : corners) {
        // Packs the column into the high half of the key and the row into the low half; the casts
        // through uint32_t keep negative coordinates distinct.
        const uint64_t key = uint64_t(uint32_t(corner.column)) << 32 | uint32_t(corner.row);
        if (known.insert(key).second) Corners.push_back(corner);
    }
}

OMap* OMapProto::CreateMap() { return new OMap(this); }
