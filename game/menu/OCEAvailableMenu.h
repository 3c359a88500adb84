#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// The one-time notice, shown when the menu opens right after the main story
// was completed for the first time, that the extras are open now. Its OK
// leads on to the main menu.
class OCEAvailableMenu : public OMenuScreen {
public:
    static constexpr const char* kTextID = "ce_extras_menu_main_story_completed";

    ~OCEAvailableMenu() override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OPicture BlackArea;
    OPicture Line;
    OMenuButton OkButton;
    OTextWidgetBox Text;
};
