#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the journal manager of the extra chapter until it is built:
// it counts its ticks.
class OBookManagerCE {
    O_SINGLETON(OBookManagerCE);

public:
    // One medal per story of the extra chapter; the book has a page for each.
    static constexpr int32_t kMedalCount = 2;

    void Tick() { Calls.Count("Tick"); }
    void AddItem(const std::string& name, OVector2 from) { Book.AddItem("OBookManagerCE", name, from); }

    // Whether an item of that gui id was added (the stand-in's names are
    // its gui ids).
    bool HasItem(const std::string& guiID) const {
        for (const auto& added : Book.Added)
            if (added.Name == guiID) return true;
        return false;
    }

    OGameLogic* Logic = nullptr;
    // Medal n (1..count) at index n - 1: its story page is locked until a
    // first piece, complete with all three, unseen until the book showed
    // its video.
    std::vector<bool> MedalLocked = std::vector<bool>(kMedalCount, true);
    std::vector<bool> MedalComplete = std::vector<bool>(kMedalCount, false);
    std::vector<bool> MedalUnseen = std::vector<bool>(kMedalCount, false);
    // The 0-based page the book dialog opens.
    int32_t PageIdx = 0;
    sStandInCalls Calls;
    sStandInBar Book;  // the items it received
};
