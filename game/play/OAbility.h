#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OGameLogic;

// Stand-in for the ability bar until it is built: an item may hang on the
// cursor; its ticks are counted.
class OAbility : public sStandInBar {
    O_SINGLETON(OAbility);

public:
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }
    void AddItem(const std::string& name, OVector2 from) { sStandInBar::AddItem("OAbility", name, from); }
    // What the HUD asks of it.
    void OnAbilityChargedButtonPressed() { Calls.Count("OnAbilityChargedButtonPressed"); }
    void OnAbilityActiveButtonPressed() { Calls.Count("OnAbilityActiveButtonPressed"); }
    void HideAbilityMusicSheet() { Calls.Count("HideAbilityMusicSheet"); }

    OGameLogic* Logic = nullptr;
    bool Changed = false;                      // the HUD rebuilds its buttons and clears it
    bool ChargedButtonPressRequested = false;  // the HUD presses the charged button and clears it
    sStandInCalls Calls;
};
