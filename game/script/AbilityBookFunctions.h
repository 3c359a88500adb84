#pragma once

namespace luakit {
class State;
}

// The script functions of the ability panel and the journal books: items
// in and out, the ability's phases and its music sheet.
void RegisterAbilityBookFunctions(luakit::State& state);
