#pragma once

#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/State.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/script/ScriptFixture.h"

namespace gametest {

// From now on, until the script system is made anew (a continued game),
// every object and hidden object that shows a hint in the running demo is
// written into the script's global `hintMarks` as "<script id>;": the hint
// events the demo script does not answer itself are answered by a recorder.
inline void RecordHintMarks() {
    luakit::State& lua = *OScriptSystem::G()->GetLuaState();
    luakit::StackMark mark(lua);
    ASSERT_EQ(lua.runString("hintMarks = '' "
                            "setmetatable(_G, {__index = function(_, name) "
                            "  if type(name) == 'string' and (name:find('^OnObjectHint_') or "
                            "                                 name:find('^OnHiddenObjectHint_')) then "
                            "    return function() hintMarks = hintMarks .. name:gsub('^On%a*Hint_', '') .. ';' end "
                            "  end "
                            "end})"),
              0)
        << lua.errorMessage();
}

// The marks since the last call.
inline std::string TakeHintMarks() {
    const std::string marks = scripttest::Global(*OScriptSystem::G(), "hintMarks");
    EXPECT_EQ(OScriptSystem::G()->GetLuaState()->runString("hintMarks = ''"), 0);
    return marks;
}

}  // namespace gametest
