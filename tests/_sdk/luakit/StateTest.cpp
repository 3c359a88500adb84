/*
 * Tests State.registerFunction. A plain C++ function registered under a global name is called from
 * Lua with each argument checked against its parameter type. Numbers are truncated to int32_t or
 * narrowed to float, results are pushed back, and C++ exceptions become Lua errors. Before each
 * test the fixture registers Probe as _F; Probe records its arguments in the global gProbe. Run
 * executes code as "@probe.script" and returns the error text, while Global and IsNil read
 * globals, all under a StackMark. Table building, getGlobal type checks and syntax error messages
 * are covered last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "_sdk/luakit/State.h"

#include <lua.hpp>

namespace {

// Holds the arguments of the last call; calls lets a test prove the handler did not run when an
// argument was refused.
struct ProbeCall {
    int calls = 0;
    std::string text;
    int32_t integer = 0;
    float number = 0;
    bool flag = false;
};
ProbeCall gProbe;

void Probe(const char* text, int32_t integer, float number, bool flag) {
    ++gProbe.calls;
    gProbe.text = text;
    gProbe.integer = integer;
    gProbe.number = number;
    gProbe.flag = flag;
}

int32_t Twice(int32_t value) { return value * 2; }
float Half(float value) { return value / 2; }
bool Not(bool value) { return !value; }
void Throws(const char* text) { throw std::runtime_error(text); }
void ThrowsOther() { throw 7; }

class StateTest : public ::testing::Test {
protected:
    // gProbe is shared by every test, so it is reset here before _F is registered for the test.
    StateTest() {
        gProbe = ProbeCall();
        State.registerFunction("_F", Probe);
    }

    // Runs one line as "probe.script"; the error message, or "" on success.
    std::string Run(const std::string& code) {
        luakit::StackMark mark(State);
        // The returned std::string is built from errorMessage before the mark's destructor runs,
        // so the text survives the stack being restored.
        if (State.runBuffer(code.data(), code.size(), "@probe.script") == 0) return "";
        return State.errorMessage();
    }

    double Global(const char* name) {
        luakit::StackMark mark(State);
        lua_getglobal(State.raw(), name);
        // A non-number gives NAN, which compares unequal to every expected number, so a missing
        // global fails the check.
        return lua_isnumber(State.raw(), -1) ? lua_tonumber(State.raw(), -1) : NAN;
    }

    bool IsNil(const char* name) {
        luakit::StackMark mark(State);
        return State.getGlobal(name).index() && lua_isnil(State.raw(), -1);
    }

    luakit::State State;
};

TEST_F(StateTest, ArgumentsMustHaveTheirExactTypeOrTheHandlerDoesNotRun) {
    struct Case {
        const char* call;
        const char* error;
    };
    // Extra arguments are ignored. A missing argument, nil or 0 in a bool slot, or a numeric
    // string in a number slot is refused. The error names the first bad position.
    const Case kCases[] = {
        {"_F('s', 1, 1.5, true)", ""},
        {"_F('s', 1, 1.5, false, 'extra', {})", ""},
        {"_F(12, 1, 1.5, true)", "probe.script:1: bad argument #1 to '_F' (bad argument)"},
        {"_F('s', '12', 1.5, true)", "probe.script:1: bad argument #2 to '_F' (bad argument)"},
        {"_F('s', 1, '1.5', true)", "probe.script:1: bad argument #3 to '_F' (bad argument)"},
        {"_F('s', 1, 1.5, nil)", "probe.script:1: bad argument #4 to '_F' (bad argument)"},
        {"_F('s', 1, 1.5, 0)", "probe.script:1: bad argument #4 to '_F' (bad argument)"},
        {"_F('s', 1, 1.5)", "probe.script:1: bad argument #4 to '_F' (bad argument)"},
        {"_F()", "probe.script:1: bad argument #1 to '_F' (bad argument)"},
    };
    for (const Case& c : kCases) {
        gProbe = ProbeCall();
        // "after" is cleared before each case, and the chunk ends with "after = 1". A value of nil
        // afterwards shows the error stopped the rest of the chunk.
        lua_pushnil(State.raw());
        lua_setglobal(State.raw(), "after");
        EXPECT_EQ(Run(std::string(c.call) + " after = 1"), c.error) << c.call;
        // An empty expected error marks a case that must succeed.
        const bool ok = *c.error == '\0';
        EXPECT_EQ(gProbe.calls, ok ? 1 : 0) << c.call;
        EXPECT_EQ(IsNil("after"), !ok) << "the rest of the chunk after " << c.call;
    }
}

TEST_F(StateTest, NumbersAreTruncatedOrNarrowed) {
    struct Case {
        const char* number;
        int32_t integer;
        float narrowed;
    };
    // Conversion to int32_t truncates toward zero: 100.7 becomes 100 and -2.9 becomes -2. NaN and
    // 1e300 both give INT32_MIN.
    const Case kCases[] = {
        {"100.7", 100, 100.7f},
        {"-2.9", -2, -2.9f},
        {"2147483647", INT32_MAX, 2147483647.0f},
        {"2147483648", INT32_MIN, 2147483648.0f},  // out of range: the x86 answer
        {"0/0", INT32_MIN, NAN},
        {"1e300", INT32_MIN, INFINITY},
    };
    for (const Case& c : kCases) {
        const std::string n = c.number;
        // The same literal is passed as both the integer and the float argument.
        ASSERT_EQ(Run("_F('x', " + n + ", " + n + ", true)"), "") << n;
        EXPECT_EQ(gProbe.integer, c.integer) << n;
        if (std::isnan(c.narrowed))
            EXPECT_TRUE(std::isnan(gProbe.number)) << n;
        else
            EXPECT_EQ(gProbe.number, c.narrowed) << n;
    }
    EXPECT_EQ(gProbe.text, "x");
    EXPECT_TRUE(gProbe.flag);
}

TEST_F(StateTest, ResultsArePushedAsNumbersOrBooleans) {
    State.registerFunction("_Twice", Twice);
    State.registerFunction("_Half", Half);
    State.registerFunction("_Not", Not);
    // _Twice gets 21.9 truncated to 21 and returns 42. _Half(3) returns 1.5. _Not(false) is true,
    // so c is 1. _F returns nothing, so d stays nil.
    ASSERT_EQ(Run("a = _Twice(21.9) b = _Half(3) c = _Not(false) and 1 or 0 d = _F('', 0, 0, true)"), "");
    EXPECT_EQ(Global("a"), 42);
    EXPECT_EQ(Global("b"), 1.5);
    EXPECT_EQ(Global("c"), 1);
    EXPECT_TRUE(IsNil("d")) << "a handler returning nothing gives no value";
}

TEST_F(StateTest, HandlerExceptionsBecomeLuaErrors) {
    State.registerFunction("_Throw", Throws);
    State.registerFunction("_ThrowOther", ThrowsOther);
    // The runtime_error text gets the usual "chunk:line:" prefix, and the chunk stops before
    // "after".
    EXPECT_EQ(Run("_Throw('broken') after = 1"), "probe.script:1: broken");
    EXPECT_TRUE(IsNil("after"));
    // pcall catches the thrown int like any Lua error, so the chunk goes on to set "after".
    EXPECT_EQ(Run("ok, message = pcall(_ThrowOther) after = 1"), "");
    EXPECT_EQ(Global("after"), 1) << "the error is catchable like any Lua error";
    // An int carries no text, so a fixed message is used.
    EXPECT_EQ(Run("_ThrowOther()"), "probe.script:1: unknown C++ exception");
}

TEST_F(StateTest, TablesAndGlobals) {
    {
        luakit::StackMark mark(State);
        // The table becomes the global "event", and its fields stay visible to the Lua code run
        // after the mark.
        luakit::Table event = State.getGlobals().createTable("event");
        event.setInteger("Time", 3);
        event.setNumber("FloatValue", 0.5);
        event.setString("String", "text");
        EXPECT_TRUE(State.getGlobal("print").isFunction());
        EXPECT_FALSE(State.getGlobal("event").isFunction());
        EXPECT_TRUE(State.getGlobal("_F").isFunction()) << "a registered C function counts";
    }
    EXPECT_EQ(lua_gettop(State.raw()), 0) << "the mark restores the stack";
    // 3 + 0.5 gives 3.5, and #"text" gives 4.
    ASSERT_EQ(Run("a = event.Time + event.FloatValue b = #event.String"), "");
    EXPECT_EQ(Global("a"), 3.5);
    EXPECT_EQ(Global("b"), 4);

    luakit::StackMark mark(State);
    // runString names the chunk after its own source text, as the expected message shows.
    EXPECT_NE(State.runString("x = = 1"), 0);
    EXPECT_STREQ(State.errorMessage(), "[string \"x = = 1\"]:1: unexpected symbol near '='");
}

}  // namespace
