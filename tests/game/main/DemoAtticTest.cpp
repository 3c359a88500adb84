/*
 * Drives the demo from the main menu into the attic's hidden-object scene and checks its list of
 * names, first through the space-key cheat and then across a save and continue. EnterAttic must
 * run first. It clicks into play, calls the hatch's Lua click handler and waits until the attic is
 * the active world. Listed rebuilds a slot-to-name map from the manager's appeared names on every
 * call, so each call reflects the scene at that moment. Attic looks up entities in the attic world
 * by name.
 */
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
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"

namespace {

// The demo's list scene: up the shore's hatch into the attic.
class DemoAttic : public gametest::DemoGame {
protected:
    static bool Playing() {
        // True only once the game manager exists and is created, with no small loading screen and
        // no fade widget up; the frame loops wait on it.
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    void EnterAttic() {
        ReachMenu();
        Click(683, 500);
        ASSERT_TRUE(FramesUntil(Playing));
        // The hatch's Lua handler is called directly instead of clicking; a runString result of 0
        // is required.
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString("OnObjectClicked_attic_hatch()"), 0);
        ASSERT_TRUE(FramesUntil([] {
            return Playing() && std::string(OGameManager::G()->GetLogic()->GetActiveWorldID()) == "attic";
        }));
    }
    // Slot to name of every shown name.
    static std::map<int32_t, std::string> Listed() {
        std::map<int32_t, std::string> listed;
        // Slots holding an empty name are left out, so only names actually shown are counted.
        for (const auto& [slot, name] : OHOGManager::G()->GetHOGData()->AppearedItemNames)
            if (!name.empty()) listed[slot] = name;
        return listed;
    }
    static OEntity* Attic(const std::string& id) {
        return OGameManager::G()->GetLogic()->GetWorld("attic")->GetEntity(id.c_str());
    }
};

TEST_F(DemoAttic, TheAtticListsEightNamesAndTheCheatLeavesTheRedOnes) {
    EnterAttic();
    OGameManager* game = OGameManager::G();
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_HOG);
    OHOGManager* scenes = OHOGManager::G();
    ASSERT_EQ(Listed().size(), 8u);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 10);
    for (const auto& [slot, name] : Listed()) {
        EXPECT_EQ(scenes->GetItemName(slot), name) << "prototypes are named as the items";
        EXPECT_NE(std::string(OMessageResources::G()->GetMessageText(name.c_str())), name) << "a text for " << name;
        // Red names are skipped here; only the other listed entities must already be clickable.
        if (!scenes->IsRedItem(name)) {
            EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_CLICKABLE) << name;
        }
    }

    // Shortcuts are enabled before the space key goes through the active view's key handler.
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

TEST_F(DemoAttic, SaveAndContinueKeepTheList) {
    EnterAttic();
    OHOGManager* scenes = OHOGManager::G();
    // One listed item's click timer is finished directly, so the saved list is no longer the
    // initial one.
    scenes->OnItemEntityClickedTimerFinished(Listed().begin()->second);
    const std::map<int32_t, std::string> listed = Listed();
    // Both snapshots are taken before the save so they can be compared after continuing.
    const auto waiting = scenes->GetHOGData()->NotAppearedItemNames;
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    EXPECT_EQ(OGameManager::G()->DialogSmall, nullptr) << "no notice of a damaged save";
    EXPECT_STREQ(OGameManager::G()->GetLogic()->GetActiveWorldID(), "attic");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_HOG);
    // The manager is fetched again after the continue rather than reusing the pointer from before
    // leaving.
    scenes = OHOGManager::G();
    EXPECT_TRUE(scenes->Changed);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(scenes->GetHOGData()->NotAppearedItemNames, waiting);
}

}  // namespace
