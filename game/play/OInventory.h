#pragma once

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

// Stand-in for the inventory bar until it is built: an item may hang on
// the cursor; its ticks are counted.
class OInventory : public sStandInBar {
    O_SINGLETON(OInventory);

public:
    void Tick() { Calls.Count("Tick"); }
    void AddItem(const std::string& name, OVector2 from) { sStandInBar::AddItem("OInventory", name, from); }

    sStandInCalls Calls;
};
