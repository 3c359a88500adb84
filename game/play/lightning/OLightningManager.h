#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"

class ILogic;
class OGameSaver;

// Thunderstorms of a module's worlds: now and then, or when a script asks,
// every entity of the active world (and of its open close-up) takes one of
// the lightning looks, and a little later a thunder plays, outdoor or
// indoor by what "lightning.xml" says of the world. Both waits are timers
// of the logic's tick timer.
class OLightningManager {
    O_SINGLETON(OLightningManager);

public:
    static constexpr const char* kFileName = "lightning.xml";
    enum WorldKind : int32_t { KIND_NONE = 0, KIND_INDOOR = 1, KIND_OUTDOOR = 2 };

    // Keeps the logic and reads the worlds' kinds; the file must load.
    void Create(ILogic* logic);
    // Only while FrequencyInSec is not 0: the pending thunder, then the wait
    // for the next random flash, which starts only once no thunder is due.
    void Tick(int32_t tickFps);
    // The look on the active world and close-up of a world with weather; a
    // thunder now when asked, and one a little later unless one is due.
    void DoLightning(const char* effectID, bool thunderNow);
    // A finished thunder wait plays its thunder and ends.
    void TickThunder();
    // The script's frequency; both waits are dropped.
    void SetFrequencyInSec(int32_t seconds);

    // The frequency and the two timer handles; the timers are the logic's.
    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);
    // Once the logic's timers are loaded: a handle naming no timer throws
    // "Corrupt save: ...".
    void ValidateLoaded() const;

    // What the file says of the world; KIND_NONE when it is not listed.
    int32_t GetWorldKind(const std::string& worldID) const;

    ILogic* Logic = nullptr;
    int32_t FrequencyInSec = 0;
    OIdx LightningTimer;
    OIdx ThunderTimer;
    std::map<std::string, int32_t> WorldKinds;

private:
    OLightningManager() = default;
    ~OLightningManager();

    void DeleteTimer(OIdx& timer);
};
