#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the credits until it is built: it posts
// the options' event (103) as its back button would at once.
class OCreditsMenu : public OMenuScreenStandIn {
public:
    void Create(OWidget* parent, OXmlData* guiData) { CreateAndMoveOn(parent, GAME_EVENT_MENU_OPTIONS); }
};
