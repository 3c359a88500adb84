/*
 * Tests the reverse hidden-object manager, which keeps one item bar per world, filled from a
 * layout's buttons at that world's first Start. The checks cover scrolling over items beyond eight
 * visible slots, added items flying into the last slot, deletes that pull the offset back and tell
 * the script when the bar is empty, the end of the scene, script rows that need a current bar, and
 * save and load with the refusal of damaged bytes. The base fixture writes the layouts and owns
 * the game manager and settings.
 */
#include "game/play/hog/OReverseHOManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/play/hog/HOBarFixture.h"

namespace {

using testsupport::SaveLines;
using testsupport::SaveText;

// The scene "shelf" whose layout "shelf_items" has the trail first and nine
// buttons "item0" .. "item8".
class ReverseHOManager : public testsupport::HOBarFixture {
protected:
    // Nine buttons give one item more than the eight visible slots, so the bar can scroll by one.
    ReverseHOManager() {
        Layout("shelf_items", 9);
        OReverseHOManager::New();
        scenes = OReverseHOManager::G();
    }
    // Valid only after Start; before it GetInventoryData returns null.
    OReverseHOBar& Bar() { return *scenes->GetInventoryData(); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& item : Bar().Items) names.push_back(item->Name);
        return names;
    }
    std::string SaveBars() {
        return SaveBytes([this](OGameSaver& saver) { scenes->SaveGamePlay(saver); });
    }
    std::string LoadBars(const std::string& bytes) {
        return LoadBytes(bytes, [this](OGameSaver& saver) { scenes->LoadGamePlay(saver); });
    }

    OReverseHOManager* scenes = nullptr;
};

TEST_F(ReverseHOManager, TheLayoutFillsTheBarWhichScrollsOnlyOverItsExtraItems) {
    EXPECT_EQ(scenes->GetInventoryData(), nullptr);
    scenes->Start("shelf", "shelf_items");
    EXPECT_TRUE(scenes->Changed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4", "item5", "item6",
                                                  "item7", "item8"}));
    // Every item of a fresh bar is visible and at rest, with T at 1.
    for (const auto& item : Bar().Items) EXPECT_TRUE(item->Visible && item->T == 1.0f) << item->Name;
    EXPECT_EQ(Bar().GetItem(0).Name, "item0");
    // Nine items over eight slots allow offset 0 or 1, so Scroll(5) stops at 1 and Scroll(-3)
    // stops at 0.
    Bar().Scroll(5);
    EXPECT_EQ(Bar().ScrollOffset, 1);
    EXPECT_EQ(Bar().GetItem(0).Name, "item1");
    Bar().Scroll(-3);
    EXPECT_EQ(Bar().ScrollOffset, 0);

    // A scene entered again keeps its bar, whatever layout it names.
    Bar().DeleteItem("item8");
    // The world already has a bar, so the layout named other is never read.
    scenes->Start("shelf", "other");
    EXPECT_EQ(Bar().Items.size(), 8u);
    Bar().Scroll(1);
    EXPECT_EQ(Bar().ScrollOffset, 0) << "eight items fit";
}

TEST_F(ReverseHOManager, AnAddedItemFliesIntoTheLastSlotAndTheBarScrollsToIt) {
    scenes->Start("shelf", "shelf_items");
    // Ten items: the bar scrolls to offset 2 so the new tenth item shows in the last visible slot,
    // index 9 - 2 = 7.
    Bar().AddItem("item9", OVector2(300, 200));
    const OItemBar::sItem& added = *Bar().Items.back();
    // End.x grows by 98 per slot index, here 7; Start keeps the given x and adds 116 to y, so 200
    // becomes 316; T at 0 means the flight has not begun.
    EXPECT_EQ(added.End, OVector2(98.0f * 7 + 119 + 221.5f, 912.5f));
    EXPECT_EQ(added.Start, OVector2(300, 316));
    EXPECT_EQ(added.T, 0.0f);
    EXPECT_EQ(Bar().ScrollOffset, 2);

    // With few items it flies into the slot after them.
    Layout("three", 3);
    scenes->Start("cupboard", "three");
    // With three items the new one goes to slot index 3 and no scroll is needed.
    Bar().AddItem("item3", OVector2(0, 0));
    EXPECT_EQ(Bar().Items.back()->End.x, 98.0f * 3 + 119 + 221.5f);
    EXPECT_EQ(Bar().ScrollOffset, 0);
}

TEST_F(ReverseHOManager, EveryDeleteOnTheEmptyBarTellsTheScript) {
    Layout("two", 2);
    scenes->Start("shelf", "two");
    // One item is still left, so no event is raised.
    Bar().DeleteItem("item0");
    EXPECT_EQ(Heard(), "");
    // The event name carries the layout name, two.
    Bar().DeleteItem("item1");
    EXPECT_EQ(Heard(), "OnReverseHOInventoryEmpty_two 0;");
    // Every later delete repeats the event, even for a name the bar never had.
    Bar().DeleteItem("anything");
    EXPECT_EQ(Heard(), "OnReverseHOInventoryEmpty_two 0;OnReverseHOInventoryEmpty_two 0;");

    // A delete brings the offset back within the items.
    scenes->Start("long", "shelf_items");
    Bar().AddItem("item9", OVector2(0, 0));
    ASSERT_EQ(Bar().ScrollOffset, 2);
    // Ten items at offset 2 become nine, whose largest offset is 1; after two more deletes seven
    // items fit with offset 0.
    Bar().DeleteItem("item0");
    EXPECT_EQ(Bar().ScrollOffset, 1);
    Bar().DeleteItem("item1");
    Bar().DeleteItem("item2");
    EXPECT_EQ(Bar().ScrollOffset, 0);
}

TEST_F(ReverseHOManager, TheFinalObjectEndsTheSceneAndANewEntryGetsAFullBar) {
    scenes->Start("shelf", "shelf_items");
    // The item at visible index 2 goes to the cursor and is given back at once.
    Bar().PickUpItemToMouse(2);
    Bar().ReturnMouseItem(OVector2(10, 10));
    EXPECT_EQ(Bar().MouseItem->T, 1.0f) << "the emptied cursor item rests";
    // Set so the switch back to adventure can be observed.
    game->GameMode = OGameManager::GAME_MODE_REVERSE_HO;
    scenes->OnLastItemPickedUp();
    // The event is named after the layout.
    EXPECT_EQ(Heard(), "OnLastItemPickedUp_shelf_items 0;");
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_ADVENTURE);
    EXPECT_EQ(scenes->GetInventoryData(), nullptr);
    // The current world id is cleared and every bar is dropped, so the next Start builds a full
    // bar again.
    EXPECT_EQ(scenes->CurrentWorldID, "");
    EXPECT_TRUE(scenes->InventoryDatas.empty());
    scenes->Start("shelf", "shelf_items");
    EXPECT_EQ(Bar().Items.size(), 9u);
}

TEST_F(ReverseHOManager, AMissingOrEmptyLayoutGivesAnEmptyBarThatTakesNoItem) {
    Layout("empty", 0);
    // A missing file and a layout with no buttons end the same way: a warning, no items, no
    // layout, and AddItem is ignored.
    for (const char* layout : {"missing", "empty"}) {
        SCOPED_TRACE(layout);
        scenes->Start(layout, layout);
        EXPECT_TRUE(Bar().Items.empty());
        EXPECT_FALSE(Bar().HasLayout());
        EXPECT_THAT(NewWarnings().back(),
                    testing::HasSubstr(std::string("Hidden-object layout '") + layout + "' is missing or empty"));
        Bar().AddItem("item0", OVector2(0, 0));
        EXPECT_TRUE(Bar().Items.empty());
    }
}

TEST_F(ReverseHOManager, TheScriptRowsNeedACurrentBar) {
    // With no current bar, both script rows fail with a message naming the expression.
    EXPECT_THAT(FatalText("_AddReverseHOItem('item0', 1, 2)"),
              testing::HasSubstr("OReverseHOManager::G()->GetInventoryData()"));
    EXPECT_THAT(FatalText("_DeleteReverseHOItem('item0')"),
                testing::HasSubstr("OReverseHOManager::G()->GetInventoryData()"));
    scenes->Start("shelf", "shelf_items");
    // Deleting item4 and adding item9 keeps nine items, with item9 last; its start y is 40 + 116 =
    // 156.
    EXPECT_EQ(Run("_DeleteReverseHOItem('item4') _AddReverseHOItem('item9', 30, 40)"), "");
    EXPECT_EQ(Names().size(), 9u);
    EXPECT_EQ(Names().back(), "item9");
    EXPECT_EQ(Bar().Items.back()->Start, OVector2(30, 156));
}

TEST_F(ReverseHOManager, ASavedBarComesBackFromTheSaveEvenWhenItsLayoutChanged) {
    scenes->Start("shelf", "shelf_items");
    Bar().AddItem("item9", OVector2(100, 100));
    // With offset 2 after the add, visible index 3 is item5.
    Bar().PickUpItemToMouse(3);
    // Reset so the load's own marking of both flags can be observed.
    Bar().Changed = scenes->Changed = false;
    const std::string bytes = SaveBars();
    testsupport::ExpectSectionSeed("reverse scenes", "reverse_bar_scrolled_item_held", bytes);

    // The layout now has 12 buttons, yet the load restores the save's 10 items rather than reading
    // the layout.
    Layout("shelf_items", 12);
    scenes->InventoryDatas.clear();
    ASSERT_EQ(LoadBars(bytes), "");
    EXPECT_TRUE(scenes->Changed);
    EXPECT_TRUE(Bar().Changed);
    EXPECT_EQ(Names().size(), 10u) << "the items of the save";
    EXPECT_EQ(Bar().ScrollOffset, 2);
    EXPECT_EQ(Bar().GetMouseItemName(), "item5");
    // The added item's flight resumes from T at 0.
    EXPECT_EQ(Bar().Items.back()->T, 0.0f) << "the flight goes on";
    EXPECT_EQ(SaveBars(), bytes);
}

TEST_F(ReverseHOManager, ADamagedBarIsRefusedAtLoad) {
    scenes->Start("shelf", "shelf_items");
    // The cursor holds item0, so item0 also appears in a later line of the save.
    Bar().PickUpItemToMouse(0);
    const std::vector<std::string> lines = SaveLines(SaveBars());
    const auto with = [&](size_t index, const std::string& line) {
        std::vector<std::string> changed = lines;
        changed[index] = line;
        return SaveText(changed);
    };
    const auto first = [&](const std::string& line) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    // The layout name follows the world id and a marker; the cursor item
    // holds the last "item0"; the offset ends the bar, before the block's
    // marker, the current id and its flag.
    const size_t layout = first("shelf") + 2;
    // Searching from the end finds the last item0 line, the cursor's.
    const size_t cursor = static_cast<size_t>(std::find(lines.rbegin(), lines.rend(), "item0").base() - lines.begin()) - 1;
    // Four lines from the end, per the layout described above.
    const size_t offset = lines.size() - 4;
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } kCases[] = {
        {"a layout up the tree", with(layout, "../shelf_items"), "Corrupt save: hidden-object layout name"},
        {"a layout in a folder", with(layout, "x/shelf_items"), "Corrupt save: hidden-object layout name"},
        {"an item without its button", with(first("item3"), "nothing"),
         "Corrupt save: hidden-object bar item without its button"},
        {"a cursor item without its button", with(cursor, "nothing"),
         "Corrupt save: hidden-object bar item without its button"},
        {"an offset past the items", with(offset, "2"), "Corrupt save: reverse hidden-object bar offset"},
        {"a negative offset", with(offset, "-1"), "Corrupt save: reverse hidden-object bar offset"},
        {"a moved marker", with(layout - 1, "x"), "Missing marker"},
        {"cut lines", SaveText(std::vector<std::string>(lines.begin(), lines.end() - 4)), nullptr},
    };
    // Cut lines must fail with some error; the other cases need their exact message.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string error = LoadBars(c.bytes);
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_NE(error, "");
    }
}

}  // namespace
