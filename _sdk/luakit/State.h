#pragma once

#include <cstddef>

#include "_sdk/luakit/Dispatch.h"
#include "_sdk/luakit/Table.h"
#include "_sdk/luakit/Value.h"

struct lua_State;

namespace luakit {

// One Lua 5.1 state with the standard libraries opened; closed with the
// object.
class State {
public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* raw() const { return L; }

    Table getGlobals() const;
    // Pushes the global of that name.
    Value getGlobal(const char* name);

    // Runs a chunk; its \xHH escapes are read as bytes. 0, or Lua's error
    // code with the message on the top of the stack (see errorMessage).
    int runBuffer(const char* buffer, size_t length, const char* chunkName);
    int runString(const char* code);
    // Calls a function value without arguments, protected. 0, or Lua's
    // error code with the message on the top of the stack.
    int call(const Value& function);
    // The message a failed run or call left on the top, while it stays there.
    const char* errorMessage() const;

    // A global C function calling the handler through the typed dispatcher.
    template <typename R, typename... A>
    void registerFunction(const char* name, R (*handler)(A...)) {
        detail::RegisterFunction(L, name, &handler, sizeof(handler), &detail::Dispatch<R, A...>);
    }

private:
    lua_State* L;
};

// Restores the Lua stack to its height at construction.
class StackMark {
public:
    explicit StackMark(const State& state);
    ~StackMark();
    StackMark(const StackMark&) = delete;
    StackMark& operator=(const StackMark&) = delete;

private:
    lua_State* L;
    int Top;
};

}  // namespace luakit
