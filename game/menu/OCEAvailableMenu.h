#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the extras-available notice until it is built: it posts
// the main menu's event (101) as its button would at once.
class OCEAvailableMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_MAIN); }
};
