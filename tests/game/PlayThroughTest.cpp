#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/PlayThroughGame.h"
#include "tests/game/PlayThroughRoute.h"
#include "tests/support/TempDir.h"

namespace {

using namespace playthrough;

// The demo played through the built program with mouse and keyboard only.
class PlayThrough : public ::testing::Test {
protected:
    // The program ended with code 0, no sanitizer report and a log without
    // warnings.
    void ExpectCleanEnd() {
        ASSERT_TRUE(Game.CloseAndWait()) << Player().Report();
        for (const std::string& line : Player().LogLines()) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# WARNING #")));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# PANIC #")));
        }
    }
    PlayThroughPlayer& Player() { return Game.Player(); }

    PlayThroughGame Game;
};

// From the splash to the cellar: the player's name typed on the first
// start; on the shore the key picked up, the chest's close-up opened for
// the journal and closed, the driftwood dragged; the attic's list found to
// its coin and the garden's silhouettes filled to theirs; the key dragged
// from its inventory slot onto the cellar door, and the open door walked
// through; the in-game menu saves and leaves to the main menu, and the
// window's close ends the program. Started again, it continues in the
// cellar without the key; there the window's close saves and ends it.
TEST_F(PlayThrough, TheShoresKeyOpensTheCellarAndTheGameContinuesThereAfterARestart) {
    ASSERT_TRUE(Game.Start()) << Player().Report();
    for (bool (*step)(PlayThroughPlayer&) :
         {route::ReachMenu, route::StartNewGame, route::SkipIntroToTheShore, route::TakeTheKey,
          route::OpenAndCloseTheChest, route::DragTheDriftwood, route::EnterTheAttic, route::FindTheAtticsItems,
          route::LeaveTheAttic, route::EnterTheGarden, route::FillTheGardensSilhouettes, route::LeaveTheGarden,
          route::OpenTheCellarDoorWithTheKey, route::WalkIntoTheCellar, route::SaveAndLeaveToTheMainMenu})
        ASSERT_TRUE(step(Player())) << Player().Report();
    ExpectCleanEnd();
    // The typed name made the profile, the first start's default one gone.
    EXPECT_THAT(testsupport::ReadFile((Game.UserFolder() / "profile.xml").string()),
                testing::HasSubstr(std::string("name_00=\"") + route::kProfileName + "\""));
    EXPECT_TRUE(std::filesystem::exists(Game.UserFolder() / "data/01/demo.save"));

    ASSERT_TRUE(Game.Start()) << Player().Report();
    for (bool (*step)(PlayThroughPlayer&) : {route::ReachMenu, route::ContinueGame, route::InTheCellarWithoutTheKey})
        ASSERT_TRUE(step(Player())) << Player().Report();
    ExpectCleanEnd();
}

}  // namespace
