#include <gtest/gtest.h>

#include <map>
#include <string>

#include "_sdk/luakit/State.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/EngineEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OSettings.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"

namespace {

// The demo's hidden-object scenes: the attic up the shore's hatch (a list),
// the shelf in the cellar's cabinet (a reverse bar) and the garden behind
// the shore's gate (silhouettes).
class DemoScenes : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    // A new game, then the click on the way into the scene, as the script
    // hears it.
    void Enter(const std::string& world, const std::string& way) {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil(Playing));
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(("OnObjectClicked_" + way + "()").c_str()), 0);
        ASSERT_TRUE(FramesUntil([&] {
            return Playing() && std::string(OGameManager::G()->GetLogic()->GetActiveWorldID()) == world;
        }));
    }
    void EnterAttic() { Enter("attic", "attic_hatch"); }
    // Slot to name of every shown name.
    static std::map<int32_t, std::string> Listed() {
        std::map<int32_t, std::string> listed;
        for (const auto& [slot, name] : OHOGManager::G()->GetHOGData()->AppearedItemNames)
            if (!name.empty()) listed[slot] = name;
        return listed;
    }
    static OEntity* In(const char* world, const std::string& id) {
        return OGameManager::G()->GetLogic()->GetWorld(world)->GetEntity(id.c_str());
    }
    static OEntity* Attic(const std::string& id) { return In("attic", id); }
};

TEST_F(DemoScenes, TheAtticListsEightNamesAndTheCheatLeavesTheRedOnes) {
    EnterAttic();
    OGameManager* game = OGameManager::G();
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_HOG);
    OHOGManager* scenes = OHOGManager::G();
    ASSERT_EQ(Listed().size(), 8u);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 10);
    for (const auto& [slot, name] : Listed()) {
        EXPECT_EQ(scenes->GetItemName(slot), name) << "prototypes are named as the items";
        EXPECT_NE(std::string(OMessageResources::G()->GetMessageText(name.c_str())), name) << "a text for " << name;
        if (!scenes->IsRedItem(name)) {
            EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_CLICKABLE) << name;
        }
    }

    OSettings::G()->KeyboardShortcutsEnabled = true;
    game->GetActiveView()->OnKeyDown(ENGINE_KEY_SPACE);
    ASSERT_EQ(Listed().size(), 2u);
    for (const auto& [slot, name] : Listed()) {
        EXPECT_TRUE(scenes->IsRedItem(name)) << name;
        EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_CLICKABLE) << "the drawer gave " << name;
        EXPECT_FALSE(Attic(name)->Hidden);
    }
    EXPECT_FALSE(Attic("attic_drawer")->Visible);
    EXPECT_EQ(Attic("attic_coin")->GetState(), ENTITY_STATE_NOT_CLICKABLE) << "two names are left";
}

TEST_F(DemoScenes, SaveAndContinueKeepTheList) {
    EnterAttic();
    OHOGManager* scenes = OHOGManager::G();
    scenes->OnItemEntityClickedTimerFinished(Listed().begin()->second);
    const std::map<int32_t, std::string> listed = Listed();
    const auto waiting = scenes->GetHOGData()->NotAppearedItemNames;
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    EXPECT_EQ(OGameManager::G()->DialogSmall, nullptr) << "no notice of a damaged save";
    EXPECT_STREQ(OGameManager::G()->GetLogic()->GetActiveWorldID(), "attic");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_HOG);
    scenes = OHOGManager::G();
    EXPECT_FALSE(scenes->Changed) << "the HUD refilled the list as the scene showed";
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(scenes->GetHOGData()->NotAppearedItemNames, waiting);
}

// Each item used on its own place leaves the bar and is drawn there; the
// emptied bar leaves the coin, whose pick-up ends the scene.
TEST_F(DemoScenes, TheShelfIsEmptiedIntoItsPlacesAndLeavesTheCoin) {
    Enter("shelf", "cellar_cabinet");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_REVERSE_HO);
    OReverseHOBar* bar = OReverseHOManager::G()->GetInventoryData();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Items.size(), 9u);
    EXPECT_EQ(bar->Items[0]->Name, "shelf_anchor");
    bar->PickUpItemToMouse(0);
    In("shelf", "shelf_place_compass")->OnMouseUp(OVector2(300, 300));
    EXPECT_EQ(bar->Items.size(), 9u) << "the wrong place gives it back";
    while (!bar->Items.empty()) {
        const std::string name = bar->Items[0]->Name;
        bar->PickUpItemToMouse(0);
        In("shelf", "shelf_place_" + name.substr(6))->OnMouseUp(OVector2(300, 300));
        ASSERT_FALSE(bar->FindItem(name)) << name;
        EXPECT_TRUE(In("shelf", name)->Visible);
    }
    OEntity* coin = In("shelf", "shelf_coin");
    EXPECT_EQ(coin->GetState(), ENTITY_STATE_PICKUP_TO_INVENTORY);
    coin->OnMouseDown(OVector2(680, 900));
    EXPECT_EQ(OReverseHOManager::G()->GetInventoryData(), nullptr);
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_ADVENTURE);
    EXPECT_TRUE(OInventory::G()->HasItem("shelf_coin"));
}

// Each object found flies into its silhouette and is delivered on its bed;
// the next waiting object shows; the filled garden leaves the coin.
TEST_F(DemoScenes, TheGardensSilhouettesFillAndLeaveTheCoin) {
    Enter("garden", "garden_gate");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_SPIRIT_HO);
    OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Items.size(), 7u);
    EXPECT_EQ(In("garden", "garden_apple")->GetState(), ENTITY_STATE_PICKUP_TO_SPIRIT_HO);
    EXPECT_EQ(In("garden", "garden_owl")->GetState(), ENTITY_STATE_NOT_CLICKABLE) << "still waiting";
    while (bar->GetNumRemainingItems() > 0) {
        size_t position = 0;
        while (!bar->Item(position).Remaining) ++position;
        const std::string found = bar->Item(position).Name;
        In("garden", found)->OnMouseDown(In("garden", found)->GetPos());
        bar->Item(position).T = 1.0f, bar->Item(position).Shade = false;
        ASSERT_TRUE(bar->HasItem(found)) << found;
        bar->PickUpItemToMouse(static_cast<int32_t>(position));
        In("garden", "garden_bed_" + found.substr(7))->OnMouseUp(OVector2(100, 900));
        ASSERT_FALSE(bar->HasItem(found)) << found;
    }
    EXPECT_EQ(In("garden", "garden_owl"), nullptr) << "found and picked up";
    OEntity* coin = In("garden", "garden_coin");
    EXPECT_EQ(coin->GetState(), ENTITY_STATE_PICKUP_TO_INVENTORY);
    coin->OnMouseDown(OVector2(700, 700));
    EXPECT_EQ(OSpiritHOManager::G()->GetInventoryData(), nullptr);
    EXPECT_TRUE(OInventory::G()->HasItem("garden_coin"));
}

}  // namespace
