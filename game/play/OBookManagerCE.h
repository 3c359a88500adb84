#pragma once

#include <cstdint>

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
    // Some item received has that id.
    bool HasItem(const std::string& id) const {
        for (const auto& item : Book.Added)
            if (item.Name == id) return true;
        return false;
    }
    bool IsBookButtonFlying() const { return BookButtonFlying; }

    OGameLogic* Logic = nullptr;
    // The 0-based page the book dialog opens.
    int32_t PageIdx = 0;
    bool Changed = false;  // the HUD rebuilds the book's buttons and clears it
    bool BookButtonFlying = false;
    sStandInCalls Calls;
    sStandInBar Book;  // the items it received
};
