/*
 * Builds the extras screen's six buttons. While the profile's story is not finished, it disables
 * play and adds the dark box with its bonus text. FollowWay turns each button release into a menu
 * event.
 */
#include "game/menu/OCEExtrasMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

OCEExtrasMenu::~OCEExtrasMenu() = default;

void OCEExtrasMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    PlayButton.Create(this, guiData, nullptr, "extras_menu_play_button");
    WallpapersButton.Create(this, guiData, nullptr, "extras_menu_wallpapers_button");
    ConceptArtButton.Create(this, guiData, nullptr, "extras_menu_concept_art_button");
    MusicButton.Create(this, guiData, nullptr, "extras_menu_music_button");
    BackButton.Create(this, guiData, nullptr, "extras_menu_back_button");
    AchievementsButton.Create(this, guiData, nullptr, "extras_menu_achievements_button");
    // The check is made when the screen is built, from the active profile's progress.
    if (!IsMainStoryCompleted()) {
        PlayButton.SetEnabled(false);
        BlackArea.Create(this, guiData, nullptr, "extras_menu_black_area", nullptr);
        BonusContent.CalculateNumRows(guiData, "extras_menu_bonus_content", nullptr);
        BonusContent.CreateTextWidgets(this);
    }
    SetKeyFocus();
}

// The story's own progress, whichever chapter the menu works on.
bool OCEExtrasMenu::IsMainStoryCompleted() { return OProfile::G()->StoryProgress.StoryFinished; }

bool OCEExtrasMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Only button releases are mapped; other events return false.
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    return FollowWay(sender, {{&PlayButton, GAME_EVENT_MENU_PLAY, true},
                              {&WallpapersButton, GAME_EVENT_MENU_WALLPAPERS, true},
                              {&ConceptArtButton, GAME_EVENT_MENU_CONCEPT_ART, true},
                              {&MusicButton, GAME_EVENT_MENU_MUSIC, true},
                              {&AchievementsButton, GAME_EVENT_TROPHIES_OPEN},
                              {&BackButton, GAME_EVENT_MENU_MAIN}});
}
