#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"

// What a stand-in manager was asked to do, counted by operation name, for
// the tests to read until the manager itself is built.
struct sStandInCalls {
    std::map<std::string, int32_t> Counts;

    void Count(const std::string& name) { ++Counts[name]; }
    int32_t operator()(const std::string& name) const {
        auto found = Counts.find(name);
        return found == Counts.end() ? 0 : found->second;
    }
};

// A stand-in bar that can hold an item on the cursor: giving it back
// remembers where from and empties the cursor.
struct sStandInBar {
    OIdx MouseItem;
    OVector2 ReturnedFrom;
    int32_t Returns = 0;

    void ReturnMouseItem(float x, float y) {
        ReturnedFrom = OVector2(x, y);
        ++Returns;
        MouseItem = -1;
    }
};

// What the spirit and the reverse hidden-object stand-ins share: a bar
// record per started scene, ticked and able to give back a held item.
struct sStandInHOBars {
    struct sInventoryData : sStandInBar {
        int32_t Ticks = 0;
        void Tick() { ++Ticks; }
    };

    void Start(const char* id, const char* layoutName) {
        CurrentSceneID = id;
        InventoryData[CurrentSceneID];
        Calls.Count("Start");
    }
    // The bar of the current scene, null when there is none.
    sInventoryData* GetActiveBar() {
        if (CurrentSceneID.empty()) return nullptr;
        auto found = InventoryData.find(CurrentSceneID);
        return found == InventoryData.end() ? nullptr : &found->second;
    }

    std::string CurrentSceneID;
    std::map<std::string, sInventoryData> InventoryData;
    sStandInCalls Calls;
};
