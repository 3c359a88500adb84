#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the hidden-object scene manager until it is built: it keeps
// the scene it was started with and counts the cheat.
class OHOGManager {
    O_SINGLETON(OHOGManager);

public:
    void Start(const char* id, int32_t count, const char* red1, const char* red2, const char* finalItem) {
        CurrentSceneID = id;
        Calls.Count("Start");
    }
    void Cheat_AutomaticallyFindsAllHOItems() { Calls.Count("Cheat_AutomaticallyFindsAllHOItems"); }
    // Of the current scene.
    int32_t GetNumRemainingItemNames() const { return RemainingItemNames; }
    void OnLastItemPickedUp() {
        Calls.Count("OnLastItemPickedUp");
        StandInSequence().push_back("OHOGManager::OnLastItemPickedUp");
    }

    OGameLogic* Logic = nullptr;
    std::string CurrentSceneID;
    int32_t RemainingItemNames = 1;
    sStandInCalls Calls;
};
