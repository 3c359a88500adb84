#pragma once

#include <cstdint>
#include <string>

#include "engine/widget/OWidget.h"

// Base of the bubbles' stand-ins until the bubbles are built: a widget over
// its parent that draws nothing, fades out on a press when it closes on a
// click, and raises its closed event when its fade-out has ended.
class OBubbleStandIn : public OWidget {
public:
    // The closed event's handler deletes the bubble: nothing of it is touched
    // after the event is raised.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    bool OnMouseDown(int32_t button, float x, float y) override;

    std::string TextID;
    bool CloseOnClick = false;
    int32_t Presses = 0;

protected:
    void CreateBubble(OWidget* parent, const char* textID, bool closeOnClick, int32_t closedEvent);

private:
    int32_t ClosedEvent = 0;
};
