#include "game/bubble/OCustomBubble.h"

#include "engine/core/StringTools.h"
#include "game/gui/GameEvent.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

void OCustomBubble::Create(OWidget* parent, const char* bubbleID, const char* textID, int32_t x, int32_t y,
                           int32_t width, int32_t align, bool closeOnClick, bool subtitle) {
    BubbleID = bubbleID;
    X = x;
    Y = y;
    TextWidth = width;
    TextAlign = align;
    Subtitle = subtitle;
    CreateBubble(parent, textID, closeOnClick, GAME_EVENT_CUSTOM_BUBBLE_CLOSED);
}

bool OCustomBubble::OnMouseDown(int32_t button, float x, float y) {
    OBubbleStandIn::OnMouseDown(button, x, y);
    const std::string event = String_Format(script_event::kOnCustomBubbleMouseDown, BubbleID.c_str());
    if (OScriptSystem::Exists()) OScriptSystem::G()->CallEventFunction(event.c_str());
    return false;
}
