/*
 * Tests the string helpers: printf-style formatting into a new or a kept string, splitting paths
 * at either kind of slash, widening bytes, and decoding UTF-8 to UTF-16 with validation and
 * character counting. Malformed UTF-8 is checked twice. Without a log capture it gives an empty
 * result, and with a capture installed it ends in a panic.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/StringTools.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(StringFormat, FormatsAndKeepsLongTextsWhole) {
    EXPECT_EQ(String_Format("models/%s.model", "door"), "models/door.model");
    EXPECT_EQ(String_Format("row_%02d", 3), "row_03");
    EXPECT_EQ(String_Format("%s", ""), "");
    // Lengths just below, at and well above 1024; each must come back whole, not cut off.
    for (size_t length : {1023u, 1024u, 5000u}) {
        std::string text(length, 'x');
        EXPECT_EQ(String_Format("%s", text.c_str()), text) << length << " characters";
    }
}

// Shorter, longer and empty texts into one buffer, which keeps its storage
// for a shorter text.
TEST(StringFormat, FormatsIntoAKeptBuffer) {
    std::string out = "left over";
    String_FormatTo(out, "On_%s", "well");
    EXPECT_EQ(out, "On_well");
    const std::string longer(300, 'y');
    String_FormatTo(out, "On_%s_%d", longer.c_str(), 7);
    EXPECT_EQ(out, "On_" + longer + "_7");
    const char* storage = out.data();
    String_FormatTo(out, "%s", "short");
    EXPECT_EQ(out, "short");
    // The unchanged data pointer shows that formatting "short" reused the storage grown for the
    // 306-character text ("On_" + 300 + "_7").
    EXPECT_EQ(out.data(), storage);
    String_FormatTo(out, "%s", "");
    EXPECT_EQ(out, "");
}

TEST(StringPaths, PiecesOfPaths) {
    struct Case {
        const char* path;
        const char* dir;
        const char* noExtension;
        const char* name;
        const char* nameNoExtension;
        const char* extension;
    };
    // Columns: path, directory (up to and including the last slash or backslash, or the whole path
    // if it has none), path without extension, file name, file name without extension, extension.
    // For "a\\b/c.d" the last separator is the forward slash, giving "a\\b/" and "c.d".
    const Case cases[] = {
        {"images/a.b.png", "images/", "images/a.b", "a.b.png", "a.b", "png"},
        {"a/b/", "a/", "a/b/", "", "", ""},
        {"file", "file", "file", "file", "file", ""},
        {"", "", "", "", "", ""},
        {"a.b.c", "a.b.c", "a.b", "a.b.c", "a.b", "c"},
        {"name.", "name.", "name.", "name.", "name", ""},
        {"dir.x/file", "dir.x/", "dir", "file", "file", ""},
        {"maps\\w1\\map.xml", "maps\\w1\\", "maps\\w1\\map", "map.xml", "map", "xml"},
        {"a\\b/c.d", "a\\b/", "a\\b/c", "c.d", "c", "d"},
        {"/", "/", "/", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(String_GetPath(c.path), c.dir);
        EXPECT_EQ(String_RemoveExtension(c.path), c.noExtension);
        EXPECT_EQ(String_GetFileName(c.path, false), c.name);
        EXPECT_EQ(String_GetFileName(c.path, true), c.nameNoExtension);
        EXPECT_EQ(String_GetExtension(c.path), c.extension);
    }
}

TEST(StringWide, EveryByteBecomesTheCharacterOfItsValue) {
    // Each byte, including those above 127, becomes the wide character with the same numeric
    // value; no UTF-8 decoding takes place.
    EXPECT_EQ(String_To_WideString("C:\\a\xE9\xFF"), std::wstring(L"C:\\a\u00E9\u00FF"));
    EXPECT_EQ(String_To_WideString(""), std::wstring());
}

TEST(Utf8, WellFormedTextConverts) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
        {std::string("a\0\0", 3), u"a"},
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideString_FromUtf8(c.bytes), c.units) << c.bytes;
        EXPECT_TRUE(String_IsUtf8(c.bytes)) << c.bytes;
    }
}

TEST(Utf8, TheLengthCountsCharactersNotBytes) {
    const std::pair<std::string, size_t> cases[] = {
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2},
        {"\xD0\xB6\xD0\xB6", 2},
        {"", 0},
        {"a\xE9" "b", 3},  // a lone Windows-1252 byte counts as one
    };
    for (const auto& [bytes, length] : cases) EXPECT_EQ(String_Utf8Length(bytes), length) << bytes;
}

const char* const kMalformed[] = {
    "\xED\xA0\x80",      // a surrogate
    "\xC0\x80",          // overlong zero
    "\xC1\xBF",          // overlong
    "\xE0\x80\x80",      // overlong three-byte form
    "\xF0\x80\x80\x80",  // overlong four-byte form
    "\xF4\x90\x80\x80",  // above 10FFFF
    "\xF5\x80\x80\x80",  // illegal lead
    "\xF8\x88\x80\x80\x80",
    "\x80",              // a trailing byte alone
    "\xC3\x28",          // a bad trailing byte
    "ab\xE2\x82",        // truncated at the end
    "\xC3",
};

// Each malformed input converts to an empty string and fails validation. No LogCapture is active
// here; the next test adds one.
TEST(Utf8, MalformedTextGivesNothingWithoutALog) {
    for (const char* bytes : kMalformed) {
        EXPECT_EQ(WideString_FromUtf8(bytes), u"") << bytes;
        EXPECT_FALSE(String_IsUtf8(bytes)) << bytes;
    }
}

TEST(Utf8, MalformedTextIsFatal) {
    // With the capture installed, the same kind of input panics, and the message names
    // WideString_FromUtf8 and a failed condition.
    testsupport::LogCapture log;
    EXPECT_PANIC(WideString_FromUtf8("\xED\xA0\x80"), "WideString_FromUtf8.*false");
    EXPECT_PANIC(WideString_FromUtf8("ok\xF0\x9F\x98"), "WideString_FromUtf8.*false");
}

}  // namespace
