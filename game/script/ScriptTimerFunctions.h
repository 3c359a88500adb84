#pragma once

#include <string>

#include "_sdk/luakit/State.h"

// _CreateTimer (name, from seconds, to seconds) and _DeleteTimer (name) for
// the script system class `System`: handlers cannot see the calling state,
// so each kind reaches the timer of its own singleton.
template <class System>
void RegisterScriptTimerFunctions(luakit::State& state) {
    struct CreateTimerClass {
        static void ScriptFunction(const char* name, float from, float to) {
            System::G()->GetScriptTimer().CreateTimer(name, from, to);
        }
    };
    struct DeleteTimerClass {
        static void ScriptFunction(const char* name) {
            System::G()->GetScriptTimer().DeleteTimer(name);
        }
    };
    state.registerFunction("_CreateTimer", &CreateTimerClass::ScriptFunction);
    state.registerFunction("_DeleteTimer", &DeleteTimerClass::ScriptFunction);
}
