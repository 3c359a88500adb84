#pragma once

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the reverse hidden-object manager until it is built.
class OReverseHOManager : public sStandInHOBars {
    O_SINGLETON(OReverseHOManager);

public:
    void OnLastItemPickedUp() { sStandInHOBars::OnLastItemPickedUp("OReverseHOManager"); }
    OGameLogic* Logic = nullptr;
};
