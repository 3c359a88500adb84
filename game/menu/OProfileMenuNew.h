#pragma once

#include <cstdint>

#include "engine/widget/OInputField.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// The name of a new profile. OK takes only a name that is not empty and not
// another profile's (letter case aside); on the first start the default
// profile made at start gives way to the new one.
class OProfileMenuNew : public OMenuScreen {
public:
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    // The input field takes the key focus.
    void Create(OWidget* parent, OXmlData* guiData);

    OTextWidget EnterYourName;
    OPicture LineBelowEnterYourName;
    OInputField InputField;
    OPicture LineBelowInputField;
    OMenuButton OkButton;
    OMenuButton CancelButton;
    OTextWidgetBox AlreadyUsed;

private:
    void OnTextChanged(int32_t length);
    void Accept();
    void Cancel();
};
