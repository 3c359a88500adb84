/*
 * Builds the options screen from two id tables. Row i of kVolumeIds makes the title, bar and
 * slider of Volumes[i], and row i of kSwitchIds makes the title and button of Switches[i].
 * ShowOptions then sets every control from the active profile once both sets exist. Events go to
 * optionscontrols::OnControlEvent first. Only a release of ok or game mode saves the options and
 * posts the next screen. The fullscreen switch is refreshed when the screen is created, when the
 * window is activated and when full screen is toggled.
 */
#include "game/menu/OOptionsMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

namespace {

// The columns are title, bar and slider, in the order the loop in Create reads them.
const char* const kVolumeIds[][3] = {
    {"options_menu_sound_effects", "options_menu_sound_effects_bar", "options_menu_sound_effects_slider"},
    {"options_menu_music", "options_menu_music_bar", "options_menu_music_slider"},
    {"options_menu_voice", "options_menu_voice_bar", "options_menu_voice_slider"},
};
// The columns are title and button; the row order must put full screen at SWITCH_FULLSCREEN.
const char* const kSwitchIds[][2] = {
    {"options_menu_fullscreen", "options_menu_fullscreen_button"},
    {"options_menu_customcursor", "options_menu_customcursor_button"},
    {"options_menu_brightness", "options_menu_brightness_button"},
};

}  // namespace

void OOptionsMenu::Create(OWidget* parent, OXmlData* guiData) {
    using namespace optionscontrols;
    OpenScreen(parent);
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) {
        sVolumeRow& volume = Volumes[row];
        volume.Title.Create(this, guiData, kVolumeIds[row][0]);
        volume.Bar.Create(this, guiData, nullptr, kVolumeIds[row][1], nullptr);
        volume.Slider.Create(this, guiData, kVolumeIds[row][2]);
    }
    LineBelowVoice.Create(this, guiData, nullptr, "options_menu_line_below_voice", nullptr);
    for (int32_t row = 0; row < SWITCH_COUNT; ++row) {
        Switches[row].Title.Create(this, guiData, kSwitchIds[row][0]);
        Switches[row].Button.Create(this, guiData, nullptr, kSwitchIds[row][1]);
    }
    // This runs after both loops, so every row exists before its value is shown.
    ShowOptions(Volumes, Switches);
    LineBelowBrightness.Create(this, guiData, nullptr, "options_menu_line_below_brightness", nullptr);
    NoWindowedModeText.Create(this, guiData, "options_menu_no_windowed_mode", nullptr);
    // This must come after NoWindowedModeText is created, since the refresh updates that text
    // along with the switch.
    RefreshFullscreenSwitch();
    GameModeButton.Create(this, guiData, nullptr, "options_menu_game_mode_button");
    OkButton.Create(this, guiData, nullptr, "options_menu_ok_button");
    SetKeyFocus();
}

void OOptionsMenu::RefreshFullscreenSwitch() {
    optionscontrols::RefreshFullscreen(Switches[optionscontrols::SWITCH_FULLSCREEN].Button, NoWindowedModeText);
}

void OOptionsMenu::OnWindowActivated() { RefreshFullscreenSwitch(); }

void OOptionsMenu::OnToggleFullscreen() { RefreshFullscreenSwitch(); }

bool OOptionsMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Volume and switch controls take their events first, for every event id, so they never reach
    // the ok and game mode check.
    if (optionscontrols::OnControlEvent(Volumes, Switches, sender, id)) return true;
    if (id != WIDGET_EVENT_BUTTON_UP || (sender != &OkButton && sender != &GameModeButton)) return false;
    // The options are written before the post, while the screen still exists.
    OProfile::G()->SaveOptions();
    // The view may delete the screen inside the send: nothing follows it.
    Post(sender == &OkButton ? GAME_EVENT_MENU_MAIN : GAME_EVENT_MENU_DIFFICULTY);
    return true;
}
