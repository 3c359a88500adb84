#pragma once

struct lua_State;

namespace luakit {

// A value on the Lua stack, by its absolute index. It stays valid while the
// stack is not popped below it.
class Value {
public:
    Value(lua_State* state, int index);

    // A Lua function or a registered C function.
    bool isFunction() const;
    int index() const { return Index; }

private:
    lua_State* L;
    int Index;
};

}  // namespace luakit
