#pragma once

#include <cstdint>

#include "engine/core/OTickTimer.h"

class IWorld;
class OGameSaver;

// The base of the logics that own a module's worlds and tick them: it keeps
// the tick timer through which entities run their timers, the number of
// logic ticks run and a pause counter. The owning module advances the timer,
// ticks the logic and counts the tick while the logic is not paused.
class ILogic {
public:
    ILogic() = default;
    ILogic(const ILogic&) = delete;
    ILogic& operator=(const ILogic&) = delete;

    // The virtual operations keep this order: the logics rely on it.
    virtual ~ILogic() = default;
    virtual IWorld* GetCurrentWorld() = 0;
    virtual void Tick(uint64_t tick, int32_t tickFps) = 0;
    virtual OTickTimer* GetTickTimer() { return &TickTimer; }
    // Pauses nest: +1 for true, -1 for false; below 0 is fatal.
    virtual void SetPause(bool pause);
    virtual bool IsPaused() { return Pause > 0; }
    virtual const char* GetActiveWorldID() { return ""; }
    virtual IWorld* GetActiveWorld() { return nullptr; }
    virtual const char* GetActiveNookID() { return ""; }
    virtual IWorld* GetActiveNook() { return nullptr; }
    // The tick timer, then the tick count.
    virtual void SaveGamePlay(OGameSaver& saver);
    virtual void LoadGamePlay(OGameSaver& saver);
    // The world or nook registered under that id; null when none is.
    virtual IWorld* FindWorld(const char* id) { return nullptr; }

    // One tick of the owning module: unless paused, the timers advance, the
    // logic ticks with its count and the count grows.
    void RunModuleTick(int32_t tickFps);

    OTickTimer TickTimer;
    uint64_t TickCount = 0;
    int32_t Pause = 0;
};
