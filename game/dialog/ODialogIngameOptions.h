#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the in-game options until it is built: a dark veil whose click closes it.
class ODialogIngameOptions : public ODialogStandIn {
public:
    void Create(OWidget* parent) {
        CreateVeil(parent, "ODialogIngameOptions", GAME_EVENT_OPTIONS_CLOSED, 0);
    }
};
