// The demo's map dialog played with the mouse: opened from the HUD, read
// and used to travel.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
    ASSERT_TRUE(HudLeftPanelIn());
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

// Each chapter's map file names only worlds of that chapter's maps, and its
// layout has every location's widgets: a world the map names that its
// chapter does not load ends the game as soon as the map opens.
TEST(DemoMapFiles, EachChaptersMapNamesWorldsOfThatChapterWithTheirPlacesOnItsLayout) {
    const std::filesystem::path data = PROJECT_SOURCE_DIR "/demo/data";
    const auto load = [&data](const std::string& file) {
        auto document = std::make_unique<TiXmlDocument>();
        EXPECT_TRUE(document->LoadFile((data / file).string().c_str())) << file;
        return document;
    };
    const auto children = [](const TiXmlNode* parent, const char* name) {
        std::vector<const TiXmlElement*> found;
        if (parent)
            for (const TiXmlElement* child = parent->FirstChildElement(name); child;
                 child = child->NextSiblingElement(name))
                found.push_back(child);
        return found;
    };
    const auto attribute = [](const TiXmlElement* element, const char* name) {
        const char* value = element->Attribute(name);
        return std::string(value ? value : "");
    };
    const struct {
        const char* progress;
        const char* map;
    } kChapters[] = {{"progress_data_story.xml", "map"}, {"progress_data_extra.xml", "map_ce"}};
    for (const auto& chapter : kChapters) {
        SCOPED_TRACE(chapter.map);
        std::set<std::string> worlds;
        const auto progress = load(chapter.progress);
        for (const TiXmlElement* map : children(progress->RootElement()->FirstChild("maps"), "map")) {
            const auto mapWorlds = load("maps/" + attribute(map, "id") + "_worlds.xml");
            for (const TiXmlElement* location : children(mapWorlds->RootElement(), "location"))
                worlds.insert(attribute(location, "id"));
        }
        ASSERT_FALSE(worlds.empty());
        std::set<std::string> layoutIDs;
        const auto layout = load(std::string("gui/") + chapter.map + ".gui");
        for (const TiXmlElement* element = layout->RootElement()->FirstChildElement(); element;
             element = element->NextSiblingElement())
            layoutIDs.insert(attribute(element, "id"));
        const auto mapFile = load(std::string(chapter.map) + ".xml");
        ASSERT_EQ(mapFile->RootElement()->ValueStr(), chapter.map);
        int locations = 0;
        for (const TiXmlElement* tab : children(mapFile->RootElement(), "tab"))
            for (const TiXmlElement* item : children(tab, "item")) {
                const std::string world = attribute(item, "world_id");
                ++locations;
                EXPECT_TRUE(worlds.count(world)) << world << " is no world of the chapter";
                for (const char* widget : {"map_objectives_", "map_visited_", "map_visited_border_", "map_locked_",
                                           "map_you_are_here_", "map_select_button_", "map_screen_button_"}) {
                    const std::string id = widget + world;
                    EXPECT_TRUE(layoutIDs.count(id)) << id << " is not on the layout";
                }
            }
        EXPECT_GT(locations, 0);
    }
}

}  // namespace
