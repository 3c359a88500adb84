// The player opens the strategy guide from the HUD and the achievements from
// the in-game menu in the demo, clicking through them as a player would.
#include <gtest/gtest.h>

#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OWindowManager.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"
#include "tests/game/DemoGame.h"

namespace {

// Builds on the demo game's frame stepping and clicking; each test first calls Play, then drives
// dialogs only through clicks on widget centres.
class DemoDialogs : public gametest::DemoGame {
protected:
    // On the shore, the greeting gone and the HUD in its place.
    void Play() {
        ReachMenu();
        PressPlay();
        // The game view is usable only once the manager is created, the small loading screen is
        // gone and its fade widget has cleared.
        ASSERT_TRUE(FramesUntil([] {
            return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
                   !OGameManager::G()->FadeWidget;
        }));
        Click(683, 300);
        // The click on the play area dismisses the scripted greeting bubble; waiting for it to
        // clear means later clicks reach the HUD.
        ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->FixedBubbleFromScript == nullptr; }));
        for (int i = 0; i < 60; ++i) Frame();
    }
    void ClickOn(OWidget& widget) {
        float x = 0, y = 0;
        widget.GetAbsolutePos(x, y);
        // Clicks the widget's centre: a 200 x 50 widget at (100, 40) is clicked at (200, 65).
        Click(x + static_cast<float>(widget.GetWidth()) / 2, y + static_cast<float>(widget.GetHeight()) / 2);
    }
    // Frames until the open or rebuilt guide has faded in.
    bool GuideShown() {
        return FramesUntil([] {
            // The dialog pointer is read afresh each frame because a page change may replace the
            // guide with a rebuilt one.
            const ODialogStrategyGuide* guide = OGameManager::G()->DialogStrategyGuide;
            return guide && guide->FadeData.FadeState == OWidget::FADE_STATE_NONE;
        }, 60);
    }
    // Read from the profile's progress data, so the page survives the guide closing, as the last
    // check of the guide test relies on.
    static int32_t GuidePage() { return OProfile::G()->GetProgressData()->GuidePage; }
};

TEST_F(DemoDialogs, TheGuidesChapterLeadsToItsPagesWhoseThumbnailOpensAScreenshot) {
    Play();
    OGameManager* game = OGameManager::G();
    ClickOn(game->GetActiveView()->GuiPanels->GuiRight.StrategyGuideButton);
    ASSERT_TRUE(GuideShown());
    EXPECT_TRUE(game->IsPaused());
    // The first of the three chapter buttons leads to page 2, and the forward button then to page
    // 3.
    ASSERT_EQ(game->DialogStrategyGuide->TOCButtons.size(), 3u);
    ClickOn(*game->DialogStrategyGuide->TOCButtons[0]->Button);
    ASSERT_TRUE(GuideShown());
    EXPECT_EQ(GuidePage(), 2);
    ClickOn(game->DialogStrategyGuide->ForthButton);
    ASSERT_TRUE(GuideShown());
    EXPECT_EQ(GuidePage(), 3);
    // Taken only after the last rebuild, since the thumbnails belong to page 3's guide.
    ODialogStrategyGuide* guide = game->DialogStrategyGuide;
    ASSERT_EQ(guide->Thumbnails.size(), 2u);
    ClickOn(*guide->Thumbnails[1]->Button);
    Frame();
    ASSERT_NE(guide->BigPicture, nullptr);
    ClickOn(guide->BigPicture->Picture);
    Frame();
    EXPECT_EQ(guide->BigPicture, nullptr);
    ClickOn(guide->CloseButton);
    // The guide closes with a fade, so its pointer clears some frames after the click; the pause
    // ends with it.
    ASSERT_TRUE(FramesUntil([game] { return game->DialogStrategyGuide == nullptr; }, 30));
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(GuidePage(), 3);
}

TEST_F(DemoDialogs, TheMenusAchievementsOpenTheTrophyPageAndItsCloseGoesBackToPlay) {
    Play();
    OGameManager* game = OGameManager::G();
    // Losing window focus opens the in-game menu at once, checked before any frame passes.
    OWindowManager::G()->GetPrimaryGameWindow()->OnWindowDeactivated();
    ASSERT_NE(game->DialogIngameMenu, nullptr);
    Frame();
    ClickOn(game->DialogIngameMenu->AchievementsButton);
    ASSERT_TRUE(FramesUntil([game] { return game->DialogTrophy && game->DialogTrophy->Ready; }, 60));
    EXPECT_TRUE(game->IsPaused());
    ODialogTrophy* trophy = game->DialogTrophy;
    ASSERT_EQ(trophy->Tabs.size(), 2u);
    ClickOn(trophy->RightButton);
    Frame();
    EXPECT_TRUE(trophy->Tabs[1].Container->IsVisible());
    ClickOn(trophy->CloseButton);
    ASSERT_TRUE(FramesUntil([game] { return game->DialogTrophy == nullptr; }, 30));
    EXPECT_FALSE(game->IsPaused());
}

}  // namespace
