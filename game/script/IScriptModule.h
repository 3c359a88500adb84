#pragma once

#include <cstdint>

// What every script system reads of the module that owns it. The game-play,
// cut-scene and main-menu modules implement it (with the ids their own
// script system names its files by) and hand themselves to that system's
// SetModule before its New.
class IScriptModule {
public:
    // Ticks of the module's fixed 60-per-second clock since it was created.
    virtual uint64_t GetTickCount() const = 0;

protected:
    ~IScriptModule() = default;
};
