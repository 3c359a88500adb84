#include "game/dialog/ODialogIngameOptions.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

namespace {

const char* const kVolumeIds[][3] = {
    {"dialog_options_sound_effects_bar", "dialog_options_sound_effects", "dialog_options_sound_effects_slider"},
    {"dialog_options_music_bar", "dialog_options_music", "dialog_options_music_slider"},
    {"dialog_options_voice_bar", "dialog_options_voice", "dialog_options_voice_slider"},
};
const char* const kSwitchIds[][2] = {
    {"dialog_options_fullscreen", "dialog_options_fullscreen_button"},
    {"dialog_options_customcursor", "dialog_options_customcursor_button"},
    {"dialog_options_brightness", "dialog_options_brightness_button"},
};
const char kNoWindowedMode[] = "dialog_options_no_windowed_mode";

}  // namespace

void ODialogIngameOptions::Create(OWidget* parent) {
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_options_background", nullptr);
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) {
        sVolumeRow& volume = Volumes[row];
        volume.Bar.Create(this, layout, nullptr, kVolumeIds[row][0], nullptr);
        volume.Title.Create(this, layout, kVolumeIds[row][1]);
        volume.Slider.Create(this, layout, kVolumeIds[row][2]);
        ForgetLayout(volume.Bar, volume.Title, volume.Slider);
    }
    LineBelowVoice.Create(this, layout, nullptr, "dialog_options_line_below_voice", nullptr);
    for (int32_t row = 0; row < SWITCH_COUNT; ++row) {
        Switches[row].Title.Create(this, layout, kSwitchIds[row][0]);
        Switches[row].Button.Create(this, layout, nullptr, kSwitchIds[row][1]);
        ForgetLayout(Switches[row].Title, Switches[row].Button);
    }
    optionscontrols::ShowOptions(Volumes, Switches);
    LineBelowBrightness.Create(this, layout, nullptr, "dialog_options_line_below_brightness", nullptr);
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
    optionscontrols::RefreshFullscreen(Switches[SWITCH_FULLSCREEN].Button, NoWindowedModeText);
}

void ODialogIngameOptions::OnWindowActivated() { RefreshFullscreenSwitch(); }

void ODialogIngameOptions::OnToggleFullscreen() { RefreshFullscreenSwitch(); }

bool ODialogIngameOptions::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (optionscontrols::OnControlEvent(Volumes, Switches, sender, id)) return true;
    switch (id) {
        case WIDGET_EVENT_BUTTON_UP:
            if (sender != &OkButton && sender != &GameModeButton) return false;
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
