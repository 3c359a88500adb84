#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the map dialog until it is built: a dark veil whose click closes it.
class ODialogMap : public ODialogStandIn {
public:
    void Create(OWidget* parent) {
        CreateVeil(parent, "ODialogMap", GAME_EVENT_MAP_CLOSED, 0);
    }
};
