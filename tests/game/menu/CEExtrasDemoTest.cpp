// The demo's extras as a player reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialog/ODialogTrophy.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/menu/MenuScreens.h"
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
    // The menu with the main story completed, and its extras opened from
    // the main menu.
    void ReachExtras() {
        ReachMenu();
        OProfile::G()->StoryProgress.StoryFinished = true;
        ClickOn(&MenuView()->MainMenu->ExtrasButton);
        ASSERT_NE(MenuView()->CEExtrasMenu, nullptr);
        ASSERT_TRUE(MenuView()->CEExtrasMenu->PlayButton.Enabled);
    }
};

TEST_F(CEExtrasDemo, TheAchievementsOpenOverTheExtrasWhichStay) {
    ReachExtras();
    OCEExtrasMenu* extras = MenuView()->CEExtrasMenu;
    ClickOn(&extras->AchievementsButton);
    ASSERT_NE(MenuView()->DialogTrophy, nullptr);
    EXPECT_EQ(MenuView()->CEExtrasMenu, extras);
    EXPECT_EQ(extras->GetParent(), MenuView());
    EXPECT_FALSE(extras->AchievementsButton.IsChecked());
}

// The extras work on the bonus chapter's progress: a new one starts on its
// own map, without the story's intro.
TEST_F(CEExtrasDemo, OnceTheStoryIsCompletedTheExtrasPlayTheBonusChapterWithoutTheIntro) {
    ReachExtras();
    EXPECT_TRUE(OGame::G()->ExtraChapter);
    ClickOn(&MenuView()->CEExtrasMenu->PlayButton);
    ASSERT_NE(MenuView()->DifficultyMenu, nullptr) << "a new bonus chapter asks for the difficulty";
    ClickOn(&MenuView()->DifficultyMenu->OkButton);
    bool cutscene = false;
    ASSERT_TRUE(FramesUntil([&cutscene] {
        cutscene = cutscene || OCutsceneModule::Exists();
        return OLoadingScreenSmall::Exists();
    }));
    EXPECT_FALSE(cutscene);
    EXPECT_TRUE(OGame::G()->ExtraChapter);
    EXPECT_EQ(OProfile::G()->GetProgressData(), &OProfile::G()->ExtraProgress);
    EXPECT_TRUE(OProfile::G()->ExtraProgress.ChapterStarted);
    ASSERT_TRUE(FramesUntil([&cutscene] {
        cutscene = cutscene || OCutsceneModule::Exists();
        return Playing("lighthouse");
    }));
    EXPECT_FALSE(cutscene);
    EXPECT_EQ(OGameManager::G()->GetMapID(), "demo_ce");
    EXPECT_FALSE(OProfile::G()->StoryProgress.ChapterStarted);
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

// Back from a viewer the extras come again; back from the extras the main
// menu, and the menu works on the story again.
TEST_F(CEExtrasDemo, TheViewersLeadBackToTheExtrasAndTheExtrasToTheMainMenu) {
    ReachExtras();
    ClickOn(&MenuView()->CEExtrasMenu->ConceptArtButton);
    ASSERT_NE(MenuView()->CEConceptArtMenu, nullptr);
    EXPECT_EQ(MenuView()->CEExtrasMenu, nullptr);
    ClickOn(&MenuView()->CEConceptArtMenu->BackButton);
    ASSERT_NE(MenuView()->CEExtrasMenu, nullptr);
    ClickOn(&MenuView()->CEExtrasMenu->WallpapersButton);
    ASSERT_NE(MenuView()->CEWallpapersMenu, nullptr);
    ClickOn(&MenuView()->CEWallpapersMenu->SetButton);
    ASSERT_NE(MenuView()->CEWallpapersSetMenu, nullptr);
    EXPECT_EQ(MenuView()->CEWallpapersSetMenu->WallpaperNum, WallpaperNum);
    ClickOn(&MenuView()->CEWallpapersSetMenu->YesButton);
    ASSERT_NE(MenuView()->CEWallpapersMenu, nullptr);
    EXPECT_EQ(MenuView()->CEWallpapersSetMenu, nullptr);
    EXPECT_TRUE(setup.log.Contains("Failed: CoCreateInstance"));
    ClickOn(&MenuView()->CEWallpapersMenu->BackButton);
    ClickOn(&MenuView()->CEExtrasMenu->BackButton);
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    EXPECT_EQ(MenuView()->CEExtrasMenu, nullptr);
    EXPECT_FALSE(OGame::G()->ExtraChapter);
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

}  // namespace
