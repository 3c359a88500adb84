/*
 * Wraps a table at a Lua stack index and sets its string-keyed fields, each time pushing a value
 * and storing it with lua_setfield.
 */
#include "_sdk/luakit/Table.h"

#include <lua.hpp>

namespace luakit {

Table::Table(lua_State* state, int index)
    : L(state), Index(index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index) {}

Table Table::createTable(const char* name) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    // The copy is stored into the parent, and the original stays on top for the returned Table.
    lua_setfield(L, Index, name);
    return Table(L, lua_gettop(L));
}

void Table::setInteger(const char* field, int64_t value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_setfield(L, Index, field);
}

void Table::setNumber(const char* field, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, Index, field);
}

void Table::setString(const char* field, const char* value) {
    lua_pushstring(L, value);
    lua_setfield(L, Index, field);
}

}  // namespace luakit
