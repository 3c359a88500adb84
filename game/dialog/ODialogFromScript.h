#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the dialog a script opens until it is built: a dark veil whose click answers OK.
class ODialogFromScript : public ODialogStandIn {
public:
    void Create(OWidget* parent, const char* textID) {
        TextID = textID;
        CreateVeil(parent, "ODialogFromScript", GAME_EVENT_SCRIPT_DIALOG_CLOSED, 1);
    }

    std::string TextID;
};
