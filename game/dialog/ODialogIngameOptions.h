#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"
#include "game/gui/OptionsControls.h"

// The options of game play: the three volumes and three switches of the
// active profile take effect at once and are written to its options file by
// ok or by the way on to the difficulty. Full screen cannot be left where the
// desktop has no room for the window.
class ODialogIngameOptions : public ODialogFrame {
public:
    static constexpr sFrame kFrame{"ODialogIngameOptions", 419.0f, 18.0f, 529, 790, "gui/dialog_ingame_options.gui"};
    static constexpr int32_t ANSWER_OK = 1;
    static constexpr int32_t ANSWER_GAME_MODE = 2;
    enum {
        VOLUME_SOUND_EFFECTS = optionscontrols::VOLUME_SOUND_EFFECTS,
        VOLUME_MUSIC = optionscontrols::VOLUME_MUSIC,
        VOLUME_VOICE = optionscontrols::VOLUME_VOICE,
        VOLUME_COUNT = optionscontrols::VOLUME_COUNT
    };
    enum {
        SWITCH_FULLSCREEN = optionscontrols::SWITCH_FULLSCREEN,
        SWITCH_CUSTOM_CURSOR = optionscontrols::SWITCH_CUSTOM_CURSOR,
        SWITCH_BRIGHTNESS = optionscontrols::SWITCH_BRIGHTNESS,
        SWITCH_COUNT = optionscontrols::SWITCH_COUNT
    };

    using sVolumeRow = optionscontrols::sVolumeRow;
    using sSwitchRow = optionscontrols::sSwitchRow;

    ~ODialogIngameOptions() override = default;
    void Create(OWidget* parent) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void OnWindowActivated() override;
    void OnToggleFullscreen() override;

    // Checked and enabled by the option where windowed mode is possible,
    // else checked, disabled and explained.
    void RefreshFullscreenSwitch();

    OPicture Background;
    sVolumeRow Volumes[VOLUME_COUNT];
    OPicture LineBelowVoice;
    sSwitchRow Switches[SWITCH_COUNT];
    OPicture LineBelowBrightness;
    OWoodenButton GameModeButton;
    OWoodenButton OkButton;
    OTextWidgetBox NoWindowedModeText;
};
