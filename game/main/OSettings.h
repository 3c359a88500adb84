#pragma once

#include <cstdint>

#include "engine/_include/CreateEngine.h"
#include "engine/core/Singleton.h"

// Stand-in for the settings until the full settings store is built: it reads
// "game.settings" (data folders, patch folders, archives, the main window),
// answers the engine parameters and the speed divisor; regional settings and
// cheats are not read yet.
class OSettings {
    O_SINGLETON(OSettings);

public:
    // The logical screen, which is also the main window's size.
    static constexpr int32_t kWindowWidth = 1366;
    static constexpr int32_t kWindowHeight = 854;

    // Fatal when "game.settings" is missing from the home folder or damaged.
    void LoadGameSettings();
    void LoadRegionalSettings() {}
    void LoadCheats() {}
    // A copy of the engine parameters with the window title from the message
    // texts; the profiles must exist.
    sEngineParams GetEngineParamsModifiedByProfile() const;
    uint32_t GetSpeedDivisor() const { return SpeedDivisor; }

    sEngineParams EngineParams;
    uint32_t SpeedDivisor = 1;

private:
    OSettings() = default;
    ~OSettings() = default;

    void AddDataDirectories(int32_t patchNum);
};
