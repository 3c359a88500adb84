#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// More about the game: four information buttons that lead nowhere in this
// game, the copyright and the way back to the options.
class OMoreInfoMenu : public OMenuScreen {
public:
    static constexpr int32_t kInfoButtonCount = 4;

    ~OMoreInfoMenu() override = default;

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    // Tell a friend, terms of use, privacy policy, support.
    OMenuButton InfoButtons[kInfoButtonCount];
    OMenuButton BackButton;
    OPicture Back;
    OTextWidgetBox Copyright;
};
