#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the concept-art screen until it is built: it posts
// the extras' event (181) as its back button would at once.
class OCEConceptArtMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_EXTRAS); }
};
