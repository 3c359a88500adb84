/*
 * Checks WrapTextRows, which splits text into rows no wider than a box using a given measuring
 * function, and Utf8CharacterLength. Widths come from TenPerByte, 10 pixels a byte, so a row fits
 * only while its byte count times 10 stays below the box width. Each result reports whether the
 * text fits whole, its rows, and the words too long for any row.
 */
#include "engine/widget/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every byte 10 pixels wide.
float TenPerByte(const std::string& s) { return 10.0f * static_cast<float>(s.size()); }

// name labels failures. characterWords wraps at every character instead of at spaces. tooLong
// lists the words expected to be reported as wider than the box.
struct WrapCase {
    const char* name;
    std::string text;
    uint32_t boxWidth;
    bool characterWords;
    bool whole;
    std::vector<std::string> rows;
    std::vector<std::string> tooLong;
};

// At 250 px, this is wider than the 200 px box used below.
const std::string kLong(25, 'x');   // 250 px
// kA and kI are two different three-byte characters. Side by side they measure 60 px, more than
// the 40 px box used with them.
const std::string kA = "\xE3\x81\x82";  // three bytes, 30 px
const std::string kI = "\xE3\x81\x84";

TEST(TextWrap, BreaksByTheTable) {
    const std::vector<WrapCase> cases = {
        {"three words, third on row two", "aaaaaaaaa bbbbbbbbb ccccccccc", 200, false, false,
         {"aaaaaaaaa bbbbbbbbb", "ccccccccc"}, {}},
        {"just below the box fits whole", "aaaaaaaaa bbbbbbbbb", 200, false, true, {"aaaaaaaaa bbbbbbbbb"}, {}},
        {"exactly the box does not fit", "aaaaaaaaa bbbbbbbbbb", 200, false, false, {"aaaaaaaaa", "bbbbbbbbbb"}, {}},
        {"too long a word gets its own row", "ab " + kLong + " cd", 200, false, false, {"ab", kLong, "cd"}, {kLong}},
        {"characters as words never warn", kLong, 200, true, false, {std::string(19, 'x'), std::string(6, 'x')}, {}},
        {"hash breaks", "ab#cd", 200, false, false, {"ab", "cd"}, {}},
        {"two hashes give an empty row", "ab##cd", 200, false, false, {"ab", "", "cd"}, {}},
        {"a second space stays with the row before", "aaaaaaaaa  bbbbbbbbb", 150, false, false,
         {"aaaaaaaaa ", "bbbbbbbbb"}, {}},
        {"multibyte characters", kA + kI, 40, true, false, {kA, kI}, {}},
        {"a truncated last character ends at the text's end", kA + "\xE3\x81", 40, true, false, {kA, "\xE3\x81"}, {}},
        {"a lone lead byte of four", "\xF0", 5, true, false, {"\xF0"}, {}},
    };
    // In the third row, 20 bytes give 200 px, equal to the box, so that text doesn't fit. With
    // characters as words, 19 x's (190 px) make the first row.
    for (const WrapCase& c : cases) {
        const sTextWrap wrap = WrapTextRows(c.text, c.boxWidth, c.characterWords, TenPerByte);
        EXPECT_EQ(wrap.Whole, c.whole) << c.name;
        EXPECT_EQ(wrap.Rows, c.rows) << c.name;
        EXPECT_EQ(wrap.TooLong, c.tooLong) << c.name;
    }
}

TEST(TextWrap, MeasuresTruncatedWidths) {
    // 199.9 truncates to 199, below 200.
    const auto almost = [](const std::string& s) { return s == "a b" ? 199.9f : 300.0f; };
    EXPECT_EQ(WrapTextRows("a b", 200, false, almost).Whole, true);
    const auto rowsOnly = [](const std::string& s) { return s.size() <= 3 ? 199.9f : 300.0f; };
    // The whole text measures 300, so it isn't whole. Each row of at most three bytes measures
    // 199.9, which truncates to 199 and fits.
    EXPECT_EQ(WrapTextRows("a b#c", 200, false, rowsOnly).Rows, (std::vector<std::string>{"a b", "c"}));
}

TEST(TextWrap, LeadBytesGiveTheCharacterLength) {
    EXPECT_EQ(Utf8CharacterLength('a'), 1u);
    EXPECT_EQ(Utf8CharacterLength(0xC3), 2u);
    EXPECT_EQ(Utf8CharacterLength(0xE3), 3u);
    EXPECT_EQ(Utf8CharacterLength(0xF0), 4u);
}

}  // namespace
