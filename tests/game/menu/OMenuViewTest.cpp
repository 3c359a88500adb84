// The menu view's flow and first screen on the primary game window, with the
// demo's layout, texts and sounds, under a recording router that takes every
// game event the view lets through.
#include "game/menu/OMenuView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/menu/MenuScreens.h"
#include "game/world/ILogic.h"
#include "platform/os/Account.h"
#include "tests/game/menu/MenuViewFixture.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/Death.h"
#include "tests/support/TempDir.h"
#include "tests/support/RecordingWidget.h"

namespace {

using ::testing::HasSubstr;
using menutest::Strings;

class MenuViewTest : public menutest::MenuViewFixture {};

// Each event from the main menu: the screens it leaves, what it lets
// through and whether it took the event. No frame runs, so events the new
// screens post wait in the queue.
TEST_F(MenuViewTest, EachEventLeavesItsScreensAndLetsThroughOnlyWhatItDoesNotTake) {
    const struct {
        int32_t id;
        bool started;
        Strings alive;
        bool handled;
    } kCases[] = {
        {GAME_EVENT_MENU_MAIN, false, {"MainMenu"}, true},
        {GAME_EVENT_MENU_PLAY, false, {"DifficultyMenu"}, true},
        {GAME_EVENT_MENU_PLAY, true, {"PlayContinueMenu"}, true},
        {GAME_EVENT_MENU_OPTIONS, false, {"OptionsMenu"}, true},
        {GAME_EVENT_MENU_DIFFICULTY, false, {"DifficultyMenu"}, true},
        {GAME_EVENT_MENU_CREDITS, false, {"MainMenu", "CreditsMenu"}, true},
        {GAME_EVENT_MENU_EXIT, false, {"MainMenuExit"}, true},
        {GAME_EVENT_MENU_FADE_TO_QUIT, false, {"MainMenu", "FadeWidget"}, true},
        {GAME_EVENT_MENU_GUIDE_OPEN, false, {"MainMenu", "DialogStrategyGuide"}, true},
        {GAME_EVENT_MENU_DIFFICULTY_CHOSEN, false, {"MainMenu", "FadeWidget"}, true},
        {GAME_EVENT_MENU_FADE_TO_CONTINUE, false, {"MainMenu", "FadeWidget"}, true},
        {GAME_EVENT_MENU_RESTART, false, {"MainMenu", "PlayContinueMenuRestart"}, true},
        {GAME_EVENT_MENU_DELETE_PROGRESS_AND_PLAY, true, {"DifficultyMenu"}, true},
        {GAME_EVENT_MENU_PROFILES, false, {"ProfileMenu"}, true},
        {GAME_EVENT_MENU_NEW_PROFILE, false, {"MainMenu", "ProfileMenuNew"}, true},
        {GAME_EVENT_MENU_DELETE_PROFILE, false, {"MainMenu", "ProfileMenuDelete"}, true},
        {GAME_EVENT_MENU_MORE_INFO, false, {"MoreInfoMenu"}, true},
        {GAME_EVENT_MENU_RATE_NOW, false, {"RateNowMenu"}, true},
        {GAME_EVENT_TROPHIES_OPEN, false, {"MainMenu", "DialogTrophy"}, true},
        {GAME_EVENT_MENU_EXTRAS, false, {"CEExtrasMenu"}, true},
        {GAME_EVENT_MENU_WALLPAPERS, false, {"MainMenu", "CEWallpapersMenu"}, true},
        {GAME_EVENT_MENU_WALLPAPER_SET, false, {"MainMenu", "CEWallpapersSetMenu"}, true},
        {GAME_EVENT_MENU_CONCEPT_ART, false, {"MainMenu", "CEConceptArtMenu"}, true},
        {GAME_EVENT_MENU_MUSIC, false, {"MainMenu", "CEMusicMenu"}, true},
        {GAME_EVENT_MENU_CLOSE_SMALL_DIALOG, false, {"MainMenu"}, true},
        {GAME_EVENT_CONTINUE_GAME, false, {"MainMenu"}, false},
        {GAME_EVENT_QUIT, false, {"MainMenu"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        OProfile::G()->StoryProgress.ChapterStarted = c.started;
        OGame::G()->ExtraChapter = false;
        OpenFaded();
        EXPECT_EQ(Send(c.id, 7), c.handled);
        EXPECT_EQ(Alive(), c.alive);
        EXPECT_EQ(Heard(), c.handled ? Strings{} : Strings{std::to_string(c.id) + " 7"});
        view.reset();
    }
}

// Each screen asked for stays until the player leaves it, and no other
// screen is left behind; the credits come over the main menu.
TEST_F(MenuViewTest, AScreenAskedForStaysUntilThePlayerLeavesIt) {
    const struct {
        int32_t id;
        Strings alive;
    } kCases[] = {
        {GAME_EVENT_MENU_OPTIONS, {"OptionsMenu"}},           {GAME_EVENT_MENU_DIFFICULTY, {"DifficultyMenu"}},
        {GAME_EVENT_MENU_CREDITS, {"MainMenu", "CreditsMenu"}}, {GAME_EVENT_MENU_MORE_INFO, {"MoreInfoMenu"}},
        {GAME_EVENT_MENU_RATE_NOW, {"RateNowMenu"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        OpenFaded();
        Send(c.id);
        for (int i = 0; i < 6; ++i) Frame();
        EXPECT_EQ(Alive(), c.alive);
        EXPECT_FALSE(OGame::G()->ExtraChapter);
        view.reset();
    }
}

// A fade already on screen (here the opening one) takes no second fade and
// no reset: the restart screen stays and the progress is kept.
TEST_F(MenuViewTest, WhileAFadeRunsFadeRequestsAndTheResetAreNotTaken) {
    OProfile::G()->StoryProgress.ChapterStarted = true;
    Open();
    Send(GAME_EVENT_MENU_RESTART);
    ASSERT_EQ(Alive(), (Strings{"MainMenu", "PlayContinueMenuRestart", "FadeWidget"}));
    for (int32_t id : {GAME_EVENT_MENU_FADE_TO_QUIT, GAME_EVENT_MENU_FADE_TO_NEW_GAME, GAME_EVENT_MENU_FADE_TO_CONTINUE,
                       GAME_EVENT_MENU_DELETE_PROGRESS_AND_PLAY}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Send(id));
        EXPECT_EQ(Heard(), Strings{std::to_string(id) + " 0"});
    }
    EXPECT_EQ(Alive(), (Strings{"MainMenu", "PlayContinueMenuRestart", "FadeWidget"}));
    EXPECT_TRUE(OProfile::G()->StoryProgress.ChapterStarted);
    EXPECT_EQ(view->FadeWidget->FadeInParam, 0);
}

// Once black, the overlay's parameter says where the game goes.
TEST_F(MenuViewTest, TheBlackOverlayLeadsToQuitNewGameOrContinue) {
    const struct {
        int32_t id;
        bool extra;
        const char* heard;
        float seconds;
    } kCases[] = {
        {GAME_EVENT_MENU_FADE_TO_QUIT, false, "127 0", OMenuView::kLeavingFadeSeconds},
        {GAME_EVENT_MENU_DIFFICULTY_CHOSEN, false, "112 0", OMenuView::kLeavingFadeSeconds},
        {GAME_EVENT_MENU_DIFFICULTY_CHOSEN, true, "186 0", OMenuView::kLeavingFadeSeconds},
        {GAME_EVENT_MENU_FADE_TO_CONTINUE, false, "114 0", OMenuView::kContinueFadeSeconds},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.heard);
        OpenFaded();
        OGame::G()->ExtraChapter = c.extra;
        ASSERT_TRUE(Send(c.id));
        ASSERT_NE(view->FadeWidget, nullptr);
        EXPECT_FALSE(view->FadeWidget->UpdateWithParent);
        EXPECT_EQ(view->FadeWidget->FadeData.FadeTime, c.seconds);
        EXPECT_EQ(HeardWithin(80), Strings{c.heard});
        EXPECT_NE(view->FadeWidget, nullptr);  // stays black
        view.reset();
    }
}

// The quit fades music and ambience out in a second and a half; the other
// fades stop them with their usual fades.
TEST_F(MenuViewTest, QuittingFadesTheMenuSoundsFaster) {
    OpenFaded();
    OSoundManager* sounds = OSoundManager::G();
    EXPECT_TRUE(sounds->IsMusicPlaying(OMenuView::kMusic));
    Send(GAME_EVENT_MENU_FADE_TO_CONTINUE);
    EXPECT_EQ(sounds->MusicFade.FadeInSec, 6.0f);
    view.reset();
    OpenFaded();
    Send(GAME_EVENT_MENU_FADE_TO_QUIT);
    EXPECT_EQ(sounds->MusicFade.FadeInSec, OMenuView::kQuitSoundFadeSeconds);
    EXPECT_EQ(sounds->AmbientFade.FadeInSec, OMenuView::kQuitSoundFadeSeconds);
    for (int i = 0; i < 60; ++i) sounds->Tick();
    EXPECT_FALSE(sounds->IsMusicPlaying(OMenuView::kMusic));
    EXPECT_FALSE(sounds->IsAmbientPlaying(OMenuView::kAmbient));
}

// The extras' way into the extra chapter: its new game skips the intro, and
// the main menu brings the story back.
TEST_F(MenuViewTest, TheExtraChapterPathStartsWithoutTheIntroAndTheMainMenuEndsIt) {
    OProfile::G()->StoryProgress.ChapterStarted = true;
    OpenFaded();
    Send(GAME_EVENT_MENU_EXTRAS);
    EXPECT_TRUE(OGame::G()->ExtraChapter);
    Send(GAME_EVENT_MENU_PLAY);  // the extra chapter has not started
    EXPECT_EQ(Alive(), Strings{"DifficultyMenu"});
    OButton& ok = view->DifficultyMenu->OkButton;
    ok.SendEvent(&ok, WIDGET_EVENT_BUTTON_UP, 0);
    EXPECT_EQ(HeardWithin(80), Strings{"186 0"});
    view.reset();
    OpenFaded();
    OGame::G()->ExtraChapter = true;
    Send(GAME_EVENT_MENU_MAIN);
    EXPECT_FALSE(OGame::G()->ExtraChapter);
}

// Restart's delete resets the chapter, saves it and comes back to play,
// which now chooses a difficulty.
TEST_F(MenuViewTest, DeletingTheProgressResetsAndSavesItThenPlays) {
    OProfile* profile = OProfile::G();
    profile->StoryProgress.ChapterStarted = true;
    profile->StoryProgress.Difficulty = 2;
    OpenFaded();
    Send(GAME_EVENT_MENU_PLAY);
    Send(GAME_EVENT_MENU_RESTART);
    EXPECT_TRUE(Send(GAME_EVENT_MENU_DELETE_PROGRESS_AND_PLAY));
    EXPECT_EQ(Alive(), Strings{"DifficultyMenu"});
    EXPECT_FALSE(profile->StoryProgress.ChapterStarted);
    EXPECT_EQ(profile->StoryProgress.Difficulty, 0);
    profile->StoryProgress.ChapterStarted = true;
    profile->LoadProgress(profile->GetActiveProfileDirNum());
    EXPECT_FALSE(profile->StoryProgress.ChapterStarted);
}

TEST_F(MenuViewTest, DialogsOpenBelowTheOverhangAndCloseOnlyWhenOpen) {
    OpenFaded();
    Send(GAME_EVENT_TROPHIES_OPEN);
    ASSERT_NE(view->DialogTrophy, nullptr);
    EXPECT_EQ(view->DialogTrophy->GetPos(), OVector2(0, OMenuView::kTopOverhang));
    EXPECT_EQ(view->DialogTrophy->GetHeight(), view->GetHeight() + 85);
    Send(GAME_EVENT_TROPHIES_CLOSED);
    Send(GAME_EVENT_MENU_GUIDE_OPEN);
    Send(GAME_EVENT_GUIDE_REBUILD);
    ASSERT_NE(view->DialogStrategyGuide, nullptr);
    EXPECT_EQ(view->DialogStrategyGuide->GetPos(), OVector2(0, OMenuView::kTopOverhang));
    Send(GAME_EVENT_GUIDE_CLOSED);
    EXPECT_EQ(Alive(), Strings{"MainMenu"});
    EXPECT_THAT(Fatal([this] { Send(GAME_EVENT_TROPHIES_CLOSED); }), HasSubstr("-> DialogTrophy <-"));
    EXPECT_THAT(Fatal([this] { Send(GAME_EVENT_GUIDE_CLOSED); }), HasSubstr("-> DialogStrategyGuide <-"));
}

// The first screen: the name on a first start, the notice about damaged
// profiles over it, the extras' notice once the story has ended.
TEST_F(MenuViewTest, TheFirstScreenFollowsTheStartAndADamagedListAddsTheNotice) {
    OProfile* profile = FirstStart();
    ASSERT_TRUE(profile->NewDefaultProfile);
    Open();
    EXPECT_EQ(Alive(), (Strings{"ProfileMenuNew", "FadeWidget"}));

    view.reset();
    profile->NewDefaultProfile = false;
    profile->ProfilesDropped = true;
    OpenFaded();
    EXPECT_EQ(Alive(), (Strings{"MainMenu", "DialogSmall"}));
    EXPECT_FALSE(profile->ProfilesDropped);
    EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidget, view->DialogSmall);
    ASSERT_FALSE(view->DialogSmall->Text.Rows.empty());
    EXPECT_THAT(OMessageResources::G()->GetMessageText("dialog_menu_corrupt_profile"),
                testing::StartsWith(view->DialogSmall->Text.Rows.front().Text));
    EXPECT_FALSE(view->DialogSmall->NoButton.GetMessageWindow());  // OK only
    view->DialogSmall->YesButton.SendEvent(&view->DialogSmall->YesButton, WIDGET_EVENT_BUTTON_UP, 0);
    ASSERT_TRUE(FramesUntil([this] { return !view->DialogSmall; }, 30));
    EXPECT_EQ(Alive(), Strings{"MainMenu"});
    EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidget, nullptr);

    view.reset();
    OGame::G()->StoryFinished = true;
    OpenFaded();
    EXPECT_EQ(Alive(), Strings{"CEAvailableMenu"});
    EXPECT_FALSE(OGame::G()->StoryFinished);
    OButton& ok = view->CEAvailableMenu->OkButton;
    ok.SendEvent(&ok, WIDGET_EVENT_BUTTON_UP, 0);
    EXPECT_EQ(Alive(), Strings{"MainMenu"});
}

// An intro world waits 698 GUI ticks with the version line hidden, then
// shows it and the first screen fading in at the 698th.
TEST_F(MenuViewTest, TheIntroWaitsItsTicksBeforeTheFirstScreen) {
    Open("menu_intro");
    EXPECT_EQ(Alive(), Strings{"FadeWidget"});
    EXPECT_FALSE(view->VersionText.Visible);
    ASSERT_TRUE(view->IntroTimer.IsValid());
    for (int32_t tick = 1; tick < OMenuView::kIntroTicks; ++tick) {
        gGuiTickTimer.TickAll();
        view->Tick(tick, 60);
    }
    EXPECT_EQ(Alive(), Strings{"FadeWidget"});
    gGuiTickTimer.TickAll();
    view->Tick(OMenuView::kIntroTicks, 60);
    EXPECT_EQ(Alive(), (Strings{"MainMenu", "FadeWidget"}));
    EXPECT_TRUE(view->VersionText.Visible);
    EXPECT_TRUE(view->MainMenu->FadeData.FadeInRequested);
    EXPECT_FALSE(view->IntroTimer.IsValid());
}

// The version line, with the developer file's warning when it was read.
TEST_F(MenuViewTest, TheVersionLineWarnsOfTheDeveloperFile) {
    Open();
    EXPECT_EQ(view->VersionText.TextProto.TextProtoProperties.Text, "v1.00");
    EXPECT_THAT(setup.log.Lines(), testing::Contains(HasSubstr("Version: v1.00")));
    EXPECT_EQ(view->Logos.size(), 1u);
}

// The version line stands whole inside the window: its box, the font's full
// height with the descenders, ends at the window's lower edge at the latest.
TEST_F(MenuViewTest, TheVersionLineStandsWholeInsideTheWindow) {
    Open();
    OTextWidget& version = view->VersionText;
    float x = 0.0f, y = 0.0f;
    version.GetAbsolutePos(x, y);
    const float height = version.TextProto.GetHeight();
    EXPECT_GE(height, 12.0f) << "DejaVu Sans of 11 pixels, from its ascender to its descender";
    EXPECT_GE(x, 0.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(x + static_cast<float>(version.GetWidth()), static_cast<float>(GameWindow(0)->GetWidth()));
    EXPECT_LE(y + height, static_cast<float>(GameWindow(0)->GetHeight()));
}

// F11 and E toggle the story's end with the developer shortcuts only, and
// not while a dialog is modal; every toggle is saved.
TEST_F(MenuViewTest, TheDeveloperKeysToggleTheStorysEndAndSaveIt) {
    OProfile* profile = OProfile::G();
    OpenFaded();
    const std::string progress = OFileSystem::MakeUserPath("data/00/progress.save");
    std::filesystem::remove(progress);
    EXPECT_TRUE(view->OnKeyDown(ENGINE_KEY_F11));
    EXPECT_FALSE(profile->StoryProgress.StoryFinished);  // no shortcuts
    EXPECT_FALSE(std::filesystem::exists(progress));
    OSettings::G()->KeyboardShortcutsEnabled = true;
    EXPECT_TRUE(view->OnKeyDown(ENGINE_KEY_F11));
    EXPECT_TRUE(profile->StoryProgress.StoryFinished);
    EXPECT_TRUE(std::filesystem::exists(progress));
    std::filesystem::remove(progress);
    EXPECT_TRUE(view->OnKeyDown(ENGINE_KEY_E));
    EXPECT_FALSE(profile->StoryProgress.StoryFinished);
    EXPECT_TRUE(std::filesystem::exists(progress));
    EXPECT_TRUE(view->OnKeyDown(ENGINE_KEY_C));
    EXPECT_FALSE(profile->StoryProgress.StoryFinished);
    GameWindow(0)->GetMessageWindow()->SetModalWidget("test", view->MainMenu);
    EXPECT_TRUE(view->OnKeyDown(ENGINE_KEY_E));
    EXPECT_FALSE(profile->StoryProgress.StoryFinished);
    GameWindow(0)->GetMessageWindow()->UnsetModalWidget(view->MainMenu);
}

// The small dialog answers after its fade out: no with 2, yes with 1. A kind
// without buttons would lock the menu behind a modal box: it is refused.
TEST_F(MenuViewTest, TheSmallDialogSendsItsAnswerAfterItsFade) {
    OpenFaded();
    for (const auto& [answer, heard] : {std::pair{2, "150 2"}, std::pair{1, "150 1"}}) {
        auto* dialog = new OMenuDialogSmall();
        view->DialogSmall = dialog;
        dialog->Create(view.get(), view->GuiData, "dialog_menu_corrupt_profile", 150, OMenuDialogSmall::KIND_YES_NO);
        EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidget, dialog);
        EXPECT_EQ(dialog->GetPos(), OVector2(298, 258));
        OButton& button = answer == 2 ? static_cast<OButton&>(dialog->NoButton) : dialog->YesButton;
        button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0);
        EXPECT_EQ(Heard(), Strings{});
        EXPECT_EQ(HeardWithin(30), Strings{heard});
        delete dialog;
        view->DialogSmall = nullptr;
        EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidget, nullptr);
    }
    EXPECT_THAT(Fatal([this] {
                    OMenuDialogSmall dialog;
                    dialog.Create(view.get(), view->GuiData, "dialog_menu_corrupt_profile", 150, 2);
                }),
                HasSubstr("kind == KIND_YES_NO || kind == KIND_OK"));
}

// Every screen builds from the menu's layout: without it the menu stops at
// once, naming the file.
TEST_F(MenuViewTest, AMissingLayoutStopsTheMenuNamingIt) {
    testsupport::TempDir home;
    home.Write("data/gui/mainmenu.gui", "<gui><button");
    testsupport::UseHomeOverDemoData(home.Path());
    EXPECT_THAT(Fatal([this] { Open(); }), HasSubstr("gui/mainmenu.gui"));
}

}  // namespace
