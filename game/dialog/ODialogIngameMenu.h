#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the in-game menu until it is built: a dark veil whose click goes on playing.
class ODialogIngameMenu : public ODialogStandIn {
public:
    void Create(OWidget* parent, bool animate) {
        Animate = animate;
        CreateVeil(parent, "ODialogIngameMenu", GAME_EVENT_INGAME_MENU_CONTINUE, 0);
    }

    bool Animate = false;
};
