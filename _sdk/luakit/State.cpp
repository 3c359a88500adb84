/*
 * Owns one Lua state and runs code in it. runBuffer copies the chunk, rewrites its hex escapes,
 * loads it and calls it protected, and call runs a function value the same way. A nonzero code
 * leaves the message on the stack for errorMessage. StackMark records the stack height and
 * restores it when destroyed.
 */
#include "_sdk/luakit/State.h"

#include <cstring>
#include <new>
#include <vector>

#include <lua.hpp>

#include "_sdk/luakit/HexEscapes.h"

namespace luakit {

State::State() : L(luaL_newstate()) {
    // luaL_newstate returns null when allocation fails.
    if (!L) throw std::bad_alloc();
    luaL_openlibs(L);
}

State::~State() { lua_close(L); }

Table State::getGlobals() const { return Table(L, LUA_GLOBALSINDEX); }

Value State::getGlobal(const char* name) {
    lua_getglobal(L, name);
    return Value(L, lua_gettop(L));
}

int State::runBuffer(const char* buffer, size_t length, const char* chunkName) {
    // Loading is protected inside Lua, so the copy may live in this frame.
    std::vector<char> text(buffer, buffer + length);
    // The rewrite works in place and the caller's buffer is const, hence the copy.
    RewriteHexEscapes(text.data(), text.size());
    const int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName);
    if (status != 0) return status;
    return lua_pcall(L, 0, 0, 0);
}

// The code itself doubles as chunk name, so Lua's messages quote it.
int State::runString(const char* code) { return runBuffer(code, std::strlen(code), code); }

int State::call(const Value& function) {
    lua_pushvalue(L, function.index());
    return lua_pcall(L, 0, 0, 0);
}

const char* State::errorMessage() const {
    const char* message = lua_tostring(L, -1);
    return message ? message : "(error object is not a string)";
}

StackMark::StackMark(const State& state) : L(state.raw()), Top(lua_gettop(L)) {}

// Drops everything pushed since construction, including error messages and values pushed by
// getGlobal.
StackMark::~StackMark() { lua_settop(L, Top); }

}  // namespace luakit
