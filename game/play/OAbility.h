#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the ability bar until it is built: an item may hang on the
// cursor; its ticks are counted.
class OAbility : public sStandInBar {
    O_SINGLETON(OAbility);

public:
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }
    void AddItem(const std::string& name, OVector2 from) { sStandInBar::AddItem("OAbility", name, from); }
    bool HasItem(const std::string& name) const {
        for (const sAddedItem& item : Added)
            if (item.Name == name) return true;
        return false;
    }

    OGameLogic* Logic = nullptr;
    sStandInCalls Calls;
};
