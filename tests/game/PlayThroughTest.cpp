#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/PlayThroughGame.h"

namespace {

using playthrough::DemoLayout;
using playthrough::PlayThroughGame;
using playthrough::sFrame;

// The demo played through the built program with mouse and keyboard only:
// every click lands where the demo's data puts the thing clicked, every
// step waits for what a player would see.
class PlayThrough : public ::testing::Test {
protected:
    const DemoLayout& Data() const { return Game.Layout(); }

    // The splash's pictures, each skipped by a click once it shows; then
    // the menu's scene.
    bool ReachMenu() {
        for (const char* id : {"splash_1", "splash_2"}) {
            const auto picture = Data().WidgetPicture("splash_widescreens.xml", id, {0, -DemoLayout::kScreenTop});
            if (!Game.WaitFor(std::string("splash picture ") + id, Game.Showing(picture))) return false;
            Game.Click(picture.at.Centre());
        }
        return Game.WaitFor("the main menu", Game.Showing(Data().WorldPicture("menu")));
    }
    // The menu's way into a new game and into the saved one. The menu is
    // still the stand-in that takes Return for a new game and C to continue.
    bool StartNewGame() { return Game.Key("Return"); }
    bool ContinueGame() { return Game.Key("c"); }

    // The intro runs until its skip button shows, which ends it.
    bool SkipIntro() {
        const auto skip = Data().WidgetPicture("gui/cutscene.gui", "skip_button", {0, -DemoLayout::kScreenTop});
        if (!Game.WaitFor("the intro's skip button", Game.Showing(skip))) return false;
        Game.Click(skip.at.Centre());
        return true;
    }

    PlayThroughGame::Condition ShowsWorld(const char* world) {
        return Game.Showing(Data().WorldPicture(world), Data().PlayArea());
    }
    PlayThroughGame::Condition HudShown() {
        return Game.Showing(Data().WidgetPicture("gui/gui.gui", "inventory_background", Data().HudCentrePanel()));
    }
    // `item`'s picture in the inventory's first slot.
    playthrough::sPicture InFirstSlot(const char* item) const {
        const playthrough::sRect slot = Data().InventorySlot(0, item);
        return Data().WidgetPicture("gui/inventory_items.gui", item, {slot.x, slot.y});
    }
    static PlayThroughGame::Condition All(std::vector<PlayThroughGame::Condition> conditions) {
        return [conditions](const sFrame& frame) {
            return std::all_of(conditions.begin(), conditions.end(), [&](const auto& shown) { return shown(frame); });
        };
    }

    // The program ended with code 0, no sanitizer report and a log without
    // warnings.
    void ExpectCleanEnd() {
        ASSERT_TRUE(Game.CloseAndWait()) << Game.Report();
        for (const std::string& line : Game.LogLines()) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# WARNING #")));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# PANIC #")));
        }
    }

    PlayThroughGame Game;
};

// From the splash to the cellar: the key picked up on the shore, dragged
// from its inventory slot onto the cellar door, and the open door walked
// through. The window's close saves; the program started again continues
// in the cellar without the key.
TEST_F(PlayThrough, TheShoresKeyOpensTheCellarAndTheGameContinuesThereAfterARestart) {
    ASSERT_TRUE(Game.Start()) << Game.Report();
    ASSERT_TRUE(ReachMenu()) << Game.Report();
    ASSERT_TRUE(StartNewGame()) << Game.Report();
    ASSERT_TRUE(SkipIntro()) << Game.Report();
    ASSERT_TRUE(Game.WaitFor("the shore", ShowsWorld("shore"))) << Game.Report();

    // The greeting at the bottom goes at a click and lets the HUD show.
    const playthrough::sPoint key = Data().Entity("shore", "key");
    Game.Click(key);
    ASSERT_TRUE(Game.WaitFor("the greeting gone", HudShown())) << Game.Report();
    Game.Click(key);
    ASSERT_TRUE(Game.WaitFor("the key in the inventory", All({Game.Showing(InFirstSlot("key")),
                                                              Game.NotShowing(Data().EntityPicture("shore", "key"))})))
        << Game.Report();

    const playthrough::sPoint door = Data().Entity("shore", "cellar_door");
    Game.Drag(Data().InventorySlot(0, "key").Centre(), door);
    ASSERT_TRUE(Game.WaitFor(
        "the door opened by the key",
        All({ShowsWorld("shore"), HudShown(), Game.NotShowing(Data().EntityPicture("shore", "cellar_door")),
             Game.NotShowing(InFirstSlot("key"))})))
        << Game.Report();
    Game.Click(door);
    ASSERT_TRUE(Game.WaitFor("the cellar", ShowsWorld("cellar"))) << Game.Report();
    ExpectCleanEnd();
    EXPECT_TRUE(std::filesystem::exists(Game.UserFolder() / "data/00/demo.save"));

    ASSERT_TRUE(Game.Start()) << Game.Report();
    ASSERT_TRUE(ReachMenu()) << Game.Report();
    ASSERT_TRUE(ContinueGame()) << Game.Report();
    ASSERT_TRUE(Game.WaitFor("the cellar continued without the key",
                             All({ShowsWorld("cellar"), HudShown(), Game.NotShowing(InFirstSlot("key"))})))
        << Game.Report();
    ExpectCleanEnd();
}

}  // namespace
