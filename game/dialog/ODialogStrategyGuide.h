#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the strategy guide until it is built: a dark veil whose click closes it.
class ODialogStrategyGuide : public ODialogStandIn {
public:
    void Create(OWidget* parent, bool open) {
        Open = open;
        CreateVeil(parent, "ODialogStrategyGuide", GAME_EVENT_GUIDE_CLOSED, 0);
    }

    bool Open = false;  // false: rebuilt while open
};
