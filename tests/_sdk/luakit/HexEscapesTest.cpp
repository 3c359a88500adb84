/*
 * Tests that RewriteHexEscapes turns each \xHH escape inside a quoted string into a three-digit
 * decimal escape in place, and that chunks run by State read such escapes as bytes. It leaves
 * comments, long-bracket strings, escaped backslashes and malformed escapes untouched. Rewritten
 * works on its own copy of the text, and the text keeps its size. The second test runs code
 * through runString and runBuffer, checking the resulting values and an error line number.
 */
#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/HexEscapes.h"
#include "_sdk/luakit/State.h"

#include <lua.hpp>

namespace {

std::string Rewritten(std::string text) {
    // The rewrite works over exactly text.size() bytes. \xHH and \ddd both take four bytes, for
    // example \x41 becomes \065, so the buffer never needs to grow or shrink.
    luakit::RewriteHexEscapes(text.data(), text.size());
    return text;
}

TEST(HexEscapesTest, RewritesOnlyShortStringEscapesKeepingTheLength) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case kCases[] = {
        {R"(s = "\x41\xc3\xa9")", R"(s = "\065\195\169")"},
        {R"(s = '\x41')", R"(s = '\065')"},
        {R"(s = "\x411")", R"(s = "\0651")"},      // a following digit stays apart
        {R"(s = "\\x41")", R"(s = "\\x41")"},      // escaped backslash
        {R"(s = "\"\x41")", R"(s = "\"\065")"},    // escaped quote does not end it
        {R"(s = "\xZZ\x4")", R"(s = "\xZZ\x4")"},  // not two hex digits
        {"-- \"\\x41\"\ns = 1", "-- \"\\x41\"\ns = 1"},
        {"--[==[ \"\\x41\" ]] ]==] s = \"\\x41\"", "--[==[ \"\\x41\" ]] ]==] s = \"\\065\""},
        {"s = [[\"\\x41\"]]", "s = [[\"\\x41\"]]"},
        {"s = [=[ ]] \"\\x41\" ]=]", "s = [=[ ]] \"\\x41\" ]=]"},
        {"t = a[ b ] s = \"\\x41\"", "t = a[ b ] s = \"\\065\""},
        {"--[ not long \"\\x41\"\ns = '\\x42'", "--[ not long \"\\x41\"\ns = '\\066'"},
        {"s = \"\\x4", "s = \"\\x4"},  // cut short: untouched, no overrun
    };
    // Streaming the source into the failure message shows which case failed.
    for (const Case& c : kCases) EXPECT_EQ(Rewritten(c.source), c.expected) << c.source;
}

TEST(HexEscapesTest, ChunksReadHexEscapesAsBytesAndKeepLineNumbers) {
    luakit::State state;
    luakit::StackMark mark(state);
    // Only s should become bytes; k's doubled backslash and l's long brackets keep "\x41" as
    // literal text.
    ASSERT_EQ(state.runString("s = \"\\x41\\xc3\\xa9\" k = '\\\\x41' l = [[\\x41]]"), 0)
        << state.errorMessage();
    lua_getglobal(state.raw(), "s");
    size_t length = 0;
    const char* s = lua_tolstring(state.raw(), -1, &length);
    EXPECT_EQ(std::string(s, length), "A\xc3\xa9");
    lua_getglobal(state.raw(), "k");
    EXPECT_STREQ(lua_tostring(state.raw(), -1), "\\x41");
    lua_getglobal(state.raw(), "l");
    EXPECT_STREQ(lua_tostring(state.raw(), -1), "\\x41");

    const std::string chunk = "s = \"\\xff\"\n\nerror('here')";
    ASSERT_NE(state.runBuffer(chunk.data(), chunk.size(), "@m.script"), 0);
    EXPECT_STREQ(state.errorMessage(), "m.script:3: here");
}

}  // namespace
