#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class OGameSaver;
class OScriptSystemBase;

// Named timers of one script system, counting module ticks from a start to
// an end value; the end calls the Lua function "OnTimerEnded_<name>".
// Scripts only queue creations and deletions, and the refresh alone changes
// the running timers: that is what lets the refresh call Lua halfway through
// its walk while the script creates and deletes timers freely.
class OScriptTimer {
public:
    struct sScriptTimer {
        int32_t Current = 0;
        int32_t End = 0;
        int32_t Step = 0;  // +1 or -1
    };
    using TimerMap = std::map<std::string, sScriptTimer>;

    // Set by the owning system at the end of its Create.
    void SetScriptSystemBase(OScriptSystemBase* system) { ScriptSystemBase = system; }

    // Seconds become ticks truncated toward zero; counts up when to > from,
    // else down. A request under the same name in the same tick is replaced.
    void CreateTimer(const std::string& name, float from, float to);
    // Takes effect at the next refresh; cancels a creation of this tick.
    void DeleteTimer(const std::string& name);
    // Once per module tick: deletions, creations, then one step of every
    // running timer in name order, ending those that reach their end exactly.
    void RefreshScriptTimers();

    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);

    const TimerMap& GetScriptTimers() const { return ScriptTimers; }
    const TimerMap& GetCreatedScriptTimers() const { return CreatedScriptTimers; }
    const std::vector<std::string>& GetDeletedScriptTimers() const { return DeletedScriptTimers; }

private:
    void EndTimer(const std::string& name);

    OScriptSystemBase* ScriptSystemBase = nullptr;
    TimerMap ScriptTimers;
    TimerMap CreatedScriptTimers;
    std::vector<std::string> DeletedScriptTimers;
};
