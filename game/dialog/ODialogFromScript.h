#pragma once

#include <cstdint>
#include <string>

#include "game/dialog/ODialogSmall.h"

// The small dialog a location script opens; the game-play module reads its
// text id after it closed, to call the script's handler.
class ODialogFromScript : public ODialogSmall {
public:
    ~ODialogFromScript() override = default;
    void Create(OWidget* parent, const char* locTextID, int32_t eventID, int32_t kind) override {
        LocTextID = locTextID;
        ODialogSmall::Create(parent, locTextID, eventID, kind);
    }

    std::string LocTextID;
};
