#pragma once

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the journal manager until it is built: it counts
// its ticks.
class OBookManager {
    O_SINGLETON(OBookManager);

public:
    void Tick() { Calls.Count("Tick"); }
    void AddItem(const std::string& name, OVector2 from) { Book.AddItem("OBookManager", name, from); }

    OGameLogic* Logic = nullptr;
    sStandInCalls Calls;
    sStandInBar Book;  // the items it received
};
