#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the soundtrack player until it is built: it posts
// the extras' event (181) as its back button would at once.
class OCEMusicMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_EXTRAS); }
};
