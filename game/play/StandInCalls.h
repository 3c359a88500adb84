#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// The stand-in calls that must keep their order across managers, as
// "<manager>::<operation> <argument>", oldest first.
inline std::vector<std::string>& StandInSequence() {
    static std::vector<std::string> sequence;
    return sequence;
}

// A stand-in bar that can hold an item on the cursor: giving it back
// remembers where from and empties the cursor. Items added to it are kept
// with the place their flight starts from.
struct sStandInBar {
    struct sAddedItem {
        std::string Name;
        OVector2 From;
    };

    OIdx MouseItem;
    std::string MouseItemName;  // an item is held while it is not empty
    OVector2 ReturnedFrom;
    int32_t Returns = 0;
    std::vector<sAddedItem> Added;

    const std::string& GetMouseItemName() const { return MouseItemName; }
    bool HoldsItem() const { return !MouseItemName.empty(); }
    void ReturnMouseItem(float x, float y) {
        ReturnedFrom = OVector2(x, y);
        ++Returns;
        MouseItem = -1;
        MouseItemName.clear();
    }
    void AddItem(const char* owner, const std::string& name, OVector2 from) {
        Added.push_back({name, from});
        StandInSequence().push_back(std::string(owner) + "::AddItem " + name);
    }
};
