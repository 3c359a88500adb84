/*
 * Holds a stack slot by absolute index: with 5 slots, -2 becomes 4; pseudo-indices stay unchanged.
 */
#include "_sdk/luakit/Value.h"

#include <lua.hpp>

namespace luakit {

Value::Value(lua_State* state, int index)
    : L(state), Index(index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index) {}

bool Value::isFunction() const { return lua_isfunction(L, Index); }

}  // namespace luakit
