/*
 * Declares the screen that confirms a profile's deletion: a text, a line picture, and the Delete
 * and Cancel buttons, made in Create and answered in OnEvent.
 */
#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// Asks before the active profile goes with its folder.
class OProfileMenuDelete : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OTextWidget PleaseConfirm;
    OPicture Line;
    OMenuButton DeleteButton;
    OMenuButton CancelButton;
};
