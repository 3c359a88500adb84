#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/script/OScriptTimer.h"

class OGameSaver;
namespace luakit {
class State;
class Table;
}  // namespace luakit

// The Lua state of one module: its script API registered, then its numbered
// script files run; the program calls named global Lua functions ("events")
// after filling EventData, which the script reads as the global table
// `event`. Each concrete system is a singleton deleted through its own
// class, never through this base, so the destructor is not virtual.
class OScriptSystemBase {
public:
    // The values of the next event call; cleared after a call that ran.
    struct sEventData {
        std::string String;
        std::string ScriptID;
        int32_t IntValue = 0;
        float FloatValue = 0;
    };

    // The concrete class sets FileNameBase, then runs this: a fresh state,
    // the API, the main file, then _01.._99 each with its sub-files 1..9 up
    // to the first one missing.
    virtual void Create();
    // The five fields of `event`; Time is the owning module's seconds.
    virtual void FillEventTable(luakit::Table& table) = 0;
    virtual void ClearEvent();
    virtual void SaveGamePlay(OGameSaver& saver);
    virtual void LoadGamePlay(OGameSaver& saver);
    // _CreateTimer and _DeleteTimer, acting on the timer of the concrete
    // system's own singleton.
    virtual void RegisterTimerFunctions() = 0;
    virtual void RegisterScriptFunctions() = 0;

    // Calls the global Lua function of that name with a fresh `event`. A name
    // without a function does nothing and leaves EventData as it is; an error
    // inside it is logged and EventData stays as well.
    void CallEventFunction(const char* name);
    // Runs one script file found through the data folders and archives; true
    // when it ran to its end.
    bool LoadScriptFile(const char* path, bool mustExist);

    // Null until Create.
    luakit::State* GetLuaState() const { return LuaState.get(); }
    const std::string& GetFileNameBase() const { return FileNameBase; }
    OScriptTimer& GetScriptTimer() { return ScriptTimer; }

protected:
    OScriptSystemBase();
    ~OScriptSystemBase();
    OScriptSystemBase(const OScriptSystemBase&) = delete;
    OScriptSystemBase& operator=(const OScriptSystemBase&) = delete;

    // The main file, then the numbered files with their sub-files.
    void LoadScriptFiles();
    // FillEventTable for a module at that tick count.
    void FillEventFields(luakit::Table& table, uint64_t tickCount) const;

    std::unique_ptr<luakit::State> LuaState;
    std::string FileNameBase;
    OScriptTimer ScriptTimer;

public:
    sEventData EventData;
};
