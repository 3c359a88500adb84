#pragma once

#include "game/menu/OMenuScreenStandIn.h"

// Stand-in for the difficulty screen until it is built: it posts at once
// what its OK would, the chosen difficulty (110) when it starts a new game,
// the options' event (103) otherwise. The stored difficulty stays as it is.
class ODifficultyMenu : public OMenuScreenStandIn {
public:
    explicit ODifficultyMenu(bool newGame) : NewGame(newGame) {}

    void Create(OWidget* parent, OXmlData* guiData) {
        CreateAndMoveOn(parent, NewGame ? GAME_EVENT_MENU_DIFFICULTY_CHOSEN : GAME_EVENT_MENU_OPTIONS);
    }

    bool NewGame;
};
