#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class ILogic;

// Stand-in for the lightning manager until it is built: it counts what game
// play asks of it; no thunder without a frequency.
class OLightningManager {
    O_SINGLETON(OLightningManager);

public:
    void Create(ILogic* logic) { Logic = logic, Calls.Count("Create"); }
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }

    ILogic* Logic = nullptr;
    int32_t LightningFrequency = 0;
    sStandInCalls Calls;
};
