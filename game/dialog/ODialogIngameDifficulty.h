#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the in-game difficulty choice until it is built: a dark veil whose click closes it.
class ODialogIngameDifficulty : public ODialogStandIn {
public:
    void Create(OWidget* parent) {
        CreateVeil(parent, "ODialogIngameDifficulty", GAME_EVENT_DIFFICULTY_CLOSED, 0);
    }
};
