// The demo's map dialog played with the mouse: opened from the HUD, read
// and used to travel.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "_sdk/luakit/State.h"
#include "game/dialog/ODialogMap.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OProfile.h"
#include "game/hud/OGuiPanels.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "tests/game/DemoGame.h"

namespace {

class DemoMap : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists();
    }
    static bool In(const char* world) {
        OGameManager* game = OGameManager::G();
        return std::string(game->GetLogic()->GetActiveWorldID()) == world && !game->FadeWidget &&
               game->GameMode == OGameManager::GAME_MODE_ADVENTURE;
    }
    static ODialogMap::sItemData& Location(ODialogMap* map, const std::string& world) {
        for (auto& item : map->Tabs[0]->Items)
            if (item->WorldID == world) return *item;
        throw std::runtime_error("no location " + world);
    }
};

// Down to the cellar and back by the script, then the map: the shore with
// the pin, the cellar visited; its select button and the travel button
// lead down again. Only that travel counts for the map maker's trophy, not
// the first arrivals in the shore and the cellar.
TEST_F(DemoMap, TheHudsMapShowsWhereThePlayerIsAndTravelsToTheCellar) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && In("shore"); }));
    OGameManager* game = OGameManager::G();
    OScriptSystem* script = OScriptSystem::G();
    ASSERT_EQ(script->GetLuaState()->runString("f.key = true; OpenCellarDoor()"), 0);
    script->CallEventFunction("OnObjectClicked_cellar_door");
    ASSERT_TRUE(FramesUntil([] { return In("cellar"); }));
    script->CallEventFunction("OnObjectClicked_cellar_arrow_back");
    ASSERT_TRUE(FramesUntil([] { return In("shore"); }));

    // The map button: (20, 26) of the left panel, whose top is at 678 once
    // it has slid back in after the cellar's monologue.
    OGuiLeft& left = game->GetActiveView()->GuiPanels->GuiLeft;
    ASSERT_TRUE(FramesUntil([&left] {
        float x = 0.0f, y = 0.0f;
        left.GetAbsolutePos(x, y);
        return y == 678.0f;
    }));
    Click(90, 730);
    ASSERT_NE(game->DialogMap, nullptr);
    ASSERT_TRUE(FramesUntil([game] { return game->DialogMap->Ready; }, 60));
    const auto travels = [] { return OProfile::G()->TrophiesData.Trophies.at(ODialogMap::kTrophy).Value; };
    EXPECT_EQ(travels(), 0) << "arrivals are no travels";
    ODialogMap* map = game->DialogMap;
    ODialogMap::sItemData& shore = Location(map, "shore");
    ODialogMap::sItemData& cellar = Location(map, "cellar");
    EXPECT_TRUE(ODialogMap::IsMade(shore.YouAreHere));
    EXPECT_FALSE(ODialogMap::IsMade(cellar.YouAreHere));
    EXPECT_TRUE(ODialogMap::IsMade(cellar.VisitedBorder));
    EXPECT_TRUE(ODialogMap::IsMade(cellar.SelectButton));

    Click(640, 720);  // the cellar's place on the chart, below the shore
    ASSERT_NE(map->FastTravelButton, nullptr);
    EXPECT_EQ(map->TargetWorldID, "cellar");
    Click(1140, 695);  // the travel button, 360 x 230 at (960, 580)
    EXPECT_TRUE(map->Closing);
    ASSERT_TRUE(FramesUntil([game] { return !game->DialogMap && In("cellar"); }));
    EXPECT_EQ(travels(), 1);
}

}  // namespace
