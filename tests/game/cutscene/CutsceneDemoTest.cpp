// The demo's intro as the game plays it, on a fake window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cutscene/OCutsceneLogic.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/cutscene/OCutsceneWorld.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OSoundManager.h"
#include "tests/game/DemoGame.h"

namespace {

class CutsceneDemo : public gametest::DemoGame {
protected:
    CutsceneDemo() { PlayCutscenes = true; }

    // From the menu's start into the intro's first stage.
    void StartIntro() {
        ReachMenu();
        PressPlay();
        // The menu fades out first.
        ASSERT_TRUE(FramesUntil([] { return OCutsceneModule::Exists(); }, 80));
        ASSERT_TRUE(FramesUntil([] { return !Stage().empty(); }, 10));
    }
    static std::string Stage() { return OCutsceneModule::G()->GetStageWorldID(); }
    static OCutsceneView* View() { return OCutsceneModule::G()->CutsceneView; }
    static bool Playing() { return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists(); }
};

// Both stages with their lines and voices, the music, then the chapter.
TEST_F(CutsceneDemo, ANewGamePlaysTheIntroIntoTheChapter) {
    StartIntro();
    EXPECT_EQ(Stage(), "cutscene_00_stage_01");
    EXPECT_EQ(OCutsceneModule::G()->CutsceneLogic->World->EntityCollection.GetOccupied(), 2);
    EXPECT_TRUE(OSoundManager::G()->IsMusicPlaying("music_intro"));
    EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying("ambient_intro"));
    ASSERT_TRUE(FramesUntil([] { return View()->SubtitleTextID == "demo_cutscene_00_stage_01_line_01"; }, 100));
    EXPECT_TRUE(OSoundManager::G()->IsSfxPlaying("demo_cutscene_00_stage_01_line_01"));
    EXPECT_GT(View()->Subtitle->GetWidth(), 0);  // the line's text, not its id
    ASSERT_TRUE(FramesUntil([] { return View()->SkipButton.IsVisible(); }, 400));
    ASSERT_TRUE(FramesUntil([] { return Stage() == "cutscene_00_stage_02"; }, 400));
    ASSERT_TRUE(FramesUntil([] { return View()->SubtitleTextID == "demo_cutscene_00_stage_02_line_02"; }, 400));
    ASSERT_TRUE(FramesUntil([] { return !OCutsceneModule::Exists(); }, 400));
    ASSERT_TRUE(FramesUntil(Playing));
    EXPECT_EQ(setup.log.Warnings(), std::vector<std::string>{});
}

// The skip button fades out at once and the chapter follows.
TEST_F(CutsceneDemo, TheSkipButtonEndsTheIntro) {
    StartIntro();
    ASSERT_TRUE(FramesUntil([] { return View()->SkipButton.IsVisible(); }, 400));
    FramesUntil([] { return false; }, 20);  // its fade in
    const OVector2 at = View()->SkipButton.GetPos();
    Click(at.x + 80, at.y - OCutsceneView::kTopOverhang + 24);
    EXPECT_TRUE(View()->Skipping);
    EXPECT_EQ(View()->FadeWidget->FadeInParam, OCutsceneView::CUTSCENE_FADE_PARAM_SKIP);
    ASSERT_TRUE(FramesUntil([] { return !OCutsceneModule::Exists(); }, 40));
    ASSERT_TRUE(FramesUntil(Playing));
}

}  // namespace
