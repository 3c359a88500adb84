#pragma once

#include <cstdint>

struct lua_State;

namespace luakit {

// A table on the Lua stack (or the global table), by its absolute index.
// It stays valid while the stack is not popped below it.
class Table {
public:
    Table(lua_State* state, int index);

    // A new empty table stored here under the name, replacing the old value.
    // The new table stays pushed on the stack until the caller's StackMark
    // ends.
    Table createTable(const char* name);

    // Integers are stored as Lua numbers; strings are copied.
    void setInteger(const char* field, int64_t value);
    void setNumber(const char* field, double value);
    void setString(const char* field, const char* value);

    int index() const { return Index; }

private:
    lua_State* L;
    int Index;
};

}  // namespace luakit
