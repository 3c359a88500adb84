#pragma once

#include <cstdint>

#include "engine/_include/CreateEngine.h"
#include "engine/core/Singleton.h"

// The start-up configuration of the process: "game.settings" (data folders,
// patch folders, archives, the main window), "regional.settings" (currency
// format) and the optional developer file "cheats.xml"; answers the engine's
// creation parameters with the active profile's options applied, the speed
// divisor of the module clock and the fixed values of the logical screen.
class OSettings {
    O_SINGLETON(OSettings);

public:
    static bool IsInstance() { return Exists(); }

    // The logical screen, which is also the main window's size.
    static constexpr int32_t kWindowWidth = 1366;
    static constexpr int32_t kWindowHeight = 854;
    // More patch folders than this are not registered: each costs a lookup
    // in every later file search.
    static constexpr int32_t kMaxPatchNum = 999;

    // Fatal when "game.settings" is missing from the home folder or damaged.
    void LoadGameSettings();
    // A missing or damaged file warns and keeps the core's defaults.
    void LoadRegionalSettings();
    // Reads "cheats.xml" from the home folder when it is there.
    void LoadCheats();
    // A copy of the engine parameters whose main window takes the active
    // profile's window options and the title from the message texts; the
    // profiles must exist. With a debugger attached the profile's
    // full-screen option is switched off first.
    sEngineParams GetEngineParamsModifiedByProfile() const;

    uint32_t GetSpeedDivisor() const { return SpeedDivisor; }
    bool GetCheatsLoaded() const { return CheatsLoaded; }
    bool GetKeyboardShortcutsEnabled() const { return KeyboardShortcutsEnabled; }
    static constexpr int32_t GetWindowWidth() { return kWindowWidth; }
    static constexpr int32_t GetWindowHeight() { return kWindowHeight; }
    static constexpr int32_t GetNumAppearedItemNamesOnHiddenObjectScreens() { return 8; }
    static constexpr int32_t GetGameViewNookPosX() { return 427; }
    static constexpr int32_t GetGameViewNookPosY() { return 120; }
    static constexpr int32_t GetGameViewNookPosDeltaY() { return 85; }
    static constexpr bool IsWideScreenDevice() { return true; }

    sEngineParams EngineParams;
    uint32_t SpeedDivisor = 1;
    bool CheatsLoaded = false;
    bool KeyboardShortcutsEnabled = false;

private:
    OSettings() = default;
    ~OSettings() = default;

    void AddDataDirectories(int32_t patchNum);
};
