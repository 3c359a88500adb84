#pragma once

#include <string>

#include "game/bubble/OBubbleStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the fixed bubble until the game GUI's bubbles are built.
class OFixedBubble : public OBubbleStandIn {
public:
    void Create(OWidget* parent, const char* textID, const char* styleID, bool atTop, bool closeOnClick) {
        StyleID = styleID;
        AtTop = atTop;
        CreateBubble(parent, textID, closeOnClick, GAME_EVENT_FIXED_BUBBLE_CLOSED);
    }
    using OWidget::Create;

    std::string StyleID;
    bool AtTop = true;
};
