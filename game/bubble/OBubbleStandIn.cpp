/*
 * Keeps a bubble's text ID, its close-on-click choice and its closing event, and counts presses.
 * When asked to, it fades out on a click, and the end of that fade raises the closing event.
 */
#include "game/bubble/OBubbleStandIn.h"

#include "engine/widget/WidgetEvent.h"

void OBubbleStandIn::CreateBubble(OWidget* parent, const char* textID, bool closeOnClick, int32_t closedEvent) {
    TextID = textID;
    CloseOnClick = closeOnClick;
    ClosedEvent = closedEvent;
    Create(parent);
}

bool OBubbleStandIn::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (sender != this || id != WIDGET_EVENT_FADE_OUT_FINISHED) return false;
    SendEvent(this, ClosedEvent, 0);
    return true;
}

bool OBubbleStandIn::OnMouseDown(int32_t button, float x, float y) {
    ++Presses;
    if (CloseOnClick) FadeOut(1);
    // False leaves the press unhandled by this widget.
    return false;
}
