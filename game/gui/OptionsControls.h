#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OSlider.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"

class OTextWidgetBox;

// What the options of the main menu and of game play share: their sliders
// and switches change the active profile's options and take effect at once;
// the options file is written only when the screen is left.
namespace optionscontrols {

// The volume rows and the switches, in the screens' order.
enum { VOLUME_SOUND_EFFECTS, VOLUME_MUSIC, VOLUME_VOICE, VOLUME_COUNT };
enum { SWITCH_FULLSCREEN, SWITCH_CUSTOM_CURSOR, SWITCH_BRIGHTNESS, SWITCH_COUNT };

struct sVolumeRow {
    OTextWidget Title;
    OPicture Bar;
    OSlider Slider;
};
struct sSwitchRow {
    OTextWidget Title;
    OOptionsCheckBox Button;
};
using VolumeRows = sVolumeRow[VOLUME_COUNT];
using SwitchRows = sSwitchRow[SWITCH_COUNT];

// The option behind a volume row.
int32_t& VolumeOption(int32_t row);
// The sliders, the cursor and the brightness from the options; the full
// screen has its refresh.
void ShowOptions(VolumeRows& volumes, SwitchRows& switches);
// A slider's move or a box's toggle applied; false for another event or
// another sender.
bool OnControlEvent(VolumeRows& volumes, SwitchRows& switches, const OWidget* sender, int32_t id);
// Stores the percentage and applies it; the effects and voice rows let their
// sample be heard, not restarted while it still plays.
void ApplyVolume(int32_t row, int32_t percent);
// Stores the switch; full screen switches the window at once.
void ApplySwitch(int32_t row, bool checked);
// The full-screen box follows the option and the notice hides where a window
// fits the desktop; elsewhere the box is checked, greyed and explained.
void RefreshFullscreen(OButton& box, OTextWidgetBox& notice);

}  // namespace optionscontrols
