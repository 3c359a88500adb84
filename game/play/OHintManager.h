#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the hint manager until it is built: it counts its calls.
class OHintManager {
    O_SINGLETON(OHintManager);

public:
    void Create(OGameLogic* logic) { Logic = logic, Calls.Count("Create"); }
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }
    void MakeHintReady() { Calls.Count("MakeHintReady"); }

    OGameLogic* Logic = nullptr;
    sStandInCalls Calls;
};
