#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// The choice of profile: a name button for each (the active one pressed), a
// new and a delete button, and OK. A name is chosen as it is pressed.
class OProfileMenu : public OMenuScreen {
public:
    static constexpr int32_t kMaxProfiles = 6;
    static constexpr float kSlotStep = 65.0f;

    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OTextWidget SelectProfile;
    OPicture LineBelowSelectProfile;
    OMenuButton Slots[kMaxProfiles];
    int32_t NumSlots = 0;
    OPicture LineBelowNames;
    OMenuButton NewButton;
    OMenuButton DeleteButton;
    OMenuButton OkButton;
    // The window follows the display options of a profile chosen here.
    bool ProfileChanged = false;

private:
    void CreateSlots(OXmlData* guiData);
    bool ChooseProfile(OWidget* sender);
    // The window mode when the profile changed, then the event.
    void Leave(int32_t id);
};
