/*
 * Builds the small message dialog from the frame kFrame names and turns a click on either button
 * into a fade out that carries its answer. Only when that fade has ended is the answer sent,
 * together with the event id given to Create.
 */
#include "game/dialog/ODialogSmall.h"

#include "engine/widget/WidgetEvent.h"

ODialogSmall::~ODialogSmall() = default;

void ODialogSmall::Create(OWidget* parent, const char* textID, int32_t eventID, int32_t kind) {
    EventID = eventID;
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_small_background", nullptr);
    if (kind == KIND_YES_NO) {
        FirstButton.Create(this, layout, nullptr, "dialog_small_yes_button");
        SecondButton.Create(this, layout, nullptr, "dialog_small_no_button");
    } else {
        FirstButton.Create(this, layout, nullptr, "dialog_small_ok_button");
    }
    // Rows that are already present are kept, so only an empty box is filled from textID.
    if (Text.Rows.empty()) Text.CalculateNumRows(layout, "dialog_small_center_text", textID);
    Text.CreateTextWidgets(this);
    ForgetLayout(Background, FirstButton, SecondButton);
    CloseLayout(layout);
    FadeInWithSound();
}

bool ODialogSmall::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            // GetAnswer returns the value that the button handler below passed to FadeOut: yes or
            // ok for the first button, no for the second.
            SendEvent(this, EventID, GetAnswer());
            return true;
        case WIDGET_EVENT_BUTTON_UP:
            if (sender == &FirstButton) {
                FadeOut(ANSWER_YES);
                return true;
            }
            if (sender == &SecondButton) {
                FadeOut(ANSWER_NO);
                return true;
            }
            // Any other sender is left unhandled.
            return false;
        default:
            return false;
    }
}
