#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"
#include "game/gui/OptionsControls.h"

class OXmlData;

// The main menu's options: the active profile's three volumes and three
// display switches take effect at once and are written to its options file
// when the screen is left by ok (back to the main menu) or game mode (on to
// the difficulty). Full screen cannot be left where the desktop has no room
// for the window.
class OOptionsMenu : public OMenuScreen {
public:
    ~OOptionsMenu() override = default;

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void OnWindowActivated() override;
    void OnToggleFullscreen() override;

    void RefreshFullscreenSwitch();

    optionscontrols::VolumeRows Volumes;
    OPicture LineBelowVoice;
    optionscontrols::SwitchRows Switches;
    OPicture LineBelowBrightness;
    OTextWidgetBox NoWindowedModeText;
    OMenuButton GameModeButton;
    OMenuButton OkButton;
};
