/*
 * Spreads a dark veil over the parent's rectangle, takes the modal state only when no other widget
 * holds it, and answers a left press with the stored event and parameter.
 */
#include "game/dialog/ODialogStandIn.h"

#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OMessageWindow.h"

ODialogStandIn::~ODialogStandIn() {
    OMessageWindow* window = GetMessageWindow();
    if (window && window->ModalWidget == this) window->UnsetModalWidget(this);
}

void ODialogStandIn::CreateVeil(OWidget* parent, const char* name, int32_t answerEvent, int32_t answerParam) {
    Name = name;
    AnswerEvent = answerEvent;
    AnswerParam = answerParam;
    float x = 0.0f;
    float y = 0.0f;
    // The rectangle starts at the parent's absolute position and spans its width and height, so
    // the veil covers exactly the parent.
    parent->GetAbsolutePos(x, y);
    OFadeWidget::Create(parent, sRect{x, y, x + parent->GetWidth(), y + parent->GetHeight()},
                        sColor{0.0f, 0.0f, 0.0f, kVeilAlpha});
    SetVisible(true);
    // A second dialog over the first (closing the program with both open)
    // leaves the first one modal.
    OMessageWindow* window = GetMessageWindow();
    if (window && !window->ModalWidget) window->SetModalWidget(name, this);
}

bool ODialogStandIn::OnMouseDown(int32_t button, float x, float y) {
    // Other mouse buttons return false and are not taken.
    if (button != MOUSE_BUTTON_LEFT) return false;
    SendEvent(this, AnswerEvent, AnswerParam);
    return true;
}
