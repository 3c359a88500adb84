/*
 * Tests ValueReader, which reads a data-only text of the form "f = value" into a global. It
 * refuses anything else with a line and a message, and the global stays as it was. Read builds a
 * fresh State with f set to 'old', calls readGlobal, and keeps the outcome, error line and
 * message. It then evaluates a probe expression in Lua and keeps it as text. Cases cover accepted
 * literals, refused forms, the nesting limit, a round trip through ValueWriter, and golden saves
 * cut short or with bytes changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"
#include "_sdk/luakit/ValueWriter.h"
#include "tests/support/TempDir.h"

#include <lua.hpp>

namespace {

// Reads the text into a state whose f is "old"; the result of `probe`, a Lua
// expression, as a string.
struct Reading {
    bool ok = false;
    int line = 0;
    std::string message;
    std::string probe;
};

Reading Read(const std::string& text, const char* probe = "tostring(f)") {
    luakit::State state;
    EXPECT_EQ(state.runString("f = 'old' ran = false"), 0);
    luakit::ValueReader reader(state);
    Reading reading;
    reading.ok = reader.readGlobal("f", text.data(), text.size());
    reading.line = reader.errorLine();
    reading.message = reader.errorMessage();
    // readGlobal must leave the Lua stack empty whether it accepts or refuses.
    EXPECT_EQ(lua_gettop(state.raw()), 0);
    // Wrapping the probe in tostring lets numbers, booleans and nil compare as text; for example,
    // the probe "f == 1e100" yields "true".
    const std::string code = std::string("probe = tostring(") + probe + ")";
    EXPECT_EQ(state.runString(code.c_str()), 0) << state.errorMessage();
    lua_getglobal(state.raw(), "probe");
    reading.probe = lua_tostring(state.raw(), -1);
    return reading;
}

TEST(ValueReaderTest, TakesTheDataForms) {
    struct Case {
        const char* text;
        const char* probe;
        const char* expected;
    };
    // Empty or whitespace-only text is accepted and leaves f as 'old'. Strings take hex, decimal
    // and unknown escapes (\q gives q), and a backslash before CR LF gives a single newline.
    // Tables allow comma or semicolon separators, a trailing separator, nil items, and bracketed
    // string or number keys, including -inf.
    const Case kCases[] = {
        {"", "f", "old"},
        {" \r\n\t\n", "f", "old"},
        {"f = true", "f", "true"},
        {"f=false", "f", "false"},
        {"f = -0.5", "f", "-0.5"},
        {"f = 1e+100", "f == 1e100", "true"},
        {"f = 4.9406564584125e-324", "f > 0", "true"},
        {"f = .5", "f", "0.5"},
        {"f = inf", "f == math.huge", "true"},
        {"f = -inf", "f == -math.huge", "true"},
        {"f = nan", "f ~= f", "true"},
        {"f = -nan", "f ~= f", "true"},
        {"f = \"a\\x41\\065\\\"\\'\\q\"", "f", "aAA\"'q"},
        {"f = 'line\\\r\nnext'", "f", "line\nnext"},
        {"f = {1, nil, 3; x = 'y', ['a b'] = 2, [0.5] = 4, [-inf] = 5, [ 'z' ] = 6,}",
         "f[1] .. (f[2] == nil and '-' or '?') .. f[3] .. f.x .. f['a b'] .. f[0.5] .. "
         "f[-math.huge] .. f.z",
         "1-3y2456"},
        {"f = {{}, {{}}, e = {}}", "#f .. #f[2]", "21"},
        {"f =\r\n{\r\n\ttrue,\r\n\tfalse,\r\n}\r\n\r\n\r\n\n", "tostring(f[1]) .. tostring(f[2])",
         "truefalse"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const Reading reading = Read(c.text, c.probe);
        EXPECT_TRUE(reading.ok) << reading.message;
        EXPECT_EQ(reading.probe, c.expected);
    }
}

TEST(ValueReaderTest, RefusesAnythingElseAndKeepsTheGlobal) {
    struct Case {
        std::string text;
        int line;
        const char* message;
    };
    const Case kCases[] = {
        {"os.exit()", 1, "'f' expected near 'os.exit()'"},
        {"g = 1", 1, "'f' expected near 'g'"},
        {"f = os.execute(\"touch x\")", 1, "value expected near 'os.execute(\"touch'"},
        {"f = {} g = 1", 1, "'<eof>' expected near 'g'"},
        {"f = {}\r\nf = 2", 2, "'<eof>' expected near 'f'"},
        {"f = 'it''s'", 1, "'<eof>' expected near ''s''"},
        {"f = 1;", 1, "'<eof>' expected near ';'"},
        {"f = 1 + 1", 1, "'<eof>' expected near '+'"},
        {"f = {a = b}", 1, "value expected near 'b}'"},
        {"f = {[f] = 1}", 1, "key expected near 'f]'"},
        {"f = {[nan] = 1}", 1, "key expected near 'nan]'"},
        {"f = {[{}] = 1}", 1, "key expected near '{}]'"},
        {"f = {end = 1}", 1, "value expected near 'end'"},
        {"f = {1 2}", 1, "'}' expected near '2}'"},
        {"f = {\n1,\n", 3, "value expected near '<eof>'"},
        {"f = 'abc", 1, "unfinished string near ''abc'"},
        {"f = \"ab\ncd\"", 1, "unfinished string near '\"ab'"},
        {"f = '\\256'", 1, "escape sequence too large near ''\\256''"},
        {"f = 0x10", 1, "malformed number near '0x10'"},
        {"f = 1e", 1, "malformed number near '1e'"},
        {"f = 12abc", 1, "malformed number near '12abc'"},
        {"f = [[long]]", 1, "value expected near '[[long]]'"},
        {"f = -- comment\n1", 1, "malformed number near '--'"},
        {"f = function() end", 1, "value expected near 'function()'"},
        {std::string("\x1bLuaQ\x00\x01\x04", 8), 1, "'f' expected near '\\x1bLuaQ\\x00\\x01\\x04'"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const Reading reading = Read(c.text);
        EXPECT_FALSE(reading.ok);
        EXPECT_EQ(reading.line, c.line);
        EXPECT_EQ(reading.message, c.message);
        // A probe of "old" shows the refusal left f alone.
        EXPECT_EQ(reading.probe, "old");
    }
}

TEST(ValueReaderTest, NestingStopsWhereLua51Stops) {
    // Builds "f = " followed by depth opening braces and then depth closing braces; depth 2 gives
    // "f = {{}}".
    auto nested = [](int depth) {
        return "f = " + std::string(static_cast<size_t>(depth), '{') +
               std::string(static_cast<size_t>(depth), '}');
    };
    // 199 levels are accepted and 200 refused, with a message naming the limit.
    EXPECT_TRUE(Read(nested(199)).ok);
    const Reading deep = Read(nested(200));
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.message.rfind("more than 199 nested tables near '{", 0), 0u) << deep.message;
    // Ten thousand unclosed braces must still be refused and leave f as it was.
    const Reading hostile = Read("f = " + std::string(10000, '{'));
    EXPECT_FALSE(hostile.ok);
    EXPECT_EQ(hostile.probe, "old");
}

// What the writer writes, the reader reads back to the same value, with the
// Windows CR LF line ends and with plain LF.
TEST(ValueReaderTest, RoundTripsWhatTheWriterWrites) {
    luakit::State state;
    // The value mixes UTF-8 bytes written as decimal escapes, control bytes, infinities, a
    // non-integer key, nested lists, and keys that are empty or a reserved word.
    ASSERT_EQ(state.runString("f = {name = 'caf\\195\\169', ctl = '\\0\\1\\31\\127\\255\\r\\n',"
                              " big = 1e100, neg = -0.5, inf = 1/0, ninf = -1/0, [2.5] = 'k',"
                              " list = {1, 'two', {deep = {true, false}}, {}},"
                              " ['end'] = {[''] = 0, ['a\\tb'] = -1e-300}}"),
              0);
    luakit::ValueWriter writer(state);
    const std::string text = writer.writeGlobal("f");
    // No warnings means the writer could put every value into the text.
    ASSERT_TRUE(writer.warnings().empty());
    std::string lf = text;
    // Erasing one byte at each CR LF removes the '\r'. The next search starts at the same
    // position, which now holds the '\n'.
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);

    for (const std::string& form : {text, lf}) {
        luakit::State other;
        luakit::ValueReader reader(other);
        ASSERT_TRUE(reader.readGlobal("f", form.data(), form.size())) << reader.errorMessage();
        luakit::ValueWriter again(other);
        // Both the CR LF text and the LF text must read back to a value that writes out byte for
        // byte as the first CR LF text.
        EXPECT_EQ(again.writeGlobal("f"), text);
        // The asserts check the values themselves, including lengths and special numbers, not only
        // the rewritten text.
        ASSERT_EQ(other.runString("assert(f.name == 'caf\\195\\169' and #f.name == 5)\n"
                                  "assert(f.ctl == '\\0\\1\\31\\127\\255\\r\\n')\n"
                                  "assert(f.big == 1e100 and f.neg == -0.5)\n"
                                  "assert(f.inf == math.huge and f.ninf == -math.huge)\n"
                                  "assert(f.list[3].deep[2] == false and f['end']['a\\tb'] < 0)\n"),
                  0)
            << other.errorMessage();
    }
}

// Saves are player files: cut short or with bytes changed, they are read or
// refused under the sanitizers, and a refusal leaves the global alone.
TEST(ValueReaderTest, DamagedSavesAreReadOrRefusedSafely) {
    // Each byte of each golden file is replaced by every one of these characters in turn.
    const char kReplacements[] = {'{', '}', '"', '\\', '\0', '\n', '[', '-', 'x', '\xc3'};
    luakit::State state;
    luakit::ValueReader reader(state);
    lua_State* L = state.raw();
    size_t accepted = 0;
    size_t refused = 0;
    // f is reset to "old" before every read, so a refusal must leave exactly that value. The stack
    // must be empty after either outcome.
    auto feed = [&](const std::string& text) {
        lua_pushliteral(L, "old");
        lua_setglobal(L, "f");
        if (reader.readGlobal("f", text.data(), text.size())) {
            ++accepted;
        } else {
            ++refused;
            EXPECT_GT(reader.errorLine(), 0);
            EXPECT_FALSE(reader.errorMessage().empty());
            lua_getglobal(L, "f");
            EXPECT_STREQ(lua_tostring(L, -1), "old") << text;
            lua_pop(L, 1);
        }
        ASSERT_EQ(lua_gettop(L), 0);
    };
    const std::filesystem::path golden = std::string(TEST_SOURCE_DIR) + "/_sdk/luakit/golden";
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        const std::string text = testsupport::ReadFile(entry.path().string());
        // Every prefix is read, from empty to the whole text, so a 100-byte file gives 101 reads.
        for (size_t length = 0; length <= text.size(); ++length) feed(text.substr(0, length));
        // With ten replacements per position, a 100-byte file adds 1000 reads.
        for (size_t at = 0; at < text.size(); ++at) {
            for (const char replacement : kReplacements) {
                std::string changed = text;
                changed[at] = replacement;
                feed(changed);
            }
        }
    }
    // Both counts being positive shows the damaged inputs reached both outcomes.
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(refused, 0u);
}

}  // namespace
