#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"

// The small message dialog: a text with yes and no, or with ok. Its answer
// (1 yes or ok, 2 no) goes out with the dialog's event id when its fade out
// has ended.
class ODialogSmall : public ODialogFrame {
public:
    static constexpr int32_t KIND_YES_NO = 0;
    static constexpr int32_t KIND_OK = 1;
    static constexpr int32_t ANSWER_YES = 1;
    static constexpr int32_t ANSWER_NO = 2;
    static constexpr sFrame kFrame{"ODialogSmall", 298.0f, 258.0f, 770, 347, "gui/dialog.gui"};

    ~ODialogSmall() override;
    // The owner's handler of the event may delete the dialog.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    // Any kind but 0 has the one ok button.
    virtual void Create(OWidget* parent, const char* textID, int32_t eventID, int32_t kind);
    // The answer of the player's cancel: no where the dialog asks (its second
    // button is made), else its one ok.
    int32_t CancelAnswer() const { return SecondButton.GetMessageWindow() ? ANSWER_NO : ANSWER_YES; }

    OPicture Background;
    OTextWidgetBox Text;
    OWoodenButton FirstButton;
    OWoodenButton SecondButton;  // never created for an ok dialog
    int32_t EventID = 0;
};
