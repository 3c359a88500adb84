/*
 * Tests map prototypes read from one "map" element. Digit rows become cells relative to a
 * one-based pivot, and the distinct corners of those cells are gathered in order. Maps made from
 * the proto turn a pixel position into row-major grid indices. Rows of unequal length, off-grid
 * positions and cell sizes below one end in panics, while missing rows or pivot leave an empty
 * map.
 */
#include "engine/core/modelparts/OMap.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"

namespace {

using Points = std::vector<OMapProto::sGridPoint>;
using Indices = std::vector<int32_t>;

class OMapTest : public ::testing::Test {
protected:
    // A prototype read from one "map" element with these attributes.
    std::unique_ptr<OMapProto> Proto(const std::string& attributes) {
        TiXmlDocument document;
        document.Parse(("<map id=\"floor\" " + attributes + "/>").c_str());
        auto proto = std::make_unique<OMapProto>();
        proto->Create(OXmlDataElement("models/desk.model", document.RootElement()));
        return proto;
    }

    testsupport::LogCapture log;
};

TEST_F(OMapTest, RowsBecomeCellsAndDistinctCornersAroundThePivot) {
    // The pivot (2, 1) is one-based, so it is column 1, row 0. The 1 at (1, 0) becomes cell (0,
    // 0), and the three cells of row 1 become (-1, 1) to (1, 1).
    auto proto = Proto("pivot_coord_column=\"2\" pivot_coord_row=\"1\" row_01=\"010\" row_02=\"111\"");
    EXPECT_EQ(proto->NumColumns, 3);
    EXPECT_EQ(proto->NumRows, 2);
    EXPECT_EQ(proto->PivotColumn, 1);
    EXPECT_EQ(proto->PivotRow, 0);
    EXPECT_EQ(proto->Cells, (Points{{0, 0}, {-1, 1}, {0, 1}, {1, 1}}));
    // Each cell adds (c, r), (c + 1, r), (c, r + 1) and (c + 1, r + 1) in that order, skipping
    // corners already present.
    EXPECT_EQ(proto->Corners,
              (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 2}, {0, 2}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_FALSE(log.Contains("WARNING"));
}

// Corners are found through an index by position; the oracle looks each one
// up among all earlier corners. A row of 100,000 cells, which the look-up
// among all corners took minutes over, reads at once.
TEST_F(OMapTest, CornersAreTheDistinctOnesInOrderOfFirstAppearance) {
    std::string rows = "pivot_coord_column=\"7\" pivot_coord_row=\"3\"";
    for (int r = 0; r < 30; ++r) {
        std::string row;
        // A fixed mix of filled and empty cells. Row names get a leading zero below 10: row_01 to
        // row_30.
        for (int c = 0; c < 30; ++c) row += ((r * 7 + c * c * 3) % 5 < 2) ? '1' : '0';
        rows += " row_" + std::string(r < 9 ? "0" : "") + std::to_string(r + 1) + "=\"" + row + "\"";
    }
    auto proto = Proto(rows);
    ASSERT_EQ(proto->NumRows, 30);
    Points corners;
    for (const OMapProto::sGridPoint& cell : proto->Cells) {
        for (const OMapProto::sGridPoint corner : {cell, OMapProto::sGridPoint{cell.column + 1, cell.row},
                                                   OMapProto::sGridPoint{cell.column, cell.row + 1},
                                                   OMapProto::sGridPoint{cell.column + 1, cell.row + 1}})
            if (std::find(corners.begin(), corners.end(), corner) == corners.end()) corners.push_back(corner);
    }
    EXPECT_EQ(proto->Corners, corners);

    auto wide = Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"" + std::string(100000, '1') + "\"");
    ASSERT_EQ(wide->Cells.size(), 100000u);
    EXPECT_EQ(wide->Cells.back(), (OMapProto::sGridPoint{99999, 0}));
    // A single row of n cells starting at column 0 has 2 × (n + 1) corners: 200002 for n = 100000,
    // the last one at (100000, 1).
    ASSERT_EQ(wide->Corners.size(), 200002u);
    EXPECT_EQ(wide->Corners.back(), (OMapProto::sGridPoint{100000, 1}));
}

TEST_F(OMapTest, ARowOfAnotherLengthNamesTheFileAndMapBeforeTheFatalText) {
    const std::string line = testsupport::LineBeforePanic(
        log, [&] { Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"11\" row_02=\"111\""); });
    EXPECT_NE(line.find("Damaged data in file: models/desk.model, ID: floor"), std::string::npos) << line;
}

TEST_F(OMapTest, OnlyTheDigitsOneToNineOccupyAndRowsEndAtTheFirstGap) {
    // Only row_01 and row_02 are read, because row_03 is absent. Within a row only '1' to '9' are
    // cells: "0x 9" has one cell at column 3 and "5a-1" has two, at 0 and 3. Pivot (1, 1) leaves
    // them unshifted.
    auto proto = Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"0x 9\" row_02=\"5a-1\""
                       " row_04=\"1111\"");
    EXPECT_EQ(proto->NumRows, 2);
    EXPECT_EQ(proto->Cells, (Points{{3, 0}, {0, 1}, {3, 1}}));

    // An empty row_02 also ends the rows, so row_03 is never read.
    auto emptyRow = Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"11\" row_02=\"\" row_03=\"11\"");
    EXPECT_EQ(emptyRow->NumRows, 1);
    EXPECT_EQ(emptyRow->Cells.size(), 2u);
}

TEST_F(OMapTest, WithoutRowsAndPivotTheMapIsEmpty) {
    // row_01 is absent, so no rows are read. The missing pivot attributes leave the pivot at -1
    // and log warnings.
    auto proto = Proto("row_02=\"111\"");
    EXPECT_EQ(proto->NumColumns, 0);
    EXPECT_EQ(proto->NumRows, 0);
    EXPECT_EQ(proto->PivotColumn, -1);
    EXPECT_EQ(proto->PivotRow, -1);
    EXPECT_TRUE(proto->Cells.empty());
    EXPECT_TRUE(proto->Corners.empty());
    EXPECT_TRUE(log.Contains("Attribute: pivot_coord_column missing from XML file: models/desk.model"));
    EXPECT_TRUE(log.Contains("Attribute: pivot_coord_row missing"));
    EXPECT_FALSE(log.Contains("row_01"));  // the end of the rows is no fault

    std::unique_ptr<OMap> map(proto->CreateMap());
    map->CalculateGridIndices(false, 5, 5, 10, 10, {20.0f, 20.0f});
    EXPECT_TRUE(map->GetGridIndices().empty());
}

TEST_F(OMapTest, GridIndicesStayInsideTheGridWithoutWrapping) {
    // A 2 x 2 block whose top left cell is the pivot, on a 3 x 3 grid of
    // 10 x 20 pixel cells.
    auto proto = Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"11\" row_02=\"11\"");
    std::unique_ptr<OMap> map(proto->CreateMap());
    EXPECT_EQ(proto->GetRefCount(), 1);
    // An index is row × 3 + column. The base cell is the position divided by the cell size, minus
    // one, so (10, 20) gives (0, 0). Cells past any edge are dropped.
    const struct {
        OVector2 pos;
        bool useCorners;
        Indices expected;
    } kCases[] = {
        {{10.0f, 20.0f}, false, {0, 1, 3, 4}},               // base cell (0, 0)
        {{0.0f, 0.0f}, false, {0}},                          // base cell (-1, -1)
        {{30.0f, 20.0f}, false, {2, 5}},                     // column 3 does not wrap to the next row
        {{30.0f, 60.0f}, false, {8}},                        // below the bottom edge dropped
        {{-10.0f, -20.0f}, false, {}},                       // base cell (-2, -2)
        {{10.0f, 20.0f}, true, {0, 1, 3, 4, 2, 5, 6, 7, 8}}, // corners in their order
        {{20.0f, 20.0f}, true, {1, 2, 4, 5, 7, 8}},
    };
    for (const auto& c : kCases) {
        map->CalculateGridIndices(c.useCorners, 3, 3, 10, 20, c.pos);
        EXPECT_EQ(map->GetGridIndices(), c.expected) << c.pos.x << "," << c.pos.y << " corners " << c.useCorners;
    }
}

using OMapDeathTest = OMapTest;

TEST_F(OMapDeathTest, ShortRowsOffGridPositionsAndEmptyCellsAreFatal) {
    EXPECT_PANIC(Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"111\" row_02=\"11\""),
                 "Assertion -> NumColumns == row.length\\(\\) <- failed");
    auto proto = Proto("pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"1\"");
    std::unique_ptr<OMap> map(proto->CreateMap());
    // 15 is not a multiple of the 10-pixel cell width, and in the next call 21 is not a multiple
    // of the 20-pixel height.
    EXPECT_PANIC(map->CalculateGridIndices(false, 3, 3, 10, 20, {15.0f, 20.0f}),
                 "Assertion -> int32\\(pos.x\\) % int32\\(gridWithInPixel\\) == 0 <- failed");
    EXPECT_PANIC(map->CalculateGridIndices(false, 3, 3, 10, 20, {10.0f, 21.0f}),
                 "Assertion -> int32\\(pos.y\\) % int32\\(gridHeightInPixel\\) == 0 <- failed");
    // A width of 0 and a height of -4 each fail the at-least-one check.
    EXPECT_PANIC(map->CalculateGridIndices(false, 3, 3, 0, 20, {0.0f, 0.0f}),
                 "Assertion -> gridWithInPixel >= 1 <- failed");
    EXPECT_PANIC(map->CalculateGridIndices(false, 3, 3, 10, -4, {0.0f, 0.0f}),
                 "Assertion -> gridHeightInPixel >= 1 <- failed");
}

}  // namespace
