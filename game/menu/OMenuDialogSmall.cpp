/*
 * Runs the menu's small modal box. Create claims the message window's modal state and fades the
 * box in. A button release fades it out with its answer, and the end of that fade sends the stored
 * event id with the answer as its parameter.
 */
#include "game/menu/OMenuDialogSmall.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogFrame.h"

namespace {
constexpr char kModalId[] = "OMenuDialogSmall";
constexpr float kX = 298.0f;
constexpr float kY = 258.0f;
constexpr int32_t kWidth = 770;
constexpr int32_t kHeight = 347;
}  // namespace

OMenuDialogSmall::~OMenuDialogSmall() {
    OMessageWindow* window = GetMessageWindow();
    // Another widget may hold the modal state by now, so the box releases only a claim that is
    // still its own.
    if (window && window->ModalWidget == this) window->UnsetModalWidget(this);
}

void OMenuDialogSmall::Create(OWidget* parent, OXmlData* guiData, const char* textID, int32_t eventID,
                              int32_t kind) {
    O_ASSERT(kind == KIND_YES_NO || kind == KIND_OK);
    EventID = eventID;
    OWidget::Create(parent);
    GetMessageWindow()->SetModalWidget(kModalId, this);
    SetPosSize(kX, kY, kWidth, kHeight);
    Background.Create(this, guiData, nullptr, "menu_dialog_background", nullptr);
    // An OK box makes only YesButton, from the OK layout, so its release answers ANSWER_YES just
    // as yes does.
    if (kind == KIND_YES_NO) {
        YesButton.Create(this, guiData, nullptr, "menu_dialog_yes_button");
        NoButton.Create(this, guiData, nullptr, "menu_dialog_no_button");
    } else {
        YesButton.Create(this, guiData, nullptr, "menu_dialog_ok_button");
    }
    Text.Create(this, guiData, "menu_dialog_text", textID);
    ODialogFrame::FadeInWithSound(this);
}

void OMenuDialogSmall::FadeOut(int32_t answer) { ODialogFrame::FadeOutWithSound(this, answer); }

bool OMenuDialogSmall::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            // Only the box's own fade end is handled; a child's fade end is passed over.
            if (sender != this) return false;
            // The parameter is the fade's stored out value.
            SendEvent(this, EventID, FadeData.FadeOutParam);
            return true;
        case WIDGET_EVENT_BUTTON_UP:
            if (sender == &YesButton) {
                FadeOut(ANSWER_YES);
                return true;
            }
            if (sender == &NoButton) {
                FadeOut(ANSWER_NO);
                return true;
            }
            return false;
        default: return false;
    }
}
