/*
 * The screen's text, line and buttons are members, so they live and die with the screen; Create
 * builds them.
 */
#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// Asks whether the player really wants to quit.
class OMainMenuExit : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OTextWidget PleaseConfirm;
    OPicture Line;
    OMenuButton ExitButton;
    OMenuButton CancelButton;
};
