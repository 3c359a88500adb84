#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogStandIn.h"
#include "game/gui/GameEvent.h"

// Stand-in for the small yes/no or notice dialog until it is built: a dark
// veil whose click answers yes (or OK).
class ODialogSmall : public ODialogStandIn {
public:
    void Create(OWidget* parent, const char* textID, int32_t answerEvent, int32_t kind) {
        TextID = textID;
        Kind = kind;
        CreateVeil(parent, "ODialogSmall", answerEvent, 1);
    }

    std::string TextID;
    int32_t Kind = 0;  // 0: yes and no; 1: one button
};
