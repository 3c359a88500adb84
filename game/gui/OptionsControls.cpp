/*
 * Connects the options rows of the menus to the active profile. VolumeOption and SwitchOption map
 * a row to the option it edits, and ShowOptions loads the controls from those options.
 * OnControlEvent routes slider moves and box toggles to ApplyVolume and ApplySwitch. These store
 * the value and have the sound manager or the window mode apply it.
 */
#include "game/gui/OptionsControls.h"

#include "engine/_include/IEngine.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/WidgetEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/main/WindowMode.h"

namespace optionscontrols {

namespace {

const char kVoiceSetting[] = "voice_setting";

OProfile::sOptions& Options() { return OProfile::G()->Options; }

// Any row other than full screen and cursor maps to the brightness option.
bool& SwitchOption(int32_t row) {
    OProfile::sOptions& options = Options();
    if (row == SWITCH_FULLSCREEN) return options.FullScreen;
    if (row == SWITCH_CUSTOM_CURSOR) return options.CustomCursor;
    return options.ExtraBrightness;
}

}  // namespace

int32_t& VolumeOption(int32_t row) {
    OProfile::sOptions& options = Options();
    if (row == VOLUME_SOUND_EFFECTS) return options.SoundFxVolume;
    if (row == VOLUME_MUSIC) return options.MusicVolume;
    // Any row other than effects and music maps to the voice volume.
    return options.VoiceOverVolume;
}

void ShowOptions(VolumeRows& volumes, SwitchRows& switches) {
    // The stored value is given to the slider as a percentage, since ApplyVolume stores what
    // GetSliderPercent returns.
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) volumes[row].Slider.SetSliderPercent(VolumeOption(row));
    switches[SWITCH_CUSTOM_CURSOR].Button.SetChecked(Options().CustomCursor);
    switches[SWITCH_BRIGHTNESS].Button.SetChecked(Options().ExtraBrightness);
}

bool OnControlEvent(VolumeRows& volumes, SwitchRows& switches, const OWidget* sender, int32_t id) {
    for (int32_t row = 0; row < VOLUME_COUNT; ++row) {
        // Both the event id and the sender must match. A toggle sent by a slider or a move sent by
        // a box falls through to false.
        if (id != WIDGET_EVENT_SLIDER_MOVED || sender != &volumes[row].Slider) continue;
        ApplyVolume(row, volumes[row].Slider.GetSliderPercent());
        return true;
    }
    for (int32_t row = 0; row < SWITCH_COUNT; ++row) {
        if (id != WIDGET_EVENT_CHECKBOX_TOGGLED || sender != &switches[row].Button) continue;
        ApplySwitch(row, switches[row].Button.IsChecked());
        return true;
    }
    return false;
}

void ApplyVolume(int32_t row, int32_t percent) {
    VolumeOption(row) = percent;
    OSoundManager* sounds = OSoundManager::G();
    if (row == VOLUME_SOUND_EFFECTS) {
        sounds->ApplySfxVolume();
        sounds->PlaySfx(kMenuButtonClick, true);
    } else if (row == VOLUME_MUSIC) {
        sounds->ApplyMusicVolume();
    } else {
        sounds->ApplyVoiceVolume();
        // The voice row plays its own sample so the new level can be heard, while music needs no
        // sample because it is already playing.
        sounds->PlaySfx(kVoiceSetting, true);
    }
}

void ApplySwitch(int32_t row, bool checked) {
    SwitchOption(row) = checked;
    // The custom cursor needs no action here, since the mouse manager reads the option on its next
    // Update.
    if (row == SWITCH_FULLSCREEN) ApplyWindowMode();
}

void RefreshFullscreen(OButton& box, OTextWidgetBox& notice) {
    const bool windowedPossible = gEngine->IsWindowedModePossible();
    // Where no window fits, the box shows as checked without changing the stored option.
    box.SetChecked(windowedPossible ? Options().FullScreen : true);
    box.SetEnabled(windowedPossible);
    notice.SetVisible(!windowedPossible);
}

}  // namespace optionscontrols
