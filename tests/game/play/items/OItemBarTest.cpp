/*
 * Tests OItemBar directly with a fixed look, driving its flight curve, Tick, widget building,
 * cursor item and save section. Add appends a visible item whose flight path is already set, and
 * Rebuild builds every slot from index 0. Flights move only through Tick, and only once widgets
 * exist; the widgets are placed relative to the fixture's panel at (180, 854). Failed invariants
 * are caught as fatal errors through FatalOf. The save tests round-trip SaveItems and LoadItems
 * through the fixture's byte helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OEffectWidget.h"
#include "game/play/items/OItemBar.h"
#include "tests/game/play/items/ItemBarFixture.h"

namespace {

using ::testing::HasSubstr;

// Six slots 98 apart ending at (438.5, 911.5), buttons of 83 x 87.
int32_t Children(const OWidget* parent) {
    // Counts the direct children by walking from the first child through its older siblings.
    int32_t count = 0;
    for (OWidget* child = parent->GetFirstChild(); child; child = child->GetOlderSibling()) ++count;
    return count;
}

// The fields, as the tests use them: six slots, slot 0's end at (438.5, 911.5), 98 between slots,
// the offset taken off the flight point to place a button, and the trail effect's id.
const sItemBarLook kLook = {6, OVector2(438.5f, 911.5f), 98.0f, OVector2(41.5f, 43.5f), "object_to_inventory"};

class OItemBarTest : public testsupport::ItemBarFixture {
protected:
    OItemBarTest() : bar(kLook) { bar.LoadGui(kItemsGui); }

    // Items are held by unique_ptr, so the returned reference stays valid when more items are
    // added.
    OItemBar::sItem& Add(const std::string& name, int32_t slot, OVector2 from) {
        auto item = std::make_unique<OItemBar::sItem>();
        item->Name = name;
        item->Visible = true;
        bar.SetItemFlightPath(*item, slot, from);
        bar.Items.push_back(std::move(item));
        return *bar.Items.back();
    }
    // What the HUD does on a change: every slot rebuilt from the first.
    void Rebuild() {
        // Clearing first destroys the old slot buttons before any new ones are made.
        slots.clear();
        slots.resize(bar.Items.size());
        for (size_t v = 0; v < bar.Items.size(); ++v) bar.CreateItemButton(panel, static_cast<int32_t>(v), slots[v]);
    }

    OItemBar bar;
    std::vector<std::unique_ptr<OButton>> slots;
};

TEST_F(OItemBarTest, FlightPathsLeaveThePointDownwardsAndDropIntoTheSlot) {
    // Start is the point moved 116 down, and End is slot 0's end plus slot times the spacing. With
    // e = trunc((Start.y - End.y) * 0.6), Control1 is (Start.x, Start.y - e) and Control2 is
    // (End.x, End.y + e). In the last case the point is 116 above the end, so e is 0 and all four
    // points are the same.
    const struct {
        const char* name;
        sItemBarLook look;
        int32_t slot;
        OVector2 from;
        OVector2 start, end, control1, control2;
    } cases[] = {
        // e = trunc((416 - 911.5) * 0.6) = -297
        {"slot 2 from above", kLook, 2, {100, 300}, {100, 416}, {634.5f, 911.5f}, {100, 713}, {634.5f, 614.5f}},
        // e = trunc((1016 - 910.5) * 0.6) = 63
        {"a wider bar from below",
         {5, {347, 910.5f}, 168, {60, 49.5f}, "t"},
         1,
         {500, 900},
         {500, 1016},
         {515, 910.5f},
         {500, 953},
         {515, 973.5f}},
        {"one fixed slot",
         {1, {247, 911}, 0, {41.5f, 43.5f}, "t"},
         0,
         {247, 795},
         {247, 911},
         {247, 911},
         {247, 911},
         {247, 911}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OItemBar other(c.look);
        OItemBar::sItem item;
        // A nonzero T shows that setting a path starts the flight over.
        item.T = 0.5f;
        other.SetItemFlightPath(item, c.slot, c.from);
        EXPECT_EQ(item.Start, c.start);
        EXPECT_EQ(item.End, c.end);
        EXPECT_EQ(item.Control1, c.control1);
        EXPECT_EQ(item.Control2, c.control2);
        EXPECT_EQ(item.T, 0.0f);
    }
}

TEST_F(OItemBarTest, AFlyingItemMovesAtOneSpeedWithItsButtonAndTrailAndRestsInItsSlot) {
    OItemBar::sItem& item = Add("key", 2, {100, 300});
    bar.Tick();
    EXPECT_EQ(item.T, 0.0f) << "no widgets yet: the HUD has not built the bar";

    Rebuild();
    // The rebuild gives the flying item a button copy and a trail; the copy stays hidden and
    // disabled until a tick moves it.
    ASSERT_TRUE(item.SplineButton && item.SplineEffect);
    EXPECT_FALSE(item.SplineButton->IsVisible());
    EXPECT_FALSE(item.SplineButton->IsEnabled());
    EXPECT_FALSE(slots[0]->IsVisible()) << "the slot stays empty while its item flies";

    bar.Tick();
    // Each tick T grows by 500 / 42 divided by the straight distance from start to end. That
    // distance is 534.5 across and 495.5 down, about 728.8, so T grows by about 0.0163 a tick.
    const float step = 500.0f / std::hypot(534.5f, 495.5f) / 42.0f;
    EXPECT_FLOAT_EQ(item.T, step);
    EXPECT_TRUE(item.SplineButton->IsVisible());
    EXPECT_TRUE(item.SplineEffect->IsVisible());
    // The copy sits at the curve point in panel coordinates, shifted by the look's button offset;
    // the trail sits at the point itself.
    EXPECT_EQ(item.SplineButton->GetPos(), OVector2(item.Pos.x - 180 - 41.5f, item.Pos.y - 854 - 43.5f));
    EXPECT_EQ(item.SplineEffect->GetPos(), OVector2(item.Pos.x - 180, item.Pos.y - 854));
    // The cubic curve written out: start (100, 416), controls (100, 713)
    // and (634.5, 614.5), end (634.5, 911.5).
    const float t = item.T, u = 1.0f - t;
    EXPECT_NEAR(item.Pos.x, u * u * u * 100 + 3 * u * u * t * 100 + 3 * u * t * t * 634.5f + t * t * t * 634.5f, 1e-3);
    EXPECT_NEAR(item.Pos.y, u * u * u * 416 + 3 * u * u * t * 713 + 3 * u * t * t * 614.5f + t * t * t * 911.5f, 1e-3);

    bar.Changed = false;
    int32_t ticks = 1;
    while (item.T < 1.0f && ticks < 1000) bar.Tick(), ++ticks;
    EXPECT_EQ(ticks, static_cast<int32_t>(std::ceil(1.0f / step)));
    EXPECT_EQ(item.Pos, item.End);
    EXPECT_TRUE(bar.Changed);

    // The next rebuild parks the copy and shows the slot.
    Rebuild();
    EXPECT_FALSE(item.SplineButton->IsVisible());
    EXPECT_TRUE(slots[0]->IsVisible());
}

TEST_F(OItemBarTest, AFlightOfNoLengthEndsInOneTick) {
    // The point is 116 above slot 0's end, so start and end are the same and the straight distance
    // is zero.
    OItemBar::sItem& item = Add("key", 0, {438.5f, 795.5f});
    ASSERT_EQ(item.Start, item.End);
    Rebuild();
    bar.Tick();
    // A flight of zero distance still ends, on its first tick.
    EXPECT_EQ(item.T, 1.0f);
    EXPECT_EQ(item.Pos, item.End);
    EXPECT_TRUE(bar.Changed);
}

TEST_F(OItemBarTest, FlyingCopiesAreMadeOnlyWithTheFirstSlot) {
    Add("key", 0, {100, 300});
    Add("rope", 1, {100, 300});
    std::unique_ptr<OButton> slot;
    // Building any slot but the first makes no flight copies.
    bar.CreateItemButton(panel, 1, slot);
    EXPECT_FALSE(bar.Items[0]->SplineButton || bar.Items[1]->SplineButton);
    // Building slot 0 makes copies for every item in flight, not only its own.
    bar.CreateItemButton(panel, 0, slot);
    EXPECT_TRUE(bar.Items[0]->SplineButton && bar.Items[1]->SplineButton);
    // A second rebuild keeps the copies in flight.
    OButton* copy = bar.Items[0]->SplineButton.get();
    bar.CreateItemButton(panel, 0, slot);
    EXPECT_EQ(bar.Items[0]->SplineButton.get(), copy);
}

TEST_F(OItemBarTest, TheHeldItemIsTheFirstOfItsNameAndFliesBackFromThePointOfUse) {
    // Three landed items, two of them named key.
    Add("rope", 0, {0, 0}).T = 1.0f;
    Add("key", 1, {0, 0}).T = 1.0f;
    Add("key", 2, {0, 0}).T = 1.0f;
    Rebuild();
    bar.Changed = false;

    // Picking up index 2 hides that item and puts a visible key on the cursor, and both change
    // flags are set.
    bar.PickUpItemToMouse(2);
    EXPECT_EQ(bar.GetMouseItemName(), "key");
    EXPECT_TRUE(bar.MouseItem->Visible);
    EXPECT_TRUE(bar.MouseItemChanged);
    EXPECT_TRUE(bar.Changed);
    EXPECT_FALSE(bar.Items[2]->Visible);

    std::unique_ptr<OButton> cursor;
    bar.CreateMouseItemButton(panel, cursor);
    ASSERT_TRUE(cursor);
    EXPECT_FALSE(cursor->IsEnabled());

    // The flight back goes to the first item named key, Items[1], starting 116 below the release
    // point and ending at its slot. The cursor item is left empty.
    bar.ReturnMouseItem({600, 200});
    EXPECT_TRUE(bar.Items[1]->Visible) << "the first of the name comes back";
    EXPECT_EQ(bar.Items[1]->T, 0.0f);
    EXPECT_EQ(bar.Items[1]->Start, OVector2(600, 316));
    EXPECT_EQ(bar.Items[1]->End, bar.GetSlotEnd(1));
    EXPECT_FALSE(bar.Items[1]->SplineButton) << "the HUD makes new copies for the flight back";
    EXPECT_FALSE(bar.MouseItem->IsValid());
    EXPECT_FALSE(bar.MouseItem->Visible);

    cursor.reset();
    bar.CreateMouseItemButton(panel, cursor);
    EXPECT_FALSE(cursor) << "nothing is held";
}

TEST_F(OItemBarTest, MisusedIndicesAndAnEmptyCursorAreBrokenInvariants) {
    // Each fatal text holds the condition that failed: no items, an index outside 0..size-1, and a
    // name asked for while nothing is held.
    EXPECT_THAT(FatalOf([&] { bar.GetItem(0); }), HasSubstr("Items.size() > 0"));
    Add("key", 0, {0, 0});
    for (int32_t index : {-1, 1})
        EXPECT_THAT(FatalOf([&] { bar.PickUpItemToMouse(index); }),
                    HasSubstr("itemIdx >= 0 && itemIdx < (int32)Items.size()"));
    EXPECT_THAT(FatalOf([&] { bar.GetMouseItemName(); }), HasSubstr("MouseItem.IsValid()"));
}

TEST_F(OItemBarTest, ItemsAndTheCursorItemComeBackFromTheSaveAsTheyWere) {
    Add("key", 0, {100, 300});
    Add("rope", 1, {100, 300}).T = 1.0f;
    Rebuild();
    // Three ticks leave the key partway along its curve, with a fractional T.
    for (int i = 0; i < 3; ++i) bar.Tick();
    // Holding the rope makes the section store a cursor item as well.
    bar.PickUpItemToMouse(1);
    const std::string saved = SaveBytes([&](OGameSaver& saver) { bar.SaveItems(saver); });

    OItemBar loaded(kLook);
    // A leftover item in the target bar must be replaced by the load, not kept.
    loaded.Items.push_back(std::make_unique<OItemBar::sItem>());
    ASSERT_EQ(LoadBytes(saved, [&](OGameSaver& saver) { loaded.LoadItems(saver); }), "");
    ASSERT_EQ(loaded.Items.size(), 2u);
    EXPECT_EQ(loaded.Items[0]->T, bar.Items[0]->T);
    EXPECT_FALSE(loaded.Items[0]->SplineButton) << "the HUD makes the widgets again";
    EXPECT_EQ(loaded.GetMouseItemName(), "rope");
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded.SaveItems(saver); }), saved);
}

TEST_F(OItemBarTest, AProgressOffTheCurveIsACorruptSave) {
    Add("key", 0, {100, 300});
    const std::string good = SaveBytes([&](OGameSaver& saver) { bar.SaveItems(saver); });
    // The first item's progress follows marker, count, marker, name,
    // visibility and eight coordinates.
    for (const char* progress : {"nan", "2", "-1"}) {
        SCOPED_TRACE(progress);
        std::string damaged = good;
        size_t at = 0;
        // After 13 newlines, at is the start of the 14th line, which holds the first item's
        // progress; the replace swaps only that line, up to its CR.
        for (int line = 0; line < 13; ++line) at = damaged.find('\n', at) + 1;
        damaged.replace(at, damaged.find('\r', at) - at, progress);
        OItemBar loaded(kLook);
        // NaN and values outside 0..1 are both rejected.
        EXPECT_THAT(LoadBytes(damaged, [&](OGameSaver& saver) { loaded.LoadItems(saver); }), HasSubstr("Corrupt save"));
    }
}

TEST_F(OItemBarTest, ABarGoneMidFlightTakesItsWidgetsAlong) {
    // The bar is built and ticked on its own, so the widgets it adds to the panel are its alone.
    auto doomed = std::make_unique<OItemBar>(kLook);
    doomed->LoadGui(kItemsGui);
    auto item = std::make_unique<OItemBar::sItem>();
    item->Name = "key";
    doomed->SetItemFlightPath(*item, 0, {100, 100});
    doomed->Items.push_back(std::move(item));
    std::unique_ptr<OButton> slot;
    doomed->CreateItemButton(panel, 0, slot);
    for (int i = 0; i < 5; ++i) doomed->Tick();
    const int32_t children = Children(panel);
    doomed.reset();
    // The two widgets removed with the bar are the flying item's button copy and its trail.
    EXPECT_EQ(Children(panel), children - 2);
}

}  // namespace
