#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// The main menu: play, extras, options, exit, and the active profile's name
// with the way to change it.
class OMainMenu : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OMenuButton PlayButton;
    OMenuButton ExtrasButton;
    OMenuButton OptionsButton;
    OMenuButton ExitButton;
    OTextWidget ProfileName;
    OPicture Line;
    OMenuButton ChangeProfileButton;
};
