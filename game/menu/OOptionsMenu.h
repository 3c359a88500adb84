#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the options screen until it is built: it posts
// the main menu's event (101) as its OK would at once.
class OOptionsMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_MAIN); }
};
