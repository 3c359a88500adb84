#include "engine/widget/OCheckBox.h"

#include "engine/widget/WidgetEvent.h"

bool OCheckBox::OnMouseUp(int32_t button, float x, float y) {
    // The press took the capture as any button's does; used as it is, the
    // check box must give it back or it keeps every later mouse event.
    ReleaseCapture();
    HeldDown = false;
    ResetAnimations();
    Checked = !Checked;
    ResetAnimations();
    return SendEvent(this, WIDGET_EVENT_CHECKBOX_TOGGLED, 0);
}
