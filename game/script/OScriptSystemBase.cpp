/*
 * Owns one module's Lua state, its script files and its event calls. Create builds a fresh state,
 * lets the concrete class register its functions, then runs FileNameBase's main file and its
 * numbered files. CallEventFunction later calls a named global with a new `event` table, which the
 * concrete FillEventTable fills from EventData. Callers set the public EventData before a call,
 * and it is cleared only after a call that succeeds. Save and load do nothing at this level.
 */
#include "game/script/OScriptSystemBase.h"

#include <cstdio>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KResource.h"

namespace {
// The module clocks tick 60 times a second; the event's Time is ticks divided by this, truncated,
// so 150 ticks give 2.
constexpr uint64_t kTicksPerSecond = 60;
constexpr unsigned kLastFileNumber = 99;
constexpr int kLastSubFileNumber = 9;

// Number 0 gives ".script"; number 7 with sub 0 gives "_07.script"; number 7 with sub 3 gives
// "_073.script". With number at most 99 and sub at most 9, the suffix fits in 32 bytes.
std::string ScriptFileName(const std::string& base, unsigned number, int subNumber) {
    // The base comes from data and may be any length.
    char suffix[32];
    if (number == 0)
        std::snprintf(suffix, sizeof(suffix), ".script");
    else if (subNumber == 0)
        std::snprintf(suffix, sizeof(suffix), "_%02u.script", number);
    else
        std::snprintf(suffix, sizeof(suffix), "_%02u%d.script", number, subNumber);
    return base + suffix;
}

// The whole file, or false when it is missing, empty or unreadable.
bool ReadScriptFile(const char* path, bool* opened, std::vector<char>* text) {
    KResource resource;
    *opened = resource.open(path) == K_RES_OK;
    if (!*opened) return false;
    int64_t size = 0;
    if (resource.getSize(&size) != K_RES_OK || size <= 0)
        return false;
    // One zero byte is reserved past the file's size; pop_back removes it from the length passed
    // to Lua.
    text->assign(static_cast<size_t>(size) + 1, '\0');
    if (resource.read(text->data(), static_cast<size_t>(size)) != K_RES_OK) {
        *opened = false;
        return false;
    }
    text->pop_back();
    return true;
}
}  // namespace

OScriptSystemBase::OScriptSystemBase() = default;
OScriptSystemBase::~OScriptSystemBase() = default;

void OScriptSystemBase::Create() {
    // Each Create replaces any earlier state.
    LuaState = std::make_unique<luakit::State>();
    // Functions are registered before any file runs, so top-level script code can already call
    // them.
    RegisterTimerFunctions();
    RegisterScriptFunctions();
    O_ASSERT(!FileNameBase.empty());
    LoadScriptFiles();
    // Also without a main file: the module still refreshes its timers.
    ScriptTimer.SetScriptSystemBase(this);
}

void OScriptSystemBase::LoadScriptFiles() {
    // Without a main file, no numbered file is tried.
    if (!LoadScriptFile(ScriptFileName(FileNameBase, 0, 0).c_str(), true)) return;
    for (unsigned number = 1; number <= kLastFileNumber; ++number) {
        // A missing numbered file is skipped and the next number is still tried: with _01 absent
        // and _02 present, _02 loads.
        if (!LoadScriptFile(ScriptFileName(FileNameBase, number, 0).c_str(), false)) continue;
        for (int sub = 1; sub <= kLastSubFileNumber; ++sub)
            if (!LoadScriptFile(ScriptFileName(FileNameBase, number, sub).c_str(), false)) break;
    }
}

void OScriptSystemBase::ClearEvent() {
    EventData.String.clear();
    EventData.ScriptID.clear();
    EventData.IntValue = 0;
    EventData.FloatValue = 0;
}

void OScriptSystemBase::SaveGamePlay(OGameSaver&) {}
void OScriptSystemBase::LoadGamePlay(OGameSaver&) {}

bool OScriptSystemBase::LoadScriptFile(const char* path, bool mustExist) {
    bool opened = false;
    std::vector<char> text;
    if (!ReadScriptFile(path, &opened, &text)) {
        // Only a required file that failed to open or read logs a warning.
        if (!opened && mustExist) O_WARNING("Error Open File: %s", path);
        return false;
    }
    // "@" makes Lua name the chunk by its path: messages carry file and line.
    const std::string chunkName = std::string("@") + path;
    luakit::StackMark mark(*LuaState);
    if (LuaState->runBuffer(text.data(), text.size(), chunkName.c_str()) != 0) {
        O_WARNING("Lua script execution error: %s", LuaState->errorMessage());
        return false;
    }
    return true;
}

void OScriptSystemBase::CallEventFunction(const char* name) {
    // Before Create there is no state, and the call does nothing.
    if (!LuaState) return;
    luakit::StackMark mark(*LuaState);
    const luakit::Value function = LuaState->getGlobal(name);
    if (!function.isFunction()) return;
    // The global `event` table is replaced on every call, so no field from an earlier event
    // carries over.
    luakit::Table event = LuaState->getGlobals().createTable("event");
    FillEventTable(event);
    // The function found is called directly: its name comes from data and
    // saves and is never compiled as code.
    if (LuaState->call(function) != 0) {
        // A failed call returns before ClearEvent, so EventData keeps its values.
        O_WARNING("Lua script: '%s' execution error: %s", name, LuaState->errorMessage());
        return;
    }
    ClearEvent();
}

void OScriptSystemBase::FillEventFields(luakit::Table& table, uint64_t tickCount) const {
    // Time is whole seconds of the module's clock.
    table.setInteger("Time", static_cast<int64_t>(tickCount / kTicksPerSecond));
    table.setInteger("IntValue", EventData.IntValue);
    table.setNumber("FloatValue", EventData.FloatValue);
    table.setString("String", EventData.String.c_str());
    table.setString("ScriptID", EventData.ScriptID.c_str());
}
