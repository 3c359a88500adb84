#pragma once

#include <cstdint>
#include <string>

#include "game/bubble/OBubbleStandIn.h"

// Stand-in for the custom bubble until the game GUI's bubbles are built: a
// press also raises "OnCustomBubbleMouseDown_%s" with its id.
class OCustomBubble : public OBubbleStandIn {
public:
    void Create(OWidget* parent, const char* bubbleID, const char* textID, int32_t x, int32_t y, int32_t width,
                int32_t align, bool closeOnClick, bool subtitle);
    using OWidget::Create;
    // The script event may delete this bubble: nothing of it is touched after.
    bool OnMouseDown(int32_t button, float x, float y) override;

    std::string BubbleID;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TextWidth = 0;
    int32_t TextAlign = 0;
    bool Subtitle = false;
};
