#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

class OXmlData;

// The menu's modal message box: a text with yes and no, or with OK. Its
// answer (1 yes or OK, 2 no) goes out with its event id once it has faded
// out; the view deletes it then.
class OMenuDialogSmall : public OWidget {
public:
    static constexpr int32_t KIND_YES_NO = 0;
    static constexpr int32_t KIND_OK = 1;
    static constexpr int32_t ANSWER_YES = 1;
    static constexpr int32_t ANSWER_NO = 2;

    // Gives the modal state back.
    ~OMenuDialogSmall() override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // With "dialogbox_out"; the answer comes back when the fade ends.
    void FadeOut(int32_t answer) override;
    using OWidget::Create;
    // A kind other than yes/no or OK would leave a modal box without a
    // button: it is refused.
    void Create(OWidget* parent, OXmlData* guiData, const char* textID, int32_t eventID, int32_t kind);

    OPicture Background;
    OWoodenButton YesButton;  // or OK
    OWoodenButton NoButton;   // never made for an OK box
    OTextWidgetBox Text;
    int32_t EventID = 0;
};
