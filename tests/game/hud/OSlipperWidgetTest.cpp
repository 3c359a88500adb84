// The slide-in notices of game play: their slots, their way in, their stay
// and their way out, their titles and what their button opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OVariables.h"
#include "game/play/book/OBookManager.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using M = OGameManager::GAME_MODE;

class Slippers : public hudtest::HudTest {
protected:
    Slippers() : panel(OSlipperWidgetsPanel::G()), view(game->GetActiveView()) {}
    ~Slippers() override { OGame::G()->ExtraChapter = false; }

    // GUI ticks of the whole view, as the game window runs them.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            gGuiTickTimer.TickAll();
            view->TickTree(++tickCount, 60);
        }
    }
    OSlipperWidget* Trophy() {
        panel->CreateTrophySlipperWidget("gatherer", view);
        return panel->SlipperWidgets[0].get();
    }
    // The rows shown, one space between them.
    static std::string Title(const OSlipperWidget& slipper) {
        std::string title;
        for (const OTextWidget* row : slipper.TextBox->RowWidgets)
            title += (title.empty() ? "" : " ") + row->Text->Text;
        return title;
    }
    // The id "slippper_trophy" plays the file "slipper_trophy.wav".
    int TrophyChimes() { return Plays("slipper_trophy"); }
    static float X(OSlipperWidget& slipper) { return slipper.GetPos().x; }

    OSlipperWidgetsPanel* panel;
    OWidget* view;
    uint64_t tickCount = 0;
};

// 78 ticks in with one chime, 270 ticks of stay, 78 ticks out; the next
// module tick deletes it.
TEST_F(Slippers, ASlipperSlidesInStaysAndSlidesOut) {
    OSlipperWidget* slipper = Trophy();
    EXPECT_EQ(slipper->GetPos(), OVector2(-390.0f, 60.0f));
    EXPECT_EQ(slipper->GetWidth(), 336);
    EXPECT_EQ(slipper->GetHeight(), 106);
    EXPECT_EQ(Title(*slipper), "Gatherer");
    Tick(77);
    EXPECT_EQ(X(*slipper), -5.0f);
    EXPECT_EQ(TrophyChimes(), 0);
    Tick();
    EXPECT_EQ(X(*slipper), 0.0f);
    Tick(269);
    EXPECT_EQ(X(*slipper), 0.0f);
    EXPECT_EQ(TrophyChimes(), 1);
    Tick();
    EXPECT_EQ(X(*slipper), -5.0f);
    Tick(77);
    EXPECT_EQ(X(*slipper), -390.0f);
    EXPECT_TRUE(slipper->Finished);
    EXPECT_EQ(TrophyChimes(), 1);
    RunTicks(game->GetTickCount() + 1);
    EXPECT_EQ(panel->SlipperWidgets[0], nullptr);
}

// A monologue, or a cut-scene world that shows no trophies, lets a slipper
// arrive and sends it away at once.
TEST_F(Slippers, MonologuesAndCutscenesCutTheStayShort) {
    struct Case {
        int32_t mode;
        bool trophiesInCutscenes;
        bool stays;
    };
    for (const Case& c : {Case{M::GAME_MODE_MONOLOGUE, true, false}, Case{M::GAME_MODE_CUTSCENE, false, false},
                          Case{M::GAME_MODE_CUTSCENE, true, true}, Case{M::GAME_MODE_HOG, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.trophiesInCutscenes);
        OVariables::G()->ScriptVariables.TrophyEnabledDuringCutscene = c.trophiesInCutscenes;
        SetMode(c.mode);
        panel->SlipperWidgets[0].reset();
        OSlipperWidget* slipper = Trophy();
        Tick(79);  // the 78th arrives
        EXPECT_EQ(X(*slipper), c.stays ? 0.0f : -10.0f);
        EXPECT_EQ(slipper->SlidingOut, !c.stays);
    }
}

// Three slots from the top; a fourth notice takes the first slot at once.
TEST_F(Slippers, AFourthNoticeReplacesTheFirstSlot) {
    for (int i = 0; i < 3; ++i) Trophy();
    Tick(10);
    OSlipperWidget* second = panel->SlipperWidgets[1].get();
    EXPECT_EQ(second->GetPos(), OVector2(-340.0f, 180.0f));
    EXPECT_EQ(panel->SlipperWidgets[2]->GetPos().y, 300.0f);
    panel->CreateStorySlipperWidget("book_story_01_medal_green", view, 1, 2);
    OSlipperWidget* fourth = panel->SlipperWidgets[0].get();
    EXPECT_EQ(fourth->GetPos(), OVector2(-390.0f, 60.0f));
    EXPECT_EQ(fourth->Kind, OSlipperWidget::KIND_STORY);
    EXPECT_EQ(panel->SlipperWidgets[1].get(), second);
}

// The story's title counts the pieces; the extra chapter has titles of its own.
TEST_F(Slippers, StoryTitlesCountThePiecesOfTheirChapter) {
    // The first piece also wins the collector's trophy here.
    OBookManager::G()->AddItem("medal_01_green", OVector2(100, 100));
    ASSERT_NE(panel->SlipperWidgets[1], nullptr);
    EXPECT_EQ(Title(*panel->SlipperWidgets[0]), "Medal Collector");
    EXPECT_EQ(Title(*panel->SlipperWidgets[1]), "The Wishing Well: piece 1 of 3");
    OMessageResources::G()->MessageTexts["book_story_ce_02_title"] = "Beyond the Bay (@INT1@)";
    OGame::G()->ExtraChapter = true;
    panel->CreateStorySlipperWidget("book_story_02_medal_green", view, 2, 3);
    EXPECT_EQ(Title(*panel->SlipperWidgets[2]), "Beyond the Bay (3)");
    EXPECT_EQ(panel->SlipperWidgets[2]->Kind, OSlipperWidget::KIND_STORY);
}

// A trophy won in game play shows its notice, once.
TEST_F(Slippers, AWonTrophyShowsItsNoticeOnce) {
    OProfile::G()->TrophiesData.SetAchieved("gatherer");
    ASSERT_NE(panel->SlipperWidgets[0], nullptr);
    EXPECT_EQ(panel->SlipperWidgets[0]->Kind, OSlipperWidget::KIND_ACHIEVEMENT);
    EXPECT_EQ(panel->SlipperWidgets[0]->GetParent(), view);
    OProfile::G()->TrophiesData.SetAchieved("gatherer");
    EXPECT_EQ(panel->SlipperWidgets[1], nullptr);
}

// A story notice opens the journal, a trophy notice the trophies.
TEST_F(Slippers, TheButtonOpensTheBookOrTheTrophies) {
    OSlipperWidget* trophy = Trophy();
    EXPECT_TRUE(trophy->OnEvent(&trophy->Button, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(game->DialogTrophy, nullptr);
    EXPECT_FALSE(trophy->OnEvent(&trophy->Button, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_FALSE(trophy->OnEvent(&trophy->Picture, WIDGET_EVENT_BUTTON_UP, 0));
    game->OnEvent(nullptr, nullptr, GAME_EVENT_TROPHIES_CLOSED, 0);

    panel->CreateStorySlipperWidget("book_story_01_medal_green", view, 1, 1);
    OSlipperWidget* story = panel->SlipperWidgets[1].get();
    EXPECT_TRUE(story->OnEvent(&story->Button, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(game->DialogBook, nullptr);
}

}  // namespace
