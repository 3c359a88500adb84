#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the more-info screen until it is built: it posts
// the main menu's event (101) at once.
class OMoreInfoMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_MAIN); }
};
