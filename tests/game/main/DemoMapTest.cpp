// The demo's map dialog played with the mouse: opened from the HUD, read
// and used to travel.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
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

// The demo's data files as the maps' tests read them.
std::unique_ptr<TiXmlDocument> LoadData(const std::string& file) {
    auto document = std::make_unique<TiXmlDocument>();
    const std::filesystem::path path = std::filesystem::path(PROJECT_SOURCE_DIR "/demo/data") / file;
    EXPECT_TRUE(document->LoadFile(path.string().c_str())) << file;
    return document;
}

std::vector<const TiXmlElement*> Children(const TiXmlNode* parent, const char* name) {
    std::vector<const TiXmlElement*> found;
    if (parent)
        for (const TiXmlElement* child = parent->FirstChildElement(name); child;
             child = child->NextSiblingElement(name))
            found.push_back(child);
    return found;
}

std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return std::string(value ? value : "");
}

// Each chapter's progress file, map and the legend that keys its map.
const struct {
    const char* progress;
    const char* map;
    const char* legend;
} kChapters[] = {{"progress_data_story.xml", "map", "images/map/map_legend.png"},
                 {"progress_data_extra.xml", "map_ce", "images/map/map_ce_legend.png"}};

// The pictures a map's resource file lists, in any of its blocks.
std::set<std::string> ListedImages(const std::string& mapID) {
    std::set<std::string> images;
    const auto resources = LoadData("maps/" + mapID + "_resources.xml");
    for (const TiXmlElement* block : Children(resources->RootElement(), "resource_block"))
        for (const TiXmlElement* image : Children(block, "image")) images.insert(Attribute(image, "id"));
    return images;
}

// Each chapter's map file names only worlds of that chapter's maps, and its
// layout has every location's widgets: a world the map names that its
// chapter does not load ends the game as soon as the map opens. The layout's
// legend is the chapter's own, whose key has only what its map shows, and
// the chapter's resources load it with the map.
TEST(DemoMapFiles, EachChaptersMapNamesWorldsOfThatChapterWithTheirPlacesOnItsLayout) {
    for (const auto& chapter : kChapters) {
        SCOPED_TRACE(chapter.map);
        std::set<std::string> worlds;
        std::set<std::string> listed;
        const auto progress = LoadData(chapter.progress);
        for (const TiXmlElement* map : Children(progress->RootElement()->FirstChild("maps"), "map")) {
            const auto mapWorlds = LoadData("maps/" + Attribute(map, "id") + "_worlds.xml");
            for (const TiXmlElement* location : Children(mapWorlds->RootElement(), "location"))
                worlds.insert(Attribute(location, "id"));
            listed.merge(ListedImages(Attribute(map, "id")));
        }
        ASSERT_FALSE(worlds.empty());
        std::set<std::string> layoutIDs;
        std::string legend;
        const auto layout = LoadData(std::string("gui/") + chapter.map + ".gui");
        for (const TiXmlElement* element = layout->RootElement()->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            const std::string id = Attribute(element, "id");
            layoutIDs.insert(id);
            if (id == "map_legend") legend = Attribute(element, "image");
        }
        EXPECT_EQ(legend, chapter.legend);
        EXPECT_TRUE(listed.count(chapter.legend)) << chapter.legend << " is in no resource block of the chapter";
        const auto mapFile = LoadData(std::string(chapter.map) + ".xml");
        ASSERT_EQ(mapFile->RootElement()->ValueStr(), chapter.map);
        int locations = 0;
        for (const TiXmlElement* tab : Children(mapFile->RootElement(), "tab"))
            for (const TiXmlElement* item : Children(tab, "item")) {
                const std::string world = Attribute(item, "world_id");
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

// A widget's place on a layout, right and bottom edges outside.
struct sBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const sBox& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Layout id to place: a sprite's blit and size, a button's parameters.
std::map<std::string, sBox> Places(const TiXmlDocument& layout) {
    std::map<std::string, sBox> places;
    for (const TiXmlElement* element = layout.RootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const TiXmlElement* parameters = element->FirstChildElement("parameters");
        const TiXmlElement* at = parameters ? parameters : element;
        int x = 0, y = 0, w = 0, h = 0;
        if (at->QueryIntAttribute("blit_x", &x) != TIXML_SUCCESS ||
            at->QueryIntAttribute("blit_y", &y) != TIXML_SUCCESS ||
            at->QueryIntAttribute(parameters ? "rect_width" : "w", &w) != TIXML_SUCCESS ||
            at->QueryIntAttribute(parameters ? "rect_height" : "h", &h) != TIXML_SUCCESS)
            continue;
        places[Attribute(element, "id")] = sBox{x, y, x + w, y + h};
    }
    return places;
}

// The "you are here" pin stands with its tip on its own location's ring,
// above its seal without hiding it, and touches no other location's markers
// on the same tab: a pin copied with another location's place marks the
// wrong one.
TEST(DemoMapFiles, EachLocationsPinStandsOnItsOwnMarkers) {
    const char* const kRings[] = {"map_visited_border_", "map_select_button_"};
    const char* const kSeals[] = {"map_visited_", "map_objectives_", "map_locked_"};
    const char* const kMarkers[] = {"map_visited_border_", "map_select_button_", "map_visited_", "map_objectives_",
                                    "map_locked_"};
    for (const auto& chapter : kChapters) {
        SCOPED_TRACE(chapter.map);
        const auto layout = LoadData(std::string("gui/") + chapter.map + ".gui");
        const std::map<std::string, sBox> places = Places(*layout);
        const auto place = [&places](const std::string& id) {
            const auto found = places.find(id);
            EXPECT_NE(found, places.end()) << id << " has no place on the layout";
            return found == places.end() ? sBox{} : found->second;
        };
        const auto mapFile = LoadData(std::string(chapter.map) + ".xml");
        for (const TiXmlElement* tab : Children(mapFile->RootElement(), "tab")) {
            std::vector<std::string> worlds;
            for (const TiXmlElement* item : Children(tab, "item")) worlds.push_back(Attribute(item, "world_id"));
            for (const std::string& world : worlds) {
                SCOPED_TRACE(world);
                const sBox pin = place("map_you_are_here_" + world);
                const int tipX = (pin.x0 + pin.x1) / 2;
                const int tipY = pin.y1;
                for (const char* ring : kRings)
                    EXPECT_TRUE(place(ring + world).Holds(tipX, tipY)) << "the pin's tip is off its " << ring;
                for (const char* seal : kSeals) {
                    const sBox box = place(seal + world);
                    EXPECT_TRUE(tipX >= box.x0 && tipX <= box.x1 && tipY <= box.y0)
                        << "the pin does not stand over its " << seal;
                }
                for (const std::string& other : worlds) {
                    if (other == world) continue;
                    for (const char* marker : kMarkers)
                        EXPECT_FALSE(pin.Overlaps(place(marker + other))) << "the pin touches " << marker << other;
                }
            }
        }
    }
}

}  // namespace
