#pragma once

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the spirit hidden-object manager until it is built.
class OSpiritHOManager : public sStandInHOBars {
    O_SINGLETON(OSpiritHOManager);

public:
    void OnLastItemPickedUp() { sStandInHOBars::OnLastItemPickedUp("OSpiritHOManager"); }
    OGameLogic* Logic = nullptr;
};
