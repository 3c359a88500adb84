/*
 * Builds the in-game options dialog and ties each control directly to the active profile's
 * options. A slider writes its volume and has the sound manager apply it at once. A switch writes
 * its flag, and the fullscreen switch also applies the window mode. Ok and the game-mode button
 * both save the options before fading out, and at the end of the fade the answer chooses between
 * the close event and opening the difficulty dialog. The fullscreen switch is refreshed on
 * creation, on window activation and on a fullscreen toggle.
 */
#include "game/dialog/ODialogIngameOptions.h"

#include "engine/_include/IEngine.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/WindowMode.h"
#include "game/main/OSoundManager.h"

namespace {

// Each row holds the bar, title and slider ids in the order of the VOLUME_ rows, and Create
// indexes it by row up to VOLUME_COUNT.
const char* const kVolumeIds[][3] = {
    {"dialog_options_sound_effects_bar", "dialog_options_sound_effects", "dialog_options_sound_effects_slider"},
    {"dialog_options_music_bar", "dialog_options_music", "dialog_options_music_slider"},
    {"dialog_options_voice_bar", "dialog_options_voice", "dialog_options_voice_slider"},
};
// Title and button ids for each switch, in SWITCH_ order.
const char* const kSwitchIds[][2] = {
    {"dialog_options_fullscreen", "dialog_options_fullscreen_button"},
    {"dialog_options_customcursor", "dialog_options_customcursor_button"},
    {"dialog_options_brightness", "dialog_options_brightness_button"},
};
const char kNoWindowedMode[] = "dialog_options_no_windowed_mode";
const char kVoiceSetting[] = "voice_setting";

OProfile::sOptions& Options() { return OProfile::G()->Options; }

// A row that is neither sound effects nor music falls through to the voice volume, so any other
// row number lands there too.
int32_t& VolumeOption(int32_t row) {
    OProfile::sOptions& options = Options();
    if (row == ODialogIngameOptions::VOLUME_SOUND_EFFECTS) return options.SoundFxVolume;
    if (row == ODialogIngameOptions::VOLUME_MUSIC) return options.MusicVolume;
    return options.VoiceOverVolume;
}

}  // namespace

void ODialogIngameOptions::Create(OWidget* parent) {
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_options_background", nullptr);
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) {
        sVolumeRow& volume = Volumes[row];
        volume.Bar.Create(this, layout, nullptr, kVolumeIds[row][0], nullptr);
        volume.Title.Create(this, layout, kVolumeIds[row][1]);
        volume.Slider.Create(this, layout, kVolumeIds[row][2]);
        // The slider starts at the percentage stored in the profile.
        volume.Slider.SetSliderPercent(VolumeOption(row));
        ForgetLayout(volume.Bar, volume.Title, volume.Slider);
    }
    LineBelowVoice.Create(this, layout, nullptr, "dialog_options_line_below_voice", nullptr);
    for (int32_t row = 0; row < SWITCH_COUNT; ++row) {
        Switches[row].Title.Create(this, layout, kSwitchIds[row][0]);
        Switches[row].Button.Create(this, layout, nullptr, kSwitchIds[row][1]);
        ForgetLayout(Switches[row].Title, Switches[row].Button);
    }
    // Only the cursor and brightness boxes are set here. The fullscreen box is set by
    // RefreshFullscreenSwitch below, which needs the no-windowed-mode text to exist first.
    Switches[SWITCH_CUSTOM_CURSOR].Button.SetChecked(Options().CustomCursor);
    Switches[SWITCH_BRIGHTNESS].Button.SetChecked(Options().ExtraBrightness);
    LineBelowBrightness.Create(this, layout, nullptr, "dialog_options_line_below_brightness", nullptr);
    // Rows are computed once and reused on later Create calls.
    if (NoWindowedModeText.Rows.empty()) NoWindowedModeText.CalculateNumRows(layout, kNoWindowedMode, nullptr);
    NoWindowedModeText.CreateTextWidgets(this);
    RefreshFullscreenSwitch();
    GameModeButton.Create(this, layout, nullptr, "dialog_options_game_mode_button");
    OkButton.Create(this, layout, nullptr, "dialog_options_ok_button");
    ForgetLayout(Background, LineBelowVoice, LineBelowBrightness, GameModeButton, OkButton);
    CloseLayout(layout);
    FadeInWithSound();
}

void ODialogIngameOptions::RefreshFullscreenSwitch() {
    OOptionsCheckBox& box = Switches[SWITCH_FULLSCREEN].Button;
    const bool windowedPossible = gEngine->IsWindowedModePossible();
    // Where windowed mode is impossible, the box shows checked whatever the stored option says,
    // and the stored option itself is left unchanged.
    box.SetChecked(windowedPossible ? Options().FullScreen : true);
    box.SetEnabled(windowedPossible);
    NoWindowedModeText.SetVisible(!windowedPossible);
}

void ODialogIngameOptions::OnWindowActivated() { RefreshFullscreenSwitch(); }

void ODialogIngameOptions::OnToggleFullscreen() { RefreshFullscreenSwitch(); }

bool ODialogIngameOptions::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_SLIDER_MOVED:
            return OnSliderMoved(sender);
        case WIDGET_EVENT_CHECKBOX_TOGGLED:
            return OnSwitchToggled(sender);
        case WIDGET_EVENT_BUTTON_UP:
            // A button up from any widget other than these two is left unhandled.
            if (sender != &OkButton && sender != &GameModeButton) return false;
            // Both buttons save before fading, so either way out keeps the changes; the answer
            // then decides the event at the end of the fade.
            OProfile::G()->SaveOptions();
            FadeOut(sender == &OkButton ? ANSWER_OK : ANSWER_GAME_MODE);
            return true;
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            if (GetAnswer() == ANSWER_OK) {
                SendEvent(this, GAME_EVENT_OPTIONS_CLOSED, 0);
                return true;
            }
            if (GetAnswer() == ANSWER_GAME_MODE) {
                SendEvent(this, GAME_EVENT_DIFFICULTY_OPEN, 0);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool ODialogIngameOptions::OnSliderMoved(OWidget* sender) {
    OSoundManager* sounds = OSoundManager::G();
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) {
        if (sender != &Volumes[row].Slider) continue;
        // The percentage goes straight into the profile. For example, dragging the music slider to
        // 40 sets MusicVolume to 40, and ApplyMusicVolume then picks it up.
        VolumeOption(row) = Volumes[row].Slider.GetSliderPercent();
        if (row == VOLUME_SOUND_EFFECTS) {
            sounds->ApplySfxVolume();
            // The effects and voice rows play a sample sound after applying the new volume; the
            // music row plays none.
            sounds->PlaySfx(kMenuButtonClick, true);
        } else if (row == VOLUME_MUSIC) {
            sounds->ApplyMusicVolume();
        } else {
            sounds->ApplyVoiceVolume();
            sounds->PlaySfx(kVoiceSetting, true);
        }
        return true;
    }
    return false;
}

bool ODialogIngameOptions::OnSwitchToggled(OWidget* sender) {
    OProfile::sOptions& options = Options();
    if (sender == &Switches[SWITCH_FULLSCREEN].Button) {
        // The stored option follows the box first, and ApplyWindowMode is called after it.
        options.FullScreen = Switches[SWITCH_FULLSCREEN].Button.IsChecked();
        ApplyWindowMode();
        return true;
    }
    if (sender == &Switches[SWITCH_CUSTOM_CURSOR].Button) {
        options.CustomCursor = Switches[SWITCH_CUSTOM_CURSOR].Button.IsChecked();
        return true;
    }
    if (sender == &Switches[SWITCH_BRIGHTNESS].Button) {
        options.ExtraBrightness = Switches[SWITCH_BRIGHTNESS].Button.IsChecked();
        return true;
    }
    // A toggle from any other widget is left unhandled.
    return false;
}
