/*
 * Tests how the world maps positions to grid points and how each point keeps selection, block and
 * placement marks for entities. The fixture builds the world "place" from three entities A, B and
 * C of one recording prototype, so their object IDs are a, b and c, and its grid starts with one
 * point. Each kind of mark is added and removed on its own. A point keeps one record per entity
 * until that entity has no marks left. Bad indices, bad coordinates and removing a mark a record
 * lacks end the program, and the tests read that as panic text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/world/OWorld.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::HasSubstr;
using testsupport::RecordingProto;
using ID = OEntity::sEntityID;

class OWorldGridTest : public testsupport::WorldFixture {
protected:
    // Calls made while the world is created are cleared, so the selection test counts only its
    // own.
    OWorldGridTest() {
        OTransformationResources::New();
        auto proto = std::make_unique<RecordingProto>(ENTITY_CLASS_OBJECT, "thing");
        marker = proto.get();
        OProtoCatalog::G()->AddProto(std::move(proto));
        testsupport::WriteWorld(data, "place", {{"thing", 0, 0, "A"}, {"thing", 0, 0, "B"}, {"thing", 0, 0, "C"}});
        w.Create("place", &logic);
        marker->Calls.clear();
    }
    // Entities are deleted before the transformation resources made in the constructor are
    // released.
    ~OWorldGridTest() override {
        w.DeleteAllEntities();
        OTransformationResources::Delete();
    }
    // Writes a coordinate as "column,row", so a failed check prints readably.
    static std::string Coord(IWorld::sGridCoord coord) {
        return std::to_string(coord.Column) + "," + std::to_string(coord.Row);
    }

    // The prototype of A, B and C; its Calls record what those entities were told.
    RecordingProto* marker = nullptr;
    OWorld w;
    // IDs of A, B and C, indexed in the order the file lists them.
    const ID a{ENTITY_CLASS_OBJECT, 0};
    const ID b{ENTITY_CLASS_OBJECT, 1};
    const ID c{ENTITY_CLASS_OBJECT, 2};
};

TEST_F(OWorldGridTest, PositionsMapToTheCellsAroundThePoints) {
    const struct {
        OVector2 pos;
        const char* coord;
    } kCases[] = {{{0, 0}, "0,0"}, {{47.9f, 35.9f}, "0,0"}, {{48, 36}, "1,1"}, {{-20, 0}, "-1,0"}, {{-15.9f, -11.9f}, "0,0"}};
    // Cell 0,0 spans x in [-16, 48) and y in [-12, 36), so cells are 64 by 48. 47.9 stays in
    // column 0, 48 reaches column 1 and -20 falls to -1. Coordinates are not limited to the grid.
    for (const auto& c : kCases) EXPECT_EQ(Coord(w.GetGridCoord(c.pos)), c.coord) << c.pos.x << " " << c.pos.y;
    w.ResizeGrid(3, 2);
    // With 3 columns, index 4 is column 1, row 1, at 1 x 64 and 1 x 48.
    EXPECT_EQ(w.GetGridPointPosIdx(4), OVector2(64, 48));
    // 200 lies in column 3, [176, 240), and row 4, [180, 228), giving 3 x 64 and 4 x 48, although
    // the grid has only 3 columns and 2 rows.
    EXPECT_EQ(w.SnapPosToGrid(OVector2(200, 200)), OVector2(192, 192));
    EXPECT_EQ(w.SnapPosToGridClamped(OVector2(200, 200)), OVector2(64, 24));
    EXPECT_EQ(w.SnapPosToGridClamped(OVector2(-100, -100)), OVector2(-64, -72));
}

TEST_F(OWorldGridTest, OutsideTheGridIsBlocked) {
    const OVector2 outside[] = {{-16, 0}, {48, 0}, {0, -12}, {0, 36}, {500, 500}};
    for (const OVector2& pos : outside) {
        EXPECT_TRUE(w.IsBlockPos(pos)) << pos.x << " " << pos.y;
        EXPECT_EQ(w.SnapPosToGridClamped(pos), OVector2(0, 0));
    }
    EXPECT_FALSE(w.IsBlockPos(OVector2(-15, -11)));
    EXPECT_FALSE(w.IsBlockPos(OVector2(47, 35)));

    // A column past the last is outside too, not the next row's first point.
    w.ResizeGrid(2, 2);
    // The flat index of (2, 0) is 2 x 0 + 2 = 2, which belongs to point (0, 1), and that point is
    // open.
    EXPECT_TRUE(w.IsBlockPos(w.GetGridPointPosCoord({2, 0})));
    EXPECT_FALSE(w.IsBlockPos(w.GetGridPointPosCoord({1, 1})));
    // Index 3 on a 2 x 2 grid is column 1, row 1; a block mark sets no placement.
    w.MarkBlockMap(3, a);
    EXPECT_TRUE(w.IsBlockPos(w.GetGridPointPosCoord({1, 1})));
    EXPECT_TRUE(w.IsBlockCoord({1, 1}));
    EXPECT_FALSE(w.IsPlacementIdx(3));
}

TEST_F(OWorldGridTest, TheLatestSelectionIsOnTopAndBlockMarksNeverChangeIt) {
    // a is marked twice, yet one unmark below drops its selection.
    for (const ID& id : {a, b, c, a}) w.MarkSelectionMap(0, id);
    EXPECT_EQ(w.GetSelectableEntityID(0), a);
    w.MarkBlockMap(0, c);
    w.MarkPlacementMap(0, b);
    EXPECT_EQ(w.GetSelectableEntityID(0), a);
    EXPECT_TRUE(w.IsBlockIdx(0) && w.IsPlacementIdx(0));
    w.UnMarkSelectionMap(0, c);
    EXPECT_EQ(w.GetSelectableEntityID(0), a);
    EXPECT_TRUE(w.IsBlockIdx(0));  // c keeps its record for the block
    w.UnMarkSelectionMap(0, a);
    EXPECT_EQ(w.GetSelectableEntityID(0), b);
    w.UnMarkSelectionMap(0, b);
    // ID(0, -1) is what comes back when no entity is selectable.
    EXPECT_EQ(w.GetSelectableEntityID(0), ID(0, -1));
    w.UnMarkBlockMap(0, c);
    w.UnMarkPlacementMap(0, b);
    // A record leaves the point with its last mark. Of the seven selection changes, A is recorded
    // after the four marks and after unmarking c, but not after its own unmark or b's, giving the
    // five notices counted below.
    EXPECT_TRUE(w.GridPoints[0].EntityIDs.empty());
    // Every selection change told each entity recorded there afterwards.
    EXPECT_EQ(std::count(marker->Calls.begin(), marker->Calls.end(), "A OnSelectionMapChanged"), 5);
}

TEST_F(OWorldGridTest, UnmarkingWithoutARecordWarnsAndWithoutTheMarkIsFatal) {
    w.UnMarkBlockMap(0, a);
    EXPECT_THAT(setup.log.Warnings().back(), HasSubstr("Entity is not marked on this gridpoint"));
    // a now has a record at point 0, but it holds only a selection mark.
    w.MarkSelectionMap(0, a);
    EXPECT_THAT(testsupport::PanicText([&] { w.UnMarkBlockMap(0, a); }), HasSubstr("EntityIDs[i].Block"));
    EXPECT_THAT(testsupport::PanicText([&] { w.UnMarkPlacementMap(0, a); }), HasSubstr("EntityIDs[i].Placement"));
    // The grid has a single point, so index 1 is out of range.
    EXPECT_THAT(testsupport::PanicText([&] { w.MarkBlockMap(1, a); }), HasSubstr("idx >= 0 && idx < (int32)GridPoints.size()"));
    EXPECT_THAT(testsupport::PanicText([&] { w.IsBlockCoord({-1, 0}); }), HasSubstr("coord.Column >= 0 && coord.Row >= 0"));
    EXPECT_THAT(testsupport::PanicText([&] { w.IsPlacementCoord({0, 1}); }),
                HasSubstr("GridColumns*coord.Row + coord.Column < (int32)GridPoints.size()"));
}

}  // namespace
