#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "engine/core/Singleton.h"
#include "game/play/items/OItemBar.h"

class ILogic;
class OGameSaver;
class OWorld;

// The ability panel of the centre HUD: one button into which ability items
// fly, and the ability they charge. An arriving item charges the ability
// (an animation of 2.6 seconds); a press on the charged button calls the
// location's script, which may activate the ability for a world (204
// ticks). The active button then raises a music sheet with three signs in
// the logic's ability world and calls the script again; a second press
// lowers it. Scripts clear the activation and consume the items.
class OAbility : public OItemBar {
    O_SINGLETON(OAbility);

public:
    static constexpr const char* kGuiFile = "gui/ability_items.gui";
    static constexpr double kChargingSeconds = 2.6;
    static constexpr int32_t kActivatingTicks = 204;
    static constexpr double kSheetPopUpSeconds = 1.5;
    static constexpr double kSheetHideSeconds = 1.0;
    static constexpr int32_t kSheetFadeTicks = 60;
    static constexpr int32_t kSheetClearTicks = 42;

    // The item flies from the screen point into the panel, which shows it.
    bool AddItem(const std::string& name, OVector2 from);
    // The first item of that name goes, and with it the charge.
    void DeleteItem(const std::string& name);
    // The held item flies back into the panel from the screen point.
    void ReturnMouseItem(const OVector2& from);

    // The HUD's charged button, pressed or asked for by a script.
    void OnAbilityChargedButtonPressed();
    void ActivateAbility(const std::string& targetWorldID);
    // Raises or lowers the music sheet, once the activation has ended.
    void OnAbilityActiveButtonPressed();
    // Ends the activation; the sheet goes 42 ticks later.
    void ClearAbilityMusicSheet();
    // Lowers the sheet unless the scripts keep it on screen.
    void HideAbilityMusicSheet();
    // The timers, then the flights.
    void Tick(int32_t tickFps);
    // What an item coming to rest does: it charges the ability unless a
    // charge is running.
    void StartCharge(int32_t tickFps);

    // The phases the scripts and the HUD see.
    bool IsCharging() const { return AbilityCharge && AbilityChargingTimer.IsValid(); }
    bool IsCharged() const { return AbilityCharge && AbilityChargingTimer.IsNotValid(); }
    bool IsActivating() const { return AbilityActivated && AbilityActivatingTimer.IsValid(); }
    bool IsActivated() const { return AbilityActivated && AbilityActivatingTimer.IsNotValid(); }

    // The items, the held item and the flags; no timer and no sheet.
    void SaveGamePlay(OGameSaver& saver) const;
    // Throws "Missing marker" when the sections do not line up, and a text
    // of its own for a value the panel cannot show.
    void LoadGamePlay(OGameSaver& saver);

    ILogic* Logic = nullptr;
    // The logic's world of the music sheet.
    OWorld* AbilityWorld = nullptr;
    bool MouseItemReturned = false;
    int32_t FirstItemIdx = 0;
    OIdx AbilityChargingTimer;
    bool AbilityCharge = false;
    bool AbilityItemUsed = false;
    OIdx AbilityActivatingTimer;
    bool AbilityActivated = false;
    std::string AbilityActivatedTargetWorld;
    bool ChargedButtonPressRequested = false;
    bool MusicSheetShown = false;
    OIdx MusicSheetTimer;
    OIdx MusicSheetClearTimer;

protected:
    int32_t GetFirstVisibleIdx() const override { return FirstItemIdx; }
    void OnItemArrived(sItem& item) override;

private:
    OAbility();
    ~OAbility() override;

    // A new timer from 0 to `ticks` in place of the one the index holds.
    void RestartTimer(OIdx& timer, int32_t ticks);
    void StopTimer(OIdx& timer);
    // True once: the timer ran out and is gone.
    bool TimerEnded(OIdx& timer);
    void ClearAbilityWorld();
    void AddSheetEntity(const std::string& protoName, const char* transformation);
    void ClampFirstItemIdx();
    // Whether a loaded activation names a target whose signs exist.
    bool IsKnownTarget() const;

    // The rate of the tick that moves the flights.
    int32_t TickFps = 60;
};
