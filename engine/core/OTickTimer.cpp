#include "engine/core/OTickTimer.h"

#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"

// gGuiTickTimer is defined with the other core globals (CoreGlobals.cpp).

OIdx OTickTimer::AddTimer(int32_t start, int32_t end) {
    return AddTimer(start, end, start < end ? 1 : -1);
}

OIdx OTickTimer::AddTimer(int32_t start, int32_t end, int32_t step) {
    // A zero step would never finish, and loading takes it for a free slot.
    O_ASSERT(step != 0);
    sTimerData timer;
    timer.Value = start;
    timer.EndValue = end;
    timer.Step = step;
    return Timers.Add(timer);
}

void OTickTimer::DeleteTimer(OIdx& timerIdx) {
    if (Timers.IsValid(timerIdx))
        Timers.Remove(timerIdx);
    else
        O_WARNING("Invalid timerIdx");
    timerIdx = -1;
}

void OTickTimer::Advance(sTimerData& timer) {
    if (timer.Value == timer.EndValue) return;
    // 64-bit, and stopping at the end value: a step larger than one must not
    // jump over the end and run on for ever.
    int64_t next = int64_t{timer.Value} + timer.Step;
    if ((timer.Value < timer.EndValue && next > timer.EndValue) ||
        (timer.Value > timer.EndValue && next < timer.EndValue))
        next = timer.EndValue;
    if (next > INT32_MAX || next < INT32_MIN) return;
    timer.Value = static_cast<int32_t>(next);
}

void OTickTimer::TickAll() {
    for (int32_t i = 0; i < Timers.GetSize(); ++i) {
        if (!Timers.IsValid(i)) continue;
        sTimerData& timer = Timers[i];
        if (!timer.ManualTick) Advance(timer);
    }
}

void OTickTimer::Tick(OIdx timerIdx) {
    O_ASSERT(Timers.IsValid(timerIdx));
    O_ASSERT(Timers[timerIdx].ManualTick);
    Advance(Timers[timerIdx]);
}

bool OTickTimer::IsTimerFinished(OIdx timerIdx) const {
    O_ASSERT(Timers.IsValid(timerIdx));
    const sTimerData& timer = Timers[timerIdx];
    return timer.Value == timer.EndValue;
}

int32_t OTickTimer::GetTimerValue(OIdx timerIdx) const {
    O_ASSERT(Timers.IsValid(timerIdx));
    return Timers[timerIdx].Value;
}

int32_t OTickTimer::GetTimerEndValue(OIdx timerIdx) const {
    O_ASSERT(Timers.IsValid(timerIdx));
    return Timers[timerIdx].EndValue;
}

void OTickTimer::SetTimerManualTick(OIdx timerIdx) {
    O_ASSERT(Timers.IsValid(timerIdx));
    Timers[timerIdx].ManualTick = true;
}

bool OTickTimer::IsTimerManualTick(OIdx timerIdx) const {
    O_ASSERT(Timers.IsValid(timerIdx));
    return Timers[timerIdx].ManualTick;
}

void OTickTimer::SetTimerNotSaved(OIdx timerIdx) {
    O_ASSERT(Timers.IsValid(timerIdx));
    Timers[timerIdx].NotSaved = true;
}

void OTickTimer::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(Timers.GetSize()));
    for (int32_t i = 0; i < Timers.GetSize(); ++i) {
        if (!Timers.IsValid(i) || Timers[i].NotSaved) {
            saver.Write(false);
            continue;
        }
        const sTimerData& timer = Timers[i];
        saver.Write(true);
        saver.Write(timer.Value);
        saver.Write(timer.EndValue);
        saver.Write(timer.Step);
        saver.Write(timer.ManualTick);
    }
}

void OTickTimer::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    Timers.Clear();
    O_ASSERT_SOFT(Timers.GetOccupied() == 0);
    uint32_t count = 0;
    saver.Read(count);
    // Free slots are loaded as placeholders and freed afterwards, so every
    // timer lands on the index its holder saved.
    for (uint32_t i = 0; i < count; ++i) {
        bool occupied = false;
        saver.Read(occupied);
        sTimerData timer;
        if (occupied) {
            saver.Read(timer.Value);
            saver.Read(timer.EndValue);
            saver.Read(timer.Step);
            saver.Read(timer.ManualTick);
            // A zero step is never written for a live timer; taken as a
            // placeholder it would free a slot that its holder still uses.
            if (timer.Step == 0) throw "Loading error #1";
            if (Timers.Add(timer) != static_cast<int32_t>(i)) throw "Loading error #1";
        } else {
            if (Timers.Add(timer) != static_cast<int32_t>(i)) throw "Loading error #2";
        }
    }
    for (int32_t i = 0; i < Timers.GetSize(); ++i)
        if (Timers[i].Step == 0) Timers.Remove(i);
}
