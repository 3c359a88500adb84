#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/OFileSystem.h"
#include "game/script/OScriptSystem.h"
#include "game/script/OScriptSystemCutscene.h"
#include "game/script/OScriptSystemMenu.h"
#include "game/script/ScriptEventNames.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <lua.hpp>

namespace scripttest {

// A script that writes every event it hears into `heard`, "<name>;" each.
inline constexpr char kRecordingScript[] = R"(
heard = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 2) ~= 'On' then return nil end
    return function() heard = heard .. name .. ';' end
end})
)";

// Every script event the map hears, "<name> <IntValue>;" each, in order:
// unknown globals whose names begin with "On" answer with a recorder.
inline constexpr char kHearingScript[] = R"(
heard = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 2) ~= 'On' then return nil end
    return function() heard = heard .. name .. ' ' .. event.IntValue .. ';' end
end})
)";

// Lua that makes a script event, still heard as before, run that code too.
inline std::string AlsoOn(const char* event, const std::string& code) {
    return std::string("local hear = ") + event + " function " + event + "() hear() " + code + " end";
}

// A global function of the script that calls `Call` on `self`.
template <typename T, void (T::*Call)()>
void SetCallback(OScriptSystemBase& system, const char* name, T* self) {
    lua_State* L = system.GetLuaState()->raw();
    lua_pushlightuserdata(L, self);
    lua_pushcclosure(
        L,
        [](lua_State* state) {
            (static_cast<T*>(lua_touserdata(state, lua_upvalueindex(1)))->*Call)();
            return 0;
        },
        1);
    lua_setglobal(L, name);
}

// Stands in for the three modules: a hand-driven tick count and the ids the
// script files are named by.
class FakeModules : public OScriptSystem::IModule,
                    public OScriptSystemCutscene::IModule,
                    public OScriptSystemMenu::IModule {
public:
    FakeModules() {
        OScriptSystem::SetModule(this);
        OScriptSystemCutscene::SetModule(this);
        OScriptSystemMenu::SetModule(this);
    }
    ~FakeModules() {
        OScriptSystem::Delete();
        OScriptSystemCutscene::Delete();
        OScriptSystemMenu::Delete();
        OScriptSystem::SetModule(nullptr);
        OScriptSystemCutscene::SetModule(nullptr);
        OScriptSystemMenu::SetModule(nullptr);
    }
    uint64_t GetTickCount() const override { return Ticks; }
    std::string GetMapID() const override { return MapID; }
    std::string GetCutsceneID() const override { return CutsceneID; }
    std::string GetMenuWorldID() const override { return MenuWorldID; }
    ILogic* GetLogic() const override { return Logic; }
    int32_t GetActiveProfileDirNum() const override { return ProfileDirNum; }

    uint64_t Ticks = 0;
    std::string MapID = "m";
    std::string CutsceneID = "cutscene_00";
    std::string MenuWorldID = "menu";
    int32_t ProfileDirNum = 0;
    ILogic* Logic = nullptr;
};

// A global of a script system as text: "nil", a number with %g, a string,
// "true" or "false".
inline std::string Global(const OScriptSystemBase& system, const char* name) {
    lua_State* L = system.GetLuaState()->raw();
    luakit::StackMark mark(*system.GetLuaState());
    lua_getglobal(L, name);
    switch (lua_type(L, -1)) {
        case LUA_TNUMBER: {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", lua_tonumber(L, -1));
            return text;
        }
        case LUA_TSTRING: return lua_tostring(L, -1);
        case LUA_TBOOLEAN: return lua_toboolean(L, -1) ? "true" : "false";
        case LUA_TNIL: return "nil";
        default: return lua_typename(L, lua_type(L, -1));
    }
}

// How often the system registers each "_" function: its functions are taken
// out of its globals and registered again, the timer functions first, and
// every registration is counted. The system is left without them.
inline std::map<std::string, int> Registrations(OScriptSystemBase& system) {
    luakit::State& state = *system.GetLuaState();
    luakit::StackMark mark(state);
    EXPECT_EQ(state.runString("registered = {} "
                              "for name, value in pairs(_G) do "
                              "  if name:sub(1, 1) == '_' and type(value) == 'function' then rawset(_G, name, nil) end "
                              "end "
                              "setmetatable(_G, {__newindex = function(_, name) "
                              "  registered[name] = (registered[name] or 0) + 1 end})"),
              0);
    system.RegisterTimerFunctions();
    system.RegisterScriptFunctions();
    EXPECT_EQ(state.runString("setmetatable(_G, nil)"), 0);
    std::map<std::string, int> counts;
    lua_State* L = state.raw();
    lua_getglobal(L, "registered");
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1))
        counts[lua_tostring(L, -2)] = static_cast<int>(lua_tointeger(L, -1));
    return counts;
}

// Runs code in the system's state that must end the program: the text of
// its error box, "no exit" when it went on. Lua turns the thrown exit into
// the script's error, so the box tells. Needs a RecordingMessageBoxes.
inline std::string FatalText(const OScriptSystemBase& system, const std::string& code) {
    testsupport::ScopedExitThrows exits;
    const size_t before = testsupport::RecordingMessageBoxes::Boxes().size();
    luakit::StackMark mark(*system.GetLuaState());
    system.GetLuaState()->runString(code.c_str());
    const auto& boxes = testsupport::RecordingMessageBoxes::Boxes();
    return boxes.size() > before ? boxes.back().text : "no exit";
}

// A home folder whose data folder "data" holds the scripts a test writes.
class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() { UseHome(Home.Path().string()); }
    ~ScriptTest() override { OFileSystem::Reset(); }

    static void UseHome(const std::string& home) {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(home);
        OFileSystem::AddDataDirectory("data");
    }
    void Script(const std::string& name, const std::string& text) {
        Home.Write("data/" + name, text);
    }

    testsupport::LogCapture Log;
    testsupport::TempDir Home;
    FakeModules Modules;
};

}  // namespace scripttest
