#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the journal until it is built: a dark veil whose click closes it.
class ODialogBook : public ODialogStandIn {
public:
    void Create(OWidget* parent, bool open) {
        Open = open;
        CreateVeil(parent, "ODialogBook", GAME_EVENT_BOOK_CLOSED, 0);
    }

    bool Open = false;  // false: rebuilt while open
};
