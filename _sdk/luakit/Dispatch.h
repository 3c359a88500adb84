#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

struct lua_State;

// The typed argument dispatcher behind State::registerFunction. A handler is
// a plain function of strings (const char*), ints (int32_t), floats and
// bools, returning nothing, a bool or a number (int32_t or float).
namespace luakit::detail {

enum class ArgKind { String, Number, Boolean };

// Argument n must have exactly the Lua type of its kind (no coercion, nil is
// no boolean); otherwise Lua's argument error "bad argument" is raised.
void CheckArgument(lua_State* L, int n, ArgKind kind);
const char* ReadString(lua_State* L, int n);
// The number truncated toward zero; NaN and numbers outside int32 give
// INT32_MIN, as the x86 conversion did.
int32_t ReadInt(lua_State* L, int n);
// The number narrowed to single precision; beyond its range, an infinity.
float ReadFloat(lua_State* L, int n);
bool ReadBool(lua_State* L, int n);

void ReadHandler(lua_State* L, void* handler, size_t size);
void RegisterFunction(lua_State* L, const char* name, const void* handler, size_t size,
                      int (*dispatcher)(lua_State*));

void PushResult(lua_State* L, bool value);
void PushResult(lua_State* L, int32_t value);
void PushResult(lua_State* L, float value);

constexpr size_t kErrorTextSize = 512;
void CopyErrorText(char* out, const char* text);
// Raises a Lua error with the position of the calling script; never returns.
[[noreturn]] void RaiseError(lua_State* L, const char* message);

template <typename T> struct Arg;
template <> struct Arg<const char*> {
    static constexpr ArgKind kind = ArgKind::String;
    static const char* read(lua_State* L, int n) { return ReadString(L, n); }
};
template <> struct Arg<int32_t> {
    static constexpr ArgKind kind = ArgKind::Number;
    static int32_t read(lua_State* L, int n) { return ReadInt(L, n); }
};
template <> struct Arg<float> {
    static constexpr ArgKind kind = ArgKind::Number;
    static float read(lua_State* L, int n) { return ReadFloat(L, n); }
};
template <> struct Arg<bool> {
    static constexpr ArgKind kind = ArgKind::Boolean;
    static bool read(lua_State* L, int n) { return ReadBool(L, n); }
};

template <typename R, typename... A, size_t... I>
R Invoke(R (*handler)(A...), lua_State* L, std::index_sequence<I...>) {
    (void)L;  // unused by handlers without arguments
    return handler(Arg<A>::read(L, static_cast<int>(I) + 1)...);
}

// Lua raises errors with longjmp, which must not pass over a live object
// with a destructor: every argument is checked before anything else lives in
// this frame, and a handler's exception becomes a Lua error only after its
// catch block has ended.
template <typename R, typename... A>
int Dispatch(lua_State* L) {
    static_assert(std::is_void_v<R> || std::is_same_v<R, bool> || std::is_same_v<R, int32_t> ||
                      std::is_same_v<R, float>,
                  "a script function returns nothing, a bool or a number");
    int n = 1;
    (CheckArgument(L, n++, Arg<A>::kind), ...);
    R (*handler)(A...) = nullptr;
    ReadHandler(L, &handler, sizeof(handler));
    char failure[kErrorTextSize];
    bool failed = false;
    std::conditional_t<std::is_void_v<R>, bool, R> result{};
    try {
        if constexpr (std::is_void_v<R>)
            Invoke(handler, L, std::index_sequence_for<A...>{});
        else
            result = Invoke(handler, L, std::index_sequence_for<A...>{});
    } catch (const std::exception& error) {
        CopyErrorText(failure, error.what());
        failed = true;
    } catch (...) {
        CopyErrorText(failure, "unknown C++ exception");
        failed = true;
    }
    if (failed) RaiseError(L, failure);
    if constexpr (std::is_void_v<R>) {
        return 0;
    } else {
        PushResult(L, result);
        return 1;
    }
}

}  // namespace luakit::detail
