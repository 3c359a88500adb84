#pragma once

#include <cstdint>

#include "engine/core/OCollection.h"
#include "engine/core/OIdx.h"

class OGameSaver;

// Integer counters that move one step per game tick (60 a second) towards
// their end value. A timer is addressed by the index of its slot, and keeps
// that index across save and load.
class OTickTimer {
public:
    struct sTimerData {
        int32_t Value = 0;
        int32_t EndValue = 0;
        int32_t Step = 0;  // never 0 for a live timer; 0 marks a free slot while loading
        bool ManualTick = false;
        bool NotSaved = false;  // saved as a free slot
    };

    // Counts from start to end by one per tick (start == end: finished at once).
    OIdx AddTimer(int32_t start, int32_t end);
    // Counts from start to end by the given step, stopping at the end value.
    OIdx AddTimer(int32_t start, int32_t end, int32_t step);
    void DeleteTimer(OIdx& timerIdx);

    void TickAll();
    void Tick(OIdx timerIdx);
    bool IsTimerFinished(OIdx timerIdx) const;
    int32_t GetTimerValue(OIdx timerIdx) const;
    int32_t GetTimerEndValue(OIdx timerIdx) const;
    void SetTimerManualTick(OIdx timerIdx);
    bool IsTimerManualTick(OIdx timerIdx) const;
    // For a holder that saves no index of it: a save writes the timer's
    // slot as free, so that a load does not bring back a timer nobody holds.
    void SetTimerNotSaved(OIdx timerIdx);

    // Whether the index names a timer (a saved index may name none).
    bool HasTimer(OIdx timerIdx) const { return Timers.IsValid(timerIdx); }
    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);

private:
    static void Advance(sTimerData& timer);

    OCollection<sTimerData> Timers;
};

// The GUI's timers, ticked by the game window's GUI clock.
extern OTickTimer gGuiTickTimer;
