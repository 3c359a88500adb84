#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the mini-game manager until it is built: it keeps the
// mini-game it was started with ("" for none) and counts its calls.
class OMinigameManager {
    O_SINGLETON(OMinigameManager);

public:
    void Start(const char* id) {
        MinigameID = id;
        Calls.Count("Start");
    }
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }
    void MakeSkipReady() { Calls.Count("MakeSkipReady"); }
    void SkipNow() { Calls.Count("SkipNow"); }

    OGameLogic* Logic = nullptr;
    std::string MinigameID;
    sStandInCalls Calls;
};
