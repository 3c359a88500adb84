// The demo's extras as a player reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/world/OGameLogic.h"
#include "tests/game/DemoGame.h"

namespace {

using Strings = std::vector<std::string>;

class CEExtrasDemo : public gametest::DemoGame {
protected:
    static bool Playing(const char* world) {
        return OGameManager::Exists() && OGameManager::G()->GetLogic() &&
               OGameManager::G()->GetLogic()->WorldsLoaded &&
               std::string(OGameManager::G()->GetLogic()->GetActiveWorldID()) == world &&
               !OGameManager::G()->FadeWidget;
    }
};

// The bonus chapter is a map of its own with its own progress: its new game
// opens on the lighthouse, and the story's progress is left alone.
TEST_F(CEExtrasDemo, TheBonusChapterStartsOnTheLighthouse) {
    ReachMenu();
    OGame::G()->ExtraChapter = true;
    PostGameEvent(GameWindow(), GAME_EVENT_NEW_GAME);
    ASSERT_TRUE(FramesUntil([] { return Playing("lighthouse"); }));
    EXPECT_EQ(OGameManager::G()->GetMapID(), "demo_ce");
    EXPECT_TRUE(OProfile::G()->ExtraProgress.ChapterStarted);
    EXPECT_FALSE(OProfile::G()->StoryProgress.ChapterStarted);
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

}  // namespace
