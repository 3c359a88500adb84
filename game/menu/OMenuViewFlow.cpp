// The menu's flow: which screens go and which one comes for each event the
// screens post, and what the overlay does once it has turned black.
#include <cstdint>

#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/OMenuView.h"

using menuscreens::Delete;
using menuscreens::DeleteAll;

namespace {


// Without a game object, InExtraChapter reads false and SetExtraChapter changes nothing.
bool InExtraChapter() { return OGame::Exists() && OGame::G()->ExtraChapter; }

void SetExtraChapter(bool extra) {
    if (OGame::Exists()) OGame::G()->ExtraChapter = extra;
}
}  // namespace

// At most one screen of a kind: an event that asks again for a screen still
// there replaces it instead of leaving the first behind unowned.
template <typename T, typename... Args>
void OMenuView::CreateScreen(T*& member, Args... args) {
    Delete(member);
    member = new T();
    member->Create(this, GuiData, args...);
}

// The difficulty menu takes newGame in its constructor rather than in Create, so CreateScreen
// cannot make it. ShowPlay passes true, and the game-mode route from the options passes false.
void OMenuView::CreateDifficultyMenu(bool newGame) {
    Delete(DifficultyMenu);
    DifficultyMenu = new ODifficultyMenu(newGame);
    DifficultyMenu->Create(this, GuiData);
}

template <typename T>
void OMenuView::CloseDialog(T*& member, const char* assertText) {
    O_ASSERT_NAMED(member, assertText, __FILE__, __LINE__, "OMenuView::OnEvent");
    Delete(member);
}

// Most cases first delete the screens the event can come from, then create the next one. An event
// that returns false goes on to the game window.
bool OMenuView::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        // The opening fade is done. Clearing the member matters because StartLeavingFade refuses
        // while an overlay exists.
        case OFadeWidget::EVENT_FADE_OUT_ENDED: Delete(FadeWidget); return true;
        case OFadeWidget::EVENT_FADE_IN_ENDED:
            O_ASSERT_NAMED(FadeWidget, "FadeWidget", __FILE__, __LINE__, "OMenuView::OnEvent");
            // The overlay is black now. The FADE_TO_ value given to StartFadeIn comes back as
            // FadeInParam and picks what happens.
            return OnFadedIn(FadeWidget->FadeInParam);
        case GAME_EVENT_MENU_MAIN: ShowMainMenu(); return true;
        case GAME_EVENT_MENU_PLAY: ShowPlay(); return true;
        case GAME_EVENT_MENU_OPTIONS:
            DeleteAll(MoreInfoMenu, MainMenu, CreditsMenu, DifficultyMenu);
            CreateScreen(OptionsMenu);
            return true;
        case GAME_EVENT_MENU_DIFFICULTY:
            DeleteAll(MainMenu, OptionsMenu);
            CreateDifficultyMenu(false);
            return true;
        case GAME_EVENT_MENU_CREDITS:
            Delete(OptionsMenu);
            CreateScreen(CreditsMenu);
            return true;
        case GAME_EVENT_MENU_EXIT:
            Delete(MainMenu);
            CreateScreen(MainMenuExit);
            return true;
        case GAME_EVENT_MENU_FADE_TO_QUIT: return StartLeavingFade(FADE_TO_QUIT, kLeavingFadeSeconds);
        case GAME_EVENT_MENU_GUIDE_OPEN: OpenStrategyGuide(true); return true;
        // A chosen difficulty is sent on as the new-game fade event, so it takes the same path as
        // any other start of a new game.
        case GAME_EVENT_MENU_DIFFICULTY_CHOSEN: SendEvent(this, GAME_EVENT_MENU_FADE_TO_NEW_GAME, 0); return true;
        case GAME_EVENT_MENU_FADE_TO_NEW_GAME: return StartLeavingFade(FADE_TO_NEW_GAME, kLeavingFadeSeconds);
        // Continuing fades in about 0.33 s, against about 0.83 s for quitting or a new game.
        case GAME_EVENT_MENU_FADE_TO_CONTINUE: return StartLeavingFade(FADE_TO_CONTINUE, kContinueFadeSeconds);
        case GAME_EVENT_MENU_RESTART:
            Delete(PlayContinueMenu);
            CreateScreen(PlayContinueMenuRestart);
            return true;
        case GAME_EVENT_MENU_DELETE_PROGRESS_AND_PLAY: return ResetProgressAndPlay();
        case GAME_EVENT_MENU_PROFILES:
            DeleteAll(MainMenu, ProfileMenuNew, ProfileMenuDelete);
            CreateScreen(ProfileMenu);
            return true;
        case GAME_EVENT_MENU_NEW_PROFILE:
            Delete(ProfileMenu);
            CreateScreen(ProfileMenuNew);
            return true;
        case GAME_EVENT_MENU_DELETE_PROFILE:
            Delete(ProfileMenu);
            CreateScreen(ProfileMenuDelete);
            return true;
        case GAME_EVENT_MENU_MORE_INFO:
            DeleteAll(OptionsMenu, MainMenu);
            CreateScreen(MoreInfoMenu);
            return true;
        case GAME_EVENT_MENU_RATE_NOW:
            // RateNowMenu's Create takes only the parent and no layout, so CreateScreen does not
            // fit it. Listing it in DeleteAll replaces any earlier one.
            DeleteAll(MainMenu, RateNowMenu);
            RateNowMenu = new ORateNowMenu();
            RateNowMenu->Create(this);
            return true;
        case GAME_EVENT_TROPHIES_OPEN: OpenTrophies(); return true;
        case GAME_EVENT_TROPHIES_CLOSED: CloseDialog(DialogTrophy, "DialogTrophy"); return true;
        case GAME_EVENT_GUIDE_REBUILD:
            // The guide must be closed first, because OpenStrategyGuide asserts that no guide is
            // open. It then comes back with open set to false.
            CloseDialog(DialogStrategyGuide, "DialogStrategyGuide");
            OpenStrategyGuide(false);
            return true;
        case GAME_EVENT_GUIDE_CLOSED: CloseDialog(DialogStrategyGuide, "DialogStrategyGuide"); return true;
        case GAME_EVENT_MENU_EXTRAS: ShowExtras(); return true;
        case GAME_EVENT_MENU_WALLPAPERS:
            DeleteAll(CEExtrasMenu, CEWallpapersSetMenu);
            CreateScreen(CEWallpapersMenu);
            return true;
        case GAME_EVENT_MENU_WALLPAPER_SET:
            Delete(CEWallpapersMenu);
            // The param of the event is handed on to the wallpaper set screen's Create.
            CreateScreen(CEWallpapersSetMenu, param);
            return true;
        case GAME_EVENT_MENU_CONCEPT_ART:
            Delete(CEExtrasMenu);
            CreateScreen(CEConceptArtMenu);
            return true;
        case GAME_EVENT_MENU_MUSIC:
            Delete(CEExtrasMenu);
            CreateScreen(CEMusicMenu);
            return true;
        case GAME_EVENT_MENU_CLOSE_SMALL_DIALOG: Delete(DialogSmall); return true;
        default: return false;
    }
}

// The overlay stays black: the game window leaves the menu from here.
bool OMenuView::OnFadedIn(int32_t param) {
    switch (param) {
        case FADE_TO_QUIT:
            Delete(MainMenuExit);
            // The exit screen is deleted before the quit is sent.
            SendEvent(this, GAME_EVENT_QUIT, 0);
            return true;
        case FADE_TO_NEW_GAME:
            // The extra chapter has no intro.
            SendEvent(this, InExtraChapter() ? GAME_EVENT_NEW_GAME : GAME_EVENT_PLAY_INTRO_CUTSCENE, 0);
            return true;
        case FADE_TO_CONTINUE:
            Delete(PlayContinueMenu);
            SendEvent(this, GAME_EVENT_CONTINUE_GAME, 0);
            return true;
        default: return false;
    }
}

bool OMenuView::StartLeavingFade(int32_t param, float seconds) {
    // A second leave request during a fade is refused. This also covers the opening fade: until it
    // ends, no leaving fade can start.
    if (FadeWidget) return false;
    CreateFadeWidget();
    FadeWidget->StartFadeIn(param, seconds);
    // Without a sound manager the fade still runs; only stopping the sound is skipped.
    if (!OSoundManager::Exists()) return true;
    OSoundManager* sounds = OSoundManager::G();
    // Only quitting shortens the music and ambience fades, to 1.5 s; the other leaving fades keep
    // the current fade times.
    if (param == FADE_TO_QUIT) {
        // Quitting should not keep the player waiting for the music.
        sounds->MusicFade.FadeInSec = kQuitSoundFadeSeconds;
        sounds->AmbientFade.FadeInSec = kQuitSoundFadeSeconds;
    }
    sounds->StopMusic(kMusic, true);
    sounds->StopAmbient(kAmbient, true);
    return true;
}

bool OMenuView::ResetProgressAndPlay() {
    // Progress is never reset while the menu is fading out.
    if (FadeWidget) return false;
    Delete(PlayContinueMenuRestart);
    OProfile* profile = OProfile::G();
    // The active profile's folder is reset and saved at once, and ShowPlay then reads
    // ChapterStarted from the data that was just reset.
    const int32_t folder = profile->GetActiveProfileDirNum();
    profile->GetProgressData()->Reset(folder);
    profile->SaveProgress(folder);
    SendEvent(this, GAME_EVENT_MENU_PLAY, 0);
    return true;
}

void OMenuView::ShowMainMenu() {
    DeleteAll(MainMenuExit, DifficultyMenu, PlayContinueMenu, PlayContinueMenuRestart, ProfileMenu,
                  ProfileMenuNew, OptionsMenu, CEExtrasMenu, CEAvailableMenu, MoreInfoMenu, RateNowMenu);
    // Back on the story's progress.
    SetExtraChapter(false);
    // The flag is cleared before the screen exists, so every later choice of play starts from the
    // story.
    CreateScreen(MainMenu);
}

// A started chapter offers to continue it; otherwise a new game begins with
// the choice of difficulty.
void OMenuView::ShowPlay() {
    DeleteAll(PlayContinueMenuRestart, MainMenu, CEExtrasMenu);
    // This reads the active profile's progress at the moment the screen is shown.
    if (OProfile::G()->GetProgressData()->ChapterStarted) {
        CreateScreen(PlayContinueMenu);
        return;
    }
    CreateDifficultyMenu(true);
}

void OMenuView::ShowExtras() {
    DeleteAll(MainMenu, DifficultyMenu, PlayContinueMenu, CEWallpapersMenu, CEConceptArtMenu, CEMusicMenu);
    // The flag is set before the extras appear. A later new game then skips the intro, and cancel
    // on the continue screen returns here.
    SetExtraChapter(true);
    CreateScreen(CEExtrasMenu);
}

void OMenuView::OpenStrategyGuide(bool open) {
    // Only one guide may exist at a time; GAME_EVENT_GUIDE_CLOSED and GAME_EVENT_GUIDE_REBUILD
    // clear it.
    O_ASSERT_NAMED(!DialogStrategyGuide, "!DialogStrategyGuide", __FILE__, __LINE__, "OMenuView::OnEvent");
    DialogStrategyGuide = new ODialogStrategyGuide();
    DialogStrategyGuide->Create(this, open);
    PlaceDialog(DialogStrategyGuide);
}

void OMenuView::OpenTrophies() {
    O_ASSERT_NAMED(!DialogTrophy, "!DialogTrophy", __FILE__, __LINE__, "OMenuView::OnEvent");
    DialogTrophy = new ODialogTrophy();
    DialogTrophy->Create(this);
    PlaceDialog(DialogTrophy);
}

// The dialogs are laid out for the window: they start below the overhang.
void OMenuView::PlaceDialog(OWidget* dialog) {
    // The dialog starts kTopOverhang (85) down and is 85 taller than the view, truncated to an
    // integer; a view 853 high gives a height of 938.
    dialog->SetPosSize(0.0f, kTopOverhang, GetWidth(), static_cast<int32_t>(GetHeight() + kTopOverhang));
}
