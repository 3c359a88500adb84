#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the rate prompt until it is built: it posts the main menu's
// event (101) at once, as both of its buttons would. It reads its own layout.
class ORateNowMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent) override { CreateAndMoveOn(parent, GAME_EVENT_MENU_MAIN); }
};
