#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// Asks before the chapter's progress is deleted for a new start.
class OPlayContinueMenuRestart : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OTextWidget DeleteProgress;
    OPicture Line;
    OMenuButton DeleteButton;
    OMenuButton CancelButton;
};
