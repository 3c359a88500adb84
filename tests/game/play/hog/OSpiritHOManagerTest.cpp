/*
 * Tests the spirit hidden-object manager, whose bar lists a layout's buttons as objects to find.
 * The first five show silhouettes and tell the script; a found object plays a sound and flies into
 * its silhouette; a delivered one is replaced by the next waiting object or, with none waiting,
 * leaves an empty slot. Find stands for an object arriving in its slot, and Rebuild turns the bar
 * into HUD buttons whose flags are checked. Save checks round-trip a bar mid-flight and refuse an
 * item line that has no button.
 */
#include "game/play/hog/OSpiritHOManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/OSound.h"
#include "game/main/OSoundManager.h"
#include "tests/game/play/hog/HOBarFixture.h"
#include "tests/game/world/WorldFiles.h"

namespace {

using testsupport::SaveLines;
using testsupport::SaveText;

// The scene "garden" whose layout "garden_items" has seven buttons "item0"
// .. "item6", each lying in the world "garden"; the object-found sound.
class SpiritHOManager : public testsupport::HOBarFixture {
protected:
    // Each button carries world="garden", which items loaded from the save report as their World.
    SpiritHOManager() {
        Layout("garden_items", 7, "world=\"garden\"");
        data.Write("sounds/object_found.ogg", "bytes");
        data.Write("sounds.xml", testsupport::XmlFile(
                                     "sounds", "<hog><sound id=\"object_found\" filename=\"data/sounds/object_found.ogg\" "
                                               "type=\"sfx\" loop=\"false\" volume_in_percent=\"100\" "
                                               "pan_in_percent=\"0\"/></hog>"));
        // The hog group holds object_found, which the tests expect AddItem to start playing.
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("hog");
        OSpiritHOManager::New();
        scenes = OSpiritHOManager::G();
        Run("heard = ''");
    }
    // The sound manager is deleted before the base fixture tears down the rest.
    ~SpiritHOManager() override { OSoundManager::Delete(); }

    OSpiritHOBar& Bar() { return *scenes->GetInventoryData(); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& item : Bar().Items) names.push_back(item->Name);
        return names;
    }
    // The object was found and has come to rest in its slot.
    void Find(const std::string& name) {
        Bar().AddItem(name, OVector2(400, 300));
        for (size_t i = 0; i < Bar().Items.size(); ++i)
            if (Bar().Item(i).Name == name) Bar().Item(i).Shade = false, Bar().Item(i).T = 1.0f;
    }
    std::string SaveBars() {
        return SaveBytes([this](OGameSaver& saver) { scenes->SaveGamePlay(saver); });
    }
    std::string LoadBars(const std::string& bytes) {
        return LoadBytes(bytes, [this](OGameSaver& saver) { scenes->LoadGamePlay(saver); });
    }

    OSpiritHOManager* scenes = nullptr;
};

// The event script hears each silhouette with its world and object.
constexpr char kShadeScript[] = R"(
shades = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 26) ~= 'OnSpiritHOItemShadeVisible' then return nil end
    return function() shades = shades .. name .. ' ' .. event.String .. ' ' .. event.ScriptID .. ';' end
end})
)";

TEST_F(SpiritHOManager, TheFirstFiveSilhouettesShowAndADeliveryBringsInTheNextWaitingObject) {
    // kShadeScript turns any undefined global starting with the 26-character event prefix into a
    // handler that appends the name, event.String and event.ScriptID to shades.
    ASSERT_EQ(Run(kShadeScript), "");
    scenes->Start("garden", "garden_items");
    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += "OnSpiritHOItemShadeVisible_item" + std::to_string(i) + " garden item" + std::to_string(i) + ";";
    EXPECT_EQ(Lua("shades"), expected);
    // All seven count as remaining, though only five show.
    EXPECT_EQ(Bar().GetNumRemainingItems(), 7);

    Find("item2");
    Run("shades = ''");
    // item5, the first waiting object, takes the freed slot 2 with its silhouette, and item2
    // leaves the list.
    Bar().DeleteItem("item2");
    EXPECT_EQ(Lua("shades"), "OnSpiritHOItemShadeVisible_item5 garden item5;");
    EXPECT_EQ(Names(), (std::vector<std::string>{"item0", "item1", "item5", "item3", "item4", "item6"}));
    EXPECT_TRUE(Bar().Item(2).Shade);

    // Never shown: it leaves the queue without a silhouette.
    Bar().DeleteItem("item6");
    // item6 was still waiting, so it leaves silently and nothing is added to shades.
    EXPECT_EQ(Names(), (std::vector<std::string>{"item0", "item1", "item5", "item3", "item4"}));
    EXPECT_EQ(Lua("shades"), "OnSpiritHOItemShadeVisible_item5 garden item5;");

    // Five left: a delivery leaves its slot empty.
    Find("item3");
    // No object is waiting now, so item3 stays in the list as a gap instead of being removed.
    Bar().DeleteItem("item3");
    EXPECT_EQ(Names(), (std::vector<std::string>{"item0", "item1", "item5", "item3", "item4"}));
    const OSpiritHOBar::sItem& gap = Bar().Item(3);
    EXPECT_TRUE(!gap.Remaining && !gap.Visible && gap.Shade && gap.T == 1.0f);
    // The gap is not counted, so 5 entries give 4 remaining.
    EXPECT_EQ(Bar().GetNumRemainingItems(), 4);
}

TEST_F(SpiritHOManager, OnlyAFoundUndeliveredShownObjectIsInTheBar) {
    scenes->Start("garden", "garden_items");
    Find("item1");
    Find("item2");
    Bar().DeleteItem("item2");  // item5 takes slot 2
    const struct {
        const char* name;
        bool has;
    } kCases[] = {{"item0", false}, {"item1", true}, {"item2", false}, {"item5", false}, {"item6", false}};
    // Only item1 counts: item0 is not found, item2 is delivered, and item5 and item6 are not found
    // yet.
    for (const auto& c : kCases) EXPECT_EQ(Bar().HasItem(c.name), c.has) << c.name;
}

TEST_F(SpiritHOManager, AFoundObjectSoundsAndFliesIntoItsSilhouette) {
    scenes->Start("garden", "garden_items");
    for (int32_t slot : {0, 3}) {
        SCOPED_TRACE(slot);
        Bar().Changed = false;
        OSoundManager::G()->StopSfx("object_found", false);
        Bar().AddItem("item" + std::to_string(slot), OVector2(500, 900));
        EXPECT_TRUE(OSoundManager::G()->IsSfxPlaying("object_found"));
        const OSpiritHOBar::sItem& item = Bar().Item(static_cast<size_t>(slot));
        // End.x grows by 168 per slot; Start keeps the given x and adds 116 to y, so 900 becomes
        // 1016; Control2 shares End's x.
        EXPECT_EQ(item.End, OVector2(168.0f * slot + 107 + 240, 910.5f));
        EXPECT_EQ(item.Start, OVector2(500, 1016));
        EXPECT_EQ(item.Control2, OVector2(item.End.x, 973.5f));
        EXPECT_EQ(item.T, 0.0f);
        EXPECT_TRUE(Bar().Changed);
    }
    // The silhouette stays checked until the object arrives.
    Rebuild(Bar(), 5);
    // While item0 is in flight, its slot button is checked, disabled and visible.
    EXPECT_TRUE(slots[0]->IsChecked() && !slots[0]->IsEnabled() && slots[0]->IsVisible());
    while (Bar().Item(0).T < 1.0f) Bar().Tick();
    EXPECT_FALSE(Bar().Item(0).Shade);
    Rebuild(Bar(), 5);
    EXPECT_TRUE(!slots[0]->IsChecked() && slots[0]->IsEnabled() && slots[0]->IsVisible());
    // item1 was never found, so its silhouette keeps the button checked.
    EXPECT_TRUE(slots[1]->IsChecked());

    // Given back, it flies home without its silhouette, hidden in its slot.
    Bar().PickUpItemToMouse(0);
    // Index 0 is item0, since this bar has no offset to shift it.
    EXPECT_EQ(Bar().GetMouseItemName(), "item0");
    Bar().ReturnMouseItem(OVector2(200, 200));
    // Once given back, the cursor item is emptied and at rest, and item0's slot button is hidden.
    EXPECT_FALSE(Bar().MouseItem->IsValid());
    EXPECT_EQ(Bar().MouseItem->T, 1.0f);
    Rebuild(Bar(), 5);
    EXPECT_FALSE(slots[0]->IsVisible());
}

TEST_F(SpiritHOManager, TheFinalObjectEndsTheScene) {
    scenes->Start("garden", "garden_items");
    Run("heard = ''");
    game->GameMode = OGameManager::GAME_MODE_SPIRIT_HO;
    // The mode goes back to adventure, the bar is dropped, and both script rows then fail for lack
    // of a current bar.
    scenes->OnLastItemPickedUp();
    EXPECT_EQ(Heard(), "OnLastItemPickedUp_garden_items 0;");
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_ADVENTURE);
    EXPECT_EQ(scenes->GetInventoryData(), nullptr);
    EXPECT_THAT(FatalText("_DeleteSpiritHOItem('item0')"),
                testing::HasSubstr("OSpiritHOManager::G()->GetInventoryData()"));
    EXPECT_THAT(FatalText("_AddSpiritHOItem('item0', 1, 2)"),
                testing::HasSubstr("OSpiritHOManager::G()->GetInventoryData()"));
}

TEST_F(SpiritHOManager, ABarMidFlightComesBackAsSaved) {
    scenes->Start("garden", "garden_items");
    Find("item1");
    // Delivering item1 moves the waiting item5 into slot 1.
    Bar().DeleteItem("item1");
    Bar().AddItem("item0", OVector2(640, 480));
    // Put mid-flight so the save must carry a partial T.
    Bar().Item(0).T = 0.25f;
    Find("item3");
    // The cursor takes item3, found just before.
    Bar().PickUpItemToMouse(3);
    const std::string bytes = SaveBars();
    testsupport::ExpectSectionSeed("spirit scenes", "spirit_bar_mid_flight", bytes);

    // Cleared so the names, T, World and cursor item checked below all come from the bytes.
    scenes->InventoryDatas.clear();
    ASSERT_EQ(LoadBars(bytes), "");
    EXPECT_TRUE(scenes->Changed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"item0", "item5", "item2", "item3", "item4", "item6"}));
    EXPECT_EQ(Bar().Item(0).T, 0.25f);
    EXPECT_EQ(Bar().Item(0).World, "garden");
    EXPECT_EQ(Bar().GetMouseItemName(), "item3");
    EXPECT_EQ(SaveBars(), bytes);

    const std::vector<std::string> lines = SaveLines(bytes);
    // One item line is replaced by a name that has no button in the layout.
    std::vector<std::string> damaged = lines;
    *std::find(damaged.begin(), damaged.end(), "item4") = "nothing";
    EXPECT_EQ(LoadBars(SaveText(damaged)), "Corrupt save: hidden-object bar item without its button");
}

}  // namespace
