#pragma once

#include <cstdint>

#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// A started chapter: continue it, restart it, or go back.
class OPlayContinueMenu : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OMenuButton ContinueButton;
    OMenuButton RestartButton;
    OMenuButton CancelButton;
};
