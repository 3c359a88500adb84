#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the hidden-object scene manager until it is built: it keeps
// the scene it was started with, counts the cheat, takes the clicked slot
// and the found items from the hidden objects, and holds one scene record
// whose list is empty unless a test fills it.
class OHOGManager {
    O_SINGLETON(OHOGManager);

public:
    struct sHOGData {
        // The slot whose name is `name`, -1 when none.
        int32_t GetSlotOfItemName(const std::string& name) const {
            for (const auto& [slot, item] : AppearedItemNames)
                if (item == name) return slot;
            return -1;
        }

        std::map<int32_t, std::string> AppearedItemNames;
    };

    sHOGData* GetHOGData() { return &Data; }
    void OnItemEntityClickedTimerFinished(const std::string& scriptID) {
        FoundItems.push_back(scriptID);
        Calls.Count("OnItemEntityClickedTimerFinished");
    }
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
    bool Changed = false;
    int32_t ClickedItemSlot = -1;
    sHOGData Data;
    std::vector<std::string> FoundItems;
    int32_t RemainingItemNames = 1;
    sStandInCalls Calls;
};
