// The demo's extras as a player reaches them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OResourceManager.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogMap.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/menu/MenuScreens.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "tests/game/DemoGame.h"
#include "tests/game/ShownScreen.h"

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
    // The extras' Play, a new bonus chapter, until the lighthouse is shown.
    void PlayTheBonusChapter() {
        ReachExtras();
        ClickOn(&MenuView()->CEExtrasMenu->PlayButton);
        ASSERT_NE(MenuView()->DifficultyMenu, nullptr);
        ClickOn(&MenuView()->DifficultyMenu->OkButton);
        ASSERT_TRUE(FramesUntil([] { return Playing("lighthouse"); }));
    }
    // The HUD's left panel once it has slid in, its map button taking clicks.
    bool HudIn() {
        return HudLeftPanelIn() && FramesUntil([] {
                   return OGameManager::G()->GetActiveView()->GuiPanels->GuiLeft.MapButton.IsEnabled();
               });
    }
    // The HUD's map opened and faded in.
    ODialogMap* OpenTheMap() {
        ClickOn(&OGameManager::G()->GetActiveView()->GuiPanels->GuiLeft.MapButton);
        OGameManager* game = OGameManager::G();
        if (!game->DialogMap || !FramesUntil([game] { return game->DialogMap->Ready; }, 60)) return nullptr;
        return game->DialogMap;
    }
    static bool MapClosed() { return !OGameManager::G()->DialogMap && Playing("lighthouse"); }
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

// The bonus chapter as a player meets it: its map shows the lighthouse where
// the player stands, and closes by its button or by travelling to where the
// player is; its guide has a chapter of its own; the in-game menu leads
// back to the main menu. The chapter's own resource block holds the map's
// pictures, so opening it and choosing the travel loads nothing; nor does
// any screen after its first frame.
TEST_F(CEExtrasDemo, TheBonusChaptersMapShowsItsLocationItsGuideItsChapterAndTheMenuLeadsBack) {
    PlayTheBonusChapter();
    gametest::ScreenLoads loads;
    AfterFrame = [&loads] { loads.Note(gametest::ShownScreen()); };
    OGameManager* game = OGameManager::G();
    ASSERT_TRUE(HudIn());
    const auto travels = [] { return OProfile::G()->TrophiesData.Trophies.at(ODialogMap::kTrophy).Value; };
    const int32_t before = travels();

    const uint64_t loaded = OResourceManager::GetLoadCount();
    ODialogMap* map = OpenTheMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Tabs.size(), 1u);
    ASSERT_EQ(map->Tabs[0]->Items.size(), 1u);
    ODialogMap::sItemData& lighthouse = *map->Tabs[0]->Items[0];
    EXPECT_EQ(lighthouse.WorldID, "lighthouse");
    EXPECT_TRUE(ODialogMap::IsMade(lighthouse.YouAreHere));
    ASSERT_TRUE(ODialogMap::IsMade(lighthouse.SelectButton));
    ClickOn(&lighthouse.SelectButton);
    ASSERT_NE(map->FastTravelButton, nullptr);
    EXPECT_EQ(map->TargetWorldID, "lighthouse");
    EXPECT_EQ(OResourceManager::GetLoadCount(), loaded) << OResourceManager::GetLastLoadedFile();
    ClickOn(map->FastTravelButton.get());
    EXPECT_TRUE(map->Closing);
    ASSERT_TRUE(FramesUntil(MapClosed));
    EXPECT_EQ(travels(), before + 1);

    ASSERT_TRUE(HudIn());
    map = OpenTheMap();
    ASSERT_NE(map, nullptr);
    ClickOn(&map->CloseButton);
    ASSERT_TRUE(FramesUntil(MapClosed));
    EXPECT_EQ(travels(), before + 2);

    // The contents' last entry leads to the bonus chapter's page, with the
    // lighthouse's picture.
    ClickOn(&game->GetActiveView()->GuiPanels->GuiRight.StrategyGuideButton);
    ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogStrategyGuide); }, 60));
    ASSERT_EQ(game->DialogStrategyGuide->TOCButtons.size(), 3u);
    ClickOn(game->DialogStrategyGuide->TOCButtons[2]->Button.get());
    ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogStrategyGuide); }, 60));
    ASSERT_EQ(game->DialogStrategyGuide->Thumbnails.size(), 1u);
    EXPECT_EQ(game->DialogStrategyGuide->Thumbnails[0]->Src, "lighthouse.jpg");
    ClickOn(&game->DialogStrategyGuide->CloseButton);
    ASSERT_TRUE(FramesUntil([game] { return !game->DialogStrategyGuide && !game->IsPaused(); }, 60));
    ExpectNoLoadsAfterFirstFrames(loads);
    AfterFrame = nullptr;

    ClickOn(&game->GetActiveView()->GuiPanels->GuiLeft.MenuButton);
    ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogIngameMenu); }, 60));
    ClickOn(&game->DialogIngameMenu->ExitButton);
    ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogSmall); }, 60));
    ClickOn(&game->DialogSmall->FirstButton);  // yes
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
    EXPECT_NE(MenuView()->MainMenu, nullptr);
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

}  // namespace
