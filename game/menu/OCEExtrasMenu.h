#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the extras menu until it is built: it posts
// the main menu's event (101) as its back button would at once.
class OCEExtrasMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_MAIN); }
};
