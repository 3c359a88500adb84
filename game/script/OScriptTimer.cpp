/*
 * Script timers live in three containers. Requests from scripts land in the created map or the
 * deleted list, and only RefreshScriptTimers moves them into the running map. It then advances
 * each running timer by its step; on an exact hit of its end, it removes the timer and calls the
 * Lua end event through the owning script system. Save and load handle the running map, the queued
 * creations and the queued deletions in that order, each section as a marker, a count, a marker
 * and the entries, so the two methods must change together.
 */
#include "game/script/OScriptTimer.h"

#include <limits>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/script/OScriptSystemBase.h"
#include "game/script/ScriptEventNames.h"

namespace {
constexpr float kTicksPerSecond = 60.0f;

// Truncated toward zero; NaN and values beyond int32 give INT32_MIN, as the
// x86 conversion did, instead of an undefined cast.
int32_t SecondsToTicks(float seconds) {
    const float ticks = seconds * kTicksPerSecond;
    // The negated range test sends NaN, which fails every comparison, to the fallback. Both bounds
    // are exact in float, so every value that passes fits int32. Example: 1.5 s is 90 ticks, and
    // -0.99 s is -59.4, which truncates to -59.
    if (!(ticks >= -2147483648.0f && ticks < 2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ticks);
}

// A timer that never ends wraps around after years of play instead of
// overflowing.
int32_t Advance(int32_t value, int32_t step) {
    // Unsigned addition wraps modulo 2^32, so INT32_MAX plus 1 comes back as INT32_MIN rather than
    // overflowing a signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
}

void WriteTimers(OGameSaver& saver, const OScriptTimer::TimerMap& timers) {
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(timers.size()));
    saver.WriteMarker();
    for (const auto& [name, timer] : timers) {
        saver.Write(name);
        saver.Write(timer.Current);
        saver.Write(timer.End);
        saver.Write(timer.Step);
    }
}

// The marker before the count is read by the caller; this reads the count and the marker after it,
// mirroring WriteTimers.
uint32_t ReadCount(OGameSaver& saver) {
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    return count;
}

void ReadTimers(OGameSaver& saver, uint32_t count, OScriptTimer::TimerMap& timers) {
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        OScriptTimer::sScriptTimer timer;
        saver.Read(name);
        saver.Read(timer.Current);
        saver.Read(timer.End);
        saver.Read(timer.Step);
        // A name saved twice keeps its last entry.
        timers[name] = timer;
    }
}
}  // namespace

void OScriptTimer::CreateTimer(const std::string& name, float from, float to) {
    // operator[] inserts a zeroed timer or reuses the pending one of that name, so a repeat in the
    // same tick overwrites it. Example: from 0 to 2 gives Current 0, End 120, Step +1.
    sScriptTimer& timer = CreatedScriptTimers[name];
    timer.Current = SecondsToTicks(from);
    timer.End = SecondsToTicks(to);
    timer.Step = to > from ? 1 : -1;
}

void OScriptTimer::DeleteTimer(const std::string& name) {
    // Queued even when no timer of that name is running; the erase at refresh then finds nothing.
    DeletedScriptTimers.push_back(name);
    CreatedScriptTimers.erase(name);
}

void OScriptTimer::RefreshScriptTimers() {
    for (const std::string& name : DeletedScriptTimers) ScriptTimers.erase(name);
    DeletedScriptTimers.clear();
    // Deletions go first, so a delete followed by a create under one name in the same tick leaves
    // the new timer running.
    for (const auto& [name, timer] : CreatedScriptTimers) ScriptTimers[name] = timer;
    CreatedScriptTimers.clear();

    // The end event may queue requests but never touches ScriptTimers, so the
    // position of the next timer stays valid across the call.
    for (auto next = ScriptTimers.begin(); next != ScriptTimers.end();) {
        // The loop iterator is advanced before any erase, because erasing from a std::map
        // invalidates only the erased element's iterator.
        const auto current = next++;
        sScriptTimer& timer = current->second;
        const int32_t value = Advance(timer.Current, timer.Step);
        if (value != timer.End) {
            timer.Current = value;
            continue;
        }
        // Copied because erasing the element destroys its key.
        const std::string name = current->first;
        ScriptTimers.erase(current);
        // Called after the erase, so a script that recreates a timer of the same name queues it
        // for the next refresh instead of finding the old one. A timer created from 0 to 1 is
        // stepped in the refresh that adds it and ends on its 60th refresh.
        EndTimer(name);
    }
}

void OScriptTimer::EndTimer(const std::string& name) {
    O_ASSERT(ScriptSystemBase);
    const std::string event = String_Format(script_event::kOnTimerEnded, name.c_str());
    ScriptSystemBase->CallEventFunction(event.c_str());
}

void OScriptTimer::SaveGamePlay(OGameSaver& saver) const {
    WriteTimers(saver, ScriptTimers);
    WriteTimers(saver, CreatedScriptTimers);
    // Queued requests are saved too, so those made after the last refresh still take effect after
    // a load.
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(DeletedScriptTimers.size()));
    saver.WriteMarker();
    for (const std::string& name : DeletedScriptTimers) saver.Write(name);
}

void OScriptTimer::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    ScriptTimers.clear();
    O_ASSERT_SOFT(ScriptTimers.size() == 0);
    ReadTimers(saver, ReadCount(saver), ScriptTimers);

    saver.ReadMarker();
    CreatedScriptTimers.clear();
    O_ASSERT_SOFT(CreatedScriptTimers.size() == 0);
    ReadTimers(saver, ReadCount(saver), CreatedScriptTimers);

    saver.ReadMarker();
    DeletedScriptTimers.clear();
    O_ASSERT_SOFT(DeletedScriptTimers.size() == 0);
    const uint32_t count = ReadCount(saver);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        saver.Read(name);
        DeletedScriptTimers.push_back(name);
    }
}
