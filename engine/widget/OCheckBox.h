#pragma once

#include "engine/widget/OButton.h"

// A button that toggles its checked look on every mouse-up it receives and
// raises WIDGET_EVENT_CHECKBOX_TOGGLED.
class OCheckBox : public OButton {
public:
    bool OnMouseUp(int32_t button, float x, float y) override;
};
