/*
 * Exercises the inventory, a singleton item bar that shows six slots, through the shared item-bar
 * fixture: adding, deleting, scrolling, holding items, the script calls and the game-play save
 * section. Each test starts from a fresh OInventory with the test GUI loaded and two profile
 * trophies made. Most cases reset Items, ScrollOffset and Changed by hand before acting, so each
 * case starts from the same state. Saves go through the fixture's SaveBytes and LoadBytes. The
 * load tests check the golden fuzz seed, each corrupted line listed below and every truncation of
 * a written section.
 */
#include "game/play/items/OInventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OButton.h"
#include "game/main/OProfile.h"
#include "tests/game/play/items/ItemBarFixture.h"

namespace {

using ::testing::HasSubstr;

// The seed's first byte selects the section for the fuzz target, so the tests read the section
// from the second byte on.
constexpr const char* kGolden = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/play_sections/inventory.save";

class OInventoryTest : public testsupport::ItemBarFixture {
protected:
    OInventoryTest() {
        inventory = OInventory::New();
        inventory->LoadGui(kItemsGui);
        // DeleteItem counts into these two trophies, and Trophy reads them with at(), which throws
        // for a missing name, so both are made up front with a target of 100.
        for (const char* trophy : {"gatherer", "never_boring"}) {
            OProfileTrophiesData::sTrophy& made = OProfile::G()->TrophiesData.Trophies[trophy];
            made.name_id = trophy;
            made.target_value = 100;
        }
    }
    ~OInventoryTest() override { OInventory::Delete(); }

    // Adds "item0", "item1", and so on in order, each flying from the point (100, 300).
    void AddItems(int32_t count) {
        for (int32_t i = 0; i < count; ++i) inventory->AddItem("item" + std::to_string(i), OVector2(100, 300));
    }
    // Item names in bar order, oldest first.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& item : inventory->Items) names.push_back(item->Name);
        return names;
    }
    static int32_t Trophy(const char* name) { return OProfile::G()->TrophiesData.Trophies.at(name).Value; }
    std::string Save() {
        return SaveBytes([&](OGameSaver& saver) { inventory->SaveGamePlay(saver); });
    }
    // The text the load throws; "" when it goes through.
    std::string Load(const std::string& bytes) {
        return LoadBytes(bytes, [&](OGameSaver& saver) { inventory->LoadGamePlay(saver); });
    }
    // Splits on CRLF and drops any text after the last CRLF; Join puts the terminators back, so
    // Join(Lines(s)) gives back any stream made of whole lines.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        return lines;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    }

    OInventory* inventory = nullptr;
};

TEST_F(OInventoryTest, NewItemsFlyIntoTheNextSlotAndTheBarScrollsToShowTheNewest) {
    const struct {
        int32_t count;  // after adding
        int32_t slot;   // the newest item flies into
        int32_t offset;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {6, 5, 0}, {7, 5, 1}, {8, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Reset so that each count starts from an empty, unscrolled, unchanged bar.
        inventory->Items.clear();
        inventory->ScrollOffset = 0;
        inventory->Changed = false;
        AddItems(c.count);
        const OItemBar::sItem& newest = *inventory->Items.back();
        EXPECT_EQ(newest.End, OVector2(98.0f * c.slot + 217 + 221.5f, 911.5f));
        EXPECT_TRUE(newest.Visible);
        EXPECT_EQ(newest.T, 0.0f);
        EXPECT_EQ(inventory->ScrollOffset, c.offset);
        EXPECT_TRUE(inventory->Changed);
    }
    // A bar scrolled back to its start jumps to the newest item again.
    inventory->Scroll(-2);
    // The last case left eight items at offset 2, and Scroll(-2) brings that to 0; the ninth item
    // then moves the offset to 9 - 6 = 3.
    inventory->AddItem("key", OVector2());
    EXPECT_EQ(inventory->ScrollOffset, 3);
}

TEST_F(OInventoryTest, DeletingTakesTheFirstOfTheNameKeepsTheOffsetInTheBarAndCountsTrophies) {
    // Seven items put the offset at 1; Scroll(-5) clamps it to 0 and Scroll(1) returns it to 1, so
    // the deletion starts from a scrolled bar.
    AddItems(7);
    inventory->Scroll(-5);
    inventory->Scroll(1);
    ASSERT_EQ(inventory->ScrollOffset, 1);
    inventory->Changed = false;
    inventory->DeleteItem("item3");
    EXPECT_EQ(inventory->ScrollOffset, 0) << "six items fit";
    EXPECT_TRUE(inventory->Changed);
    EXPECT_EQ(Trophy("gatherer"), 1);
    EXPECT_EQ(Trophy("never_boring"), 1);

    inventory->Changed = false;
    // An unknown name leaves the bar, Changed and both trophies as they were.
    inventory->DeleteItem("nothing");
    EXPECT_FALSE(inventory->Changed);
    EXPECT_EQ(Trophy("gatherer"), 1) << "no trophy without an item";
    EXPECT_EQ(Trophy("never_boring"), 1);

    // item0 becomes a second item of that name, and key makes eight items. Deleting item0 removes
    // the older one at the front, which leaves seven items and an offset of 7 - 6 = 1.
    inventory->AddItem("item0", OVector2());
    inventory->AddItem("key", OVector2());
    inventory->DeleteItem("item0");
    EXPECT_EQ(Names(), (std::vector<std::string>{"item1", "item2", "item4", "item5", "item6", "item0", "key"}));
    EXPECT_EQ(inventory->ScrollOffset, 1);
    EXPECT_EQ(Trophy("gatherer"), 2);
}

TEST_F(OInventoryTest, ScrollingMovesOnlyABarLongerThanItsSlotsAndStaysInIt) {
    // With six items nothing scrolls. Ten items start at offset 10 - 6 = 4: -1 gives 3, -10 clamps
    // at 0, -4 then +1 +1 gives 2, and -4 then +9 clamps back at 4, which still counts as a
    // change.
    const struct {
        int32_t items;
        std::vector<int32_t> deltas;
        int32_t offset;
        bool changed;
    } cases[] = {
        {6, {-1}, 0, false},  {6, {1}, 0, false},        {10, {-1}, 3, true},
        {10, {-10}, 0, true}, {10, {-4, 1, 1}, 2, true}, {10, {-4, 9}, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        inventory->Items.clear();
        inventory->ScrollOffset = 0;
        AddItems(c.items);
        // Changed is cleared after adding, so it shows only what the scrolling did.
        inventory->Changed = false;
        for (int32_t delta : c.deltas) inventory->Scroll(delta);
        EXPECT_EQ(inventory->ScrollOffset, c.offset);
        EXPECT_EQ(inventory->Changed, c.changed);
    }
}

TEST_F(OInventoryTest, TheShownSlotsFollowTheOffsetAndAHeldItemFliesBackIntoItsShownSlot) {
    AddItems(8);
    // Every item is marked as landed, so no slot is left empty for a flight.
    for (const auto& item : inventory->Items) item->T = 1.0f;
    // Eight items put the offset at 2, so shown slot 0 is Items[2] and shown slot 3 is Items[5].
    EXPECT_EQ(inventory->GetItem(0).Name, "item2");
    std::unique_ptr<OButton> slot;
    inventory->CreateItemButton(panel, 5, slot);
    EXPECT_TRUE(slot->IsVisible());

    // The index is a shown-slot number, so this picks up item5.
    inventory->PickUpItemToMouse(3);
    EXPECT_EQ(inventory->GetMouseItemName(), "item5");
    inventory->CreateItemButton(panel, 3, slot);
    EXPECT_FALSE(slot->IsVisible()) << "its slot is empty while it is held";
    inventory->ReturnMouseItem(OVector2(10, 20));
    // The item flies back to the end of shown slot 3, not to an end for its own index 5.
    EXPECT_EQ(inventory->Items[5]->End, inventory->GetSlotEnd(3));
    EXPECT_TRUE(inventory->Items[5]->Visible);
}

TEST_F(OInventoryTest, TheScriptAddsAtWholePointsAndDeletesByName) {
    // The script truncates the point to (100, 300), and the flight starts 116 below it.
    EXPECT_EQ(Run("_AddInventoryItem('key', 100.7, 300.9)"), "");
    ASSERT_EQ(Names(), std::vector<std::string>{"key"});
    EXPECT_EQ(inventory->Items[0]->Start, OVector2(100, 416));
    // Deleting a name that is not in the bar counts no trophy.
    EXPECT_EQ(Run("_DeleteInventoryItem('rope')"), "");
    EXPECT_EQ(Trophy("gatherer"), 0);
    EXPECT_EQ(Run("_DeleteInventoryItem('key')"), "");
    EXPECT_TRUE(inventory->Items.empty());
    EXPECT_EQ(Trophy("never_boring"), 1);
}

// The game-play save's golden section (the fuzz seed, behind its selector
// byte): an item halfway into its slot, one on the cursor.
TEST_F(OInventoryTest, TheGoldenSectionIsLoadedAndWrittenByteForByte) {
    const std::string bytes = testsupport::ReadFile(kGolden).substr(1);
    ASSERT_EQ(Load(bytes), "");
    ASSERT_EQ(inventory->Items.size(), 2u);
    EXPECT_EQ(inventory->Items[0]->T, 0.5f) << "the flight goes on from there";
    EXPECT_EQ(inventory->GetMouseItemName(), "inv_held");
    // A load marks both the bar and the cursor item as changed.
    EXPECT_TRUE(inventory->MouseItemChanged);
    EXPECT_TRUE(inventory->Changed);
    // Writing the loaded state back must give the seed again, without its selector byte.
    EXPECT_EQ(Save(), bytes);

    // Widgets of the bar before are gone with its items.
    std::unique_ptr<OButton> slot;
    // Building slot 0 gives the loaded flying item its widget copies. The second load replaces the
    // items, so the new first item has none.
    inventory->CreateItemButton(panel, 0, slot);
    ASSERT_EQ(Load(bytes), "");
    EXPECT_FALSE(inventory->Items[0]->SplineButton);
}

TEST_F(OInventoryTest, ADamagedSectionThrowsAndNeverCrashes) {
    AddItems(7);
    // With seven items the offset is 1, so this holds Items[1]; the cursor item then writes its
    // own 13 lines into the section.
    inventory->PickUpItemToMouse(0);
    const std::vector<std::string> lines = Lines(Save());
    // Lines of the section: marker, count, marker, seven items of 13 lines
    // each, marker, the cursor item, Changed, MouseItemChanged, offset.
    constexpr size_t kFirstProgress = 3 + 10;
    constexpr size_t kOffset = 3 + 7 * 13 + 1 + 13 + 2;
    ASSERT_EQ(lines.size(), kOffset + 1);
    const struct {
        const char* name;
        size_t line;
        const char* text;
        const char* error;
    } cases[] = {
        {"wrong marker", 2, "(", "Missing marker"},
        {"count 4e9", 1, "4000000000", "Savegame read error"},  // runs into the end, unreserved
        {"progress nan", kFirstProgress, "nan", "Corrupt save"},
        {"progress 2", kFirstProgress, "2", "Corrupt save"},
        {"progress -1", kFirstProgress, "-1", "Corrupt save"},
        {"offset 99", kOffset, "99", "Corrupt save"},
        {"offset -1", kOffset, "-1", "Corrupt save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damaged = lines;
        damaged[c.line] = c.text;
        EXPECT_THAT(Load(Join(damaged)), HasSubstr(c.error));
    }
    // Every prefix, from no lines up to all lines but the offset, must fail to load.
    for (size_t cut = 0; cut < lines.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(Load(Join({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(cut)})), "");
    }
}

}  // namespace
