/*
 * Implements the non-template half of the typed Lua dispatcher. It checks each argument's Lua
 * type, reads the argument as a C value, keeps a handler's pointer bytes in a closure upvalue and
 * pushes results back. Dispatch<R, A...> calls CheckArgument for all arguments first, then
 * ReadHandler, then the Read functions through Arg, then PushResult. A handler's exception text is
 * copied into a fixed buffer by CopyErrorText before RaiseError.
 */
#include "_sdk/luakit/Dispatch.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <lua.hpp>

namespace luakit::detail {
namespace {
constexpr char kBadArgument[] = "bad argument";

int LuaTypeOf(ArgKind kind) {
    switch (kind) {
        case ArgKind::String: return LUA_TSTRING;
        case ArgKind::Number: return LUA_TNUMBER;
        case ArgKind::Boolean: return LUA_TBOOLEAN;
    }
    return LUA_TNONE;
}
}  // namespace

void CheckArgument(lua_State* L, int n, ArgKind kind) {
    // lua_type does no coercion, so the string "5" fails a Number argument; luaL_argerror longjmps
    // out and does not return.
    if (lua_type(L, n) != LuaTypeOf(kind)) luaL_argerror(L, n, kBadArgument);
}

const char* ReadString(lua_State* L, int n) { return lua_tostring(L, n); }

int32_t ReadInt(lua_State* L, int n) {
    const double value = lua_tonumber(L, n);
    // Outside (INT32_MIN - 1, INT32_MAX + 1) the truncation is undefined in C++.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float ReadFloat(lua_State* L, int n) {
    const double value = lua_tonumber(L, n);
    // Converting a double outside float range is undefined, so it is clamped to an infinity first;
    // an infinite input takes the same branches.
    if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool ReadBool(lua_State* L, int n) { return lua_toboolean(L, n) != 0; }

void ReadHandler(lua_State* L, void* handler, size_t size) {
    // Upvalue 1 is the userdata that RegisterFunction filled; size must equal the one used there.
    std::memcpy(handler, lua_touserdata(L, lua_upvalueindex(1)), size);
}

void RegisterFunction(lua_State* L, const char* name, const void* handler, size_t size,
                      int (*dispatcher)(lua_State*)) {
    // The handler pointer is kept as the bytes of an upvalue: a function
    // pointer does not fit a light userdata portably.
    std::memcpy(lua_newuserdata(L, size), handler, size);
    // The closure takes the userdata as its upvalue and pops it; lua_setglobal then pops the
    // closure.
    lua_pushcclosure(L, dispatcher, 1);
    lua_setglobal(L, name);
}

void PushResult(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
// Every int32 is exact as a lua_Number (a double).
void PushResult(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
void PushResult(lua_State* L, float value) { lua_pushnumber(L, value); }

void CopyErrorText(char* out, const char* text) {
    // strncpy leaves no terminator when text has 511 or more characters, hence the explicit one on
    // the next line.
    std::strncpy(out, text ? text : "", kErrorTextSize - 1);
    out[kErrorTextSize - 1] = '\0';
}

void RaiseError(lua_State* L, const char* message) {
    luaL_error(L, "%s", message);
    std::abort();  // luaL_error does not return
}

}  // namespace luakit::detail
