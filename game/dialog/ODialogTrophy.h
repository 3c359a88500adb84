#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the trophy dialog until it is built: a dark veil whose click closes it.
class ODialogTrophy : public ODialogStandIn {
public:
    void Create(OWidget* parent) {
        CreateVeil(parent, "ODialogTrophy", GAME_EVENT_TROPHIES_CLOSED, 0);
    }
};
