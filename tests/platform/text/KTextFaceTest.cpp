#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/KTextFace.h"
#include "tests/platform/text/TextFixture.h"

using namespace texttest;

namespace {

struct DecodeCase {
    const char* name;
    int encoding;
    std::vector<uint32_t> units;  // code units, without the terminator
    std::vector<int> codes;       // characters read forward
    std::vector<int> positions;   // position after each
    int length;                   // textLength: stray continuation bytes and high surrogates do not count
};

// Code units of any width, terminated, as the decoder reads them.
std::vector<uint8_t> Pack(int encoding, const std::vector<uint32_t>& units) {
    const size_t width = encoding == KTEXT_ENC_UTF32 ? 4 : encoding >= KTEXT_ENC_UTF16 ? 2 : 1;
    std::vector<uint8_t> bytes((units.size() + 1) * width, 0);
    for (size_t i = 0; i < units.size(); ++i) {
        if (width == 1) bytes[i] = static_cast<uint8_t>(units[i]);
        if (width == 2) {
            const auto unit = static_cast<uint16_t>(units[i]);
            std::memcpy(&bytes[i * 2], &unit, 2);
        }
        if (width == 4) std::memcpy(&bytes[i * 4], &units[i], 4);
    }
    return bytes;
}

TEST(KTextFaceDecode, ReadsEveryEncodingForwardAndBackward) {
    const DecodeCase cases[] = {
        {"byte", KTEXT_ENC_BYTE, {0x41, 0xE9}, {0x41, 0xE9}, {1, 2}, 2},
        {"utf8 one to four bytes",
         KTEXT_ENC_UTF8,
         {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
         {0x41, 0xE9, 0x20AC, 0x1F600},
         {1, 3, 6, 10},
         4},
        {"utf8 stray bytes stand for themselves", KTEXT_ENC_UTF8, {0x80, 0xF8, 0x41}, {0x80, 0xF8, 0x41}, {1, 2, 3}, 2},
        {"utf16 pair and lone surrogates",
         KTEXT_ENC_UTF16,
         {0xD83D, 0xDE00, 0xD800, 0x41, 0xDC00},
         {0x1F600, 0xD800, 0x41, 0xDC00},
         {2, 3, 4, 5},
         3},
        {"utf16 little-endian", KTEXT_ENC_UTF16LE, {0xD83D, 0xDE00, 0x20AC}, {0x1F600, 0x20AC}, {2, 3}, 2},
        {"utf16 big-endian swaps every unit",
         KTEXT_ENC_UTF16BE,
         {0x3DD8, 0x00DE, 0xAC20},
         {0x1F600, 0x20AC},
         {2, 3},
         2},
        {"utf32", KTEXT_ENC_UTF32, {0x1F600, 0x41}, {0x1F600, 0x41}, {1, 2}, 2},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> text = Pack(c.encoding, c.units);
        int position = 0;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(KTextFace::decodeChar(&position, text.data(), c.encoding, true), c.codes[i]);
            EXPECT_EQ(position, c.positions[i]);
        }
        EXPECT_EQ(KTextFace::decodeChar(&position, text.data(), c.encoding, true), 0);
        EXPECT_EQ(KTextFace::textLength(text.data(), c.encoding), c.length);

        // Backward from the end lands on the first unit of each character.
        position = static_cast<int>(c.units.size());
        for (size_t i = c.codes.size(); i-- > 0;) {
            EXPECT_EQ(KTextFace::decodeChar(&position, text.data(), c.encoding, false), c.codes[i]);
            EXPECT_EQ(position, i == 0 ? 0 : c.positions[i - 1]);
        }
        EXPECT_EQ(KTextFace::decodeChar(&position, text.data(), c.encoding, false), 0);
        EXPECT_EQ(position, 0);
    }
}

TEST(KTextFaceDecode, TruncatedUtf8EndsTheTextAtItsTerminator) {
    const char text[] = "a\xE2\x82";
    int position = 1;
    EXPECT_EQ(KTextFace::decodeChar(&position, text, KTEXT_ENC_UTF8, true), 0);
    // The position stays on the terminator, never past it.
    EXPECT_EQ(position, 3);
}

// ---- paragraph layout over a face of 10-pixel characters, 20-pixel lines ----

using KTextParagraph = FixedFaceTest;

TEST_F(KTextParagraph, EmptyTextIsOneLineAndLocatesTheCursorOnIt) {
    EXPECT_EQ(Face.measureParagraphHeight("", 0, 100, 5, KTEXT_ALIGN_LEFT, 0, -1), 20);
    EXPECT_EQ(Face.measureParagraphWidth("", 0, 100, 5, KTEXT_ALIGN_LEFT, 0, -1), 0);
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    ASSERT_TRUE(Face.locateParagraphCursor("", 30, 5, 130, 200, KTEXT_ALIGN_LEFT, 4, 7, 0, 0, &x1, &y1, &x2, &y2, -1));
    EXPECT_EQ(x1, 34);  // x1 + scrollX
    EXPECT_EQ(x2, 44);  // the space glyph's width
    EXPECT_EQ(y1, 7);   // relative to the box's top, plus scrollY
    EXPECT_EQ(y2, 27);
}

TEST_F(KTextParagraph, LineFeedEndsALineAndCountsAsACharacter) {
    EXPECT_EQ(Face.measureParagraphHeight("a\nb", 0, 100, 0, KTEXT_ALIGN_LEFT, 0, -1), 40);
    int x1, y1, x2, y2;
    ASSERT_TRUE(Face.locateParagraphCursor("a\nb", 0, 0, 100, 100, 0, 0, 0, 0, 1, &x1, &y1, &x2, &y2, -1));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 0);
    ASSERT_TRUE(Face.locateParagraphCursor("a\nb", 0, 0, 100, 100, 0, 0, 0, 0, 2, &x1, &y1, &x2, &y2, -1));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 20);
    ASSERT_TRUE(Face.locateParagraphCursor("a\nb", 0, 0, 100, 100, 0, 0, 0, 0, 3, &x1, &y1, &x2, &y2, -1));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 20);
    EXPECT_FALSE(Face.locateParagraphCursor("a\nb", 0, 0, 100, 100, 0, 0, 0, 0, 4, &x1, &y1, &x2, &y2, -1));
}

TEST_F(KTextParagraph, WideWordBreaksOnlyWhenBreakingAnywhere) {
    struct Case {
        const char* text;
        int alignment;
        int width;
        int height;
    } cases[] = {
        {"abcdefghij", KTEXT_ALIGN_LEFT, 35, 20},              // one word wider than the box stays whole
        {"abcdefghij", KTEXT_ALIGN_JUSTIFY, 35, 20},
        {"abcdefghij", KTEXT_ALIGN_JUSTIFY_ANYWHERE, 35, 80},  // abc def ghi j
        {"ab  cd", KTEXT_ALIGN_JUSTIFY_ANYWHERE, 25, 40},      // the spaces at the break go
        {"ab  cd", KTEXT_ALIGN_JUSTIFY_VERBATIM, 25, 60},      // they stay: "ab", "  ", "cd"
        {"ab\xE4\xB8\x80" "cdef", KTEXT_ALIGN_LEFT, 45, 40},   // after a CJK character any break will do
        {"abxcdef", KTEXT_ALIGN_LEFT, 45, 20},
        {"abc", KTEXT_ALIGN_JUSTIFY_ANYWHERE, 5, 60},          // narrower than one character
        {" a b", KTEXT_ALIGN_JUSTIFY_VERBATIM, 5, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(c.alignment));
        EXPECT_EQ(Face.measureParagraphHeight(c.text, 0, c.width, 0, c.alignment, 0, -1), c.height);
    }
}

TEST_F(KTextParagraph, SpacesAtAWrapAreTrimmedBeforePlacingTheLines) {
    // "ab  cd" wraps after "ab" in a 35-pixel box; neither line keeps a space,
    // so each is 20 wide, and a kept space would draw a quad of its own.
    struct Case {
        int alignment;
        std::vector<float> xs;
    } cases[] = {
        {KTEXT_ALIGN_LEFT, {0, 10, 0, 10}},
        {KTEXT_ALIGN_RIGHT, {15, 25, 15, 25}},
        {KTEXT_ALIGN_CENTER, {8, 18, 8, 18}},  // 7.5 rounds up
        {KTEXT_ALIGN_JUSTIFY, {0, 10, 0, 10}},  // no space left inside "ab" to spread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment));
        Batch->Clear();
        Face.drawParagraph("ab  cd", 0, 35, 0, c.alignment, 0, -1);
        EXPECT_EQ(QuadXs(), c.xs);
        ASSERT_EQ(Batch->Quads.size(), 4u);
        EXPECT_EQ(Batch->Quads[1].dy, 0);
        EXPECT_EQ(Batch->Quads[2].dy, 20);
    }
}

TEST_F(KTextParagraph, OverlongSourceLineKeepsItsFirst4094Characters) {
    // The characters past the working buffer take no room but still count.
    const std::string text = std::string(5000, 'a') + "\nb";
    EXPECT_EQ(Face.measureParagraphWidth(text.c_str(), 0, 100000, 0, KTEXT_ALIGN_LEFT, 0, -1), 40940);
    EXPECT_EQ(Face.hitTestParagraph(text.c_str(), 0, 0, 100000, 100, 0, 0, 0, 0, 5, 25, -1), 5001);
}

TEST_F(KTextParagraph, JustificationSpreadsEveryLineButTheLast) {
    Face.drawParagraph("aa bb cc", 0, 55, 0, KTEXT_ALIGN_JUSTIFY, 0, -1);
    // First line "aa bb": the 5 spare pixels go to its one space.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 10, 20, 35, 45, 0, 10}));
    EXPECT_EQ(Batch->Quads[5].dy, 20);

    Batch->Clear();
    Face.drawParagraph("abcde", 0, 35, 0, KTEXT_ALIGN_JUSTIFY_ANYWHERE, 0, -1);
    // "abc" spread over its characters: 5 spare pixels over two gaps.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 13, 25, 0, 10}));
}

TEST_F(KTextParagraph, AlignmentsPlaceEachLine) {
    Face.drawParagraph("ab\ncde", 10, 110, 0, KTEXT_ALIGN_RIGHT, 0, -1);
    EXPECT_EQ(QuadXs(), (std::vector<float>{90, 100, 80, 90, 100}));
    Batch->Clear();
    Face.drawParagraph("abc", 10, 45, 0, KTEXT_ALIGN_CENTER, 0, -1);
    EXPECT_EQ(QuadXs(), (std::vector<float>{13, 23, 33}));  // 12.5 rounds up
    EXPECT_EQ(Face.measureParagraphWidth("ab\ncde", 0, 100, 0, KTEXT_ALIGN_LEFT, 0, -1), 30);
}

TEST_F(KTextParagraph, HitTestCountsCharactersOfTheWholeText) {
    const char* text = "a\nbc";
    EXPECT_EQ(Face.hitTestParagraph(text, 0, 0, 100, 100, 0, 0, 0, 0, 15, 25, -1), 3);
    EXPECT_EQ(Face.hitTestParagraph(text, 0, 0, 100, 100, 0, 0, 0, 0, 5, 5, -1), 0);
    EXPECT_EQ(Face.hitTestParagraph(text, 0, 0, 100, 100, 0, 0, 0, 0, 90, 5, -1), 1);   // clamped to the line end
    EXPECT_EQ(Face.hitTestParagraph(text, 0, 0, 100, 100, 0, 0, 0, 0, 5, 100, -1), -1);  // below every line
    // Scrolling moves the lines.
    EXPECT_EQ(Face.hitTestParagraph(text, 0, 0, 100, 100, 0, 10, 20, 0, 25, 45, -1), 3);
}

TEST_F(KTextParagraph, HitTestCharClampsOnlyWhenAsked) {
    struct Case {
        int px;
        bool clamp;
        int index;
    } cases[] = {{5, true, 0}, {5, false, -1}, {100, true, 3}, {100, false, -1}, {25, false, 1}, {40, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        EXPECT_EQ(Face.hitTestChar("abc", 10, 0, 0, 0, c.px, c.clamp, -1), c.index);
    }
}

TEST_F(KTextParagraph, CentredTextWiderThanItsRangeStartsLeftOfIt) {
    // 3 x 10.5 = 31.5 measures 31; (0 - 31) / 2 rounds toward zero.
    Face.drawTextCentered("abc", 0, 0, 0, 0.5f);
    ASSERT_EQ(Batch->Quads.size(), 3u);
    EXPECT_EQ(Batch->Quads[0].dx, -15);
}

TEST_F(KTextParagraph, CursorDrawingCallsBackAroundTheCursorGlyph) {
    struct Log {
        RecordingBatch* batch;
        std::vector<std::vector<float>> cells;
    } log{Batch, {}};
    auto callback = [](KTextFace*, void* user, int phase, float x1, float y1, float x2, float y2) {
        auto* l = static_cast<Log*>(user);
        l->batch->Events.push_back("cursor " + std::to_string(phase));
        l->cells.push_back({x1, y1, x2, y2});
    };
    Face.drawTextWithCallback("abc", 0, 0, 100, 15, 10, 0, 0, 1, callback, &log, -1);
    EXPECT_EQ(Batch->Events, (std::vector<std::string>{"begin", "quad", "end", "cursor 0", "begin", "quad", "end",
                                                       "cursor 1", "begin", "quad", "end", "cursor 2"}));
    // The cell is clipped to the rectangle; glyphs are cut at its bottom.
    EXPECT_EQ(log.cells[0], (std::vector<float>{20, 0, 30, 15}));
    EXPECT_EQ(Batch->Quads[1].sy2, 15);

    // A cursor after the last character is drawn with the space glyph, and
    // drawing stops at the clip rectangle's right edge.
    Batch->Clear();
    log.cells.clear();
    Face.drawTextWithCallback("abc", 0, 0, 25, 20, 0, 0, 0, 3, callback, &log, -1);
    EXPECT_EQ(Batch->Quads.size(), 3u);
    EXPECT_EQ(Batch->Quads[2].sx2 - Batch->Quads[2].sx1, 5);  // "c" cut at 25
    EXPECT_TRUE(log.cells.empty());                          // the end position lies outside
    Face.drawTextWithCallback("ab", 0, 0, 100, 20, 0, 0, 0, 2, callback, &log, -1);
    ASSERT_EQ(log.cells.size(), 3u);
    EXPECT_EQ(log.cells[0], (std::vector<float>{20, 0, 30, 20}));
}

TEST_F(KTextParagraph, CursorParagraphClipsLinesToTheBox) {
    std::vector<std::vector<float>> cells;
    auto callback = [](KTextFace*, void* user, int, float x1, float y1, float x2, float y2) {
        static_cast<std::vector<std::vector<float>>*>(user)->push_back({x1, y1, x2, y2});
    };
    // The second line starts at 20 and is cut at the box's bottom, 30.
    Face.drawParagraphWithCursor("ab\ncd", 0, 0, 100, 30, KTEXT_ALIGN_LEFT, 0, 0, 0, 3, callback, &cells, -1);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::vector<float>{0, 20, 10, 30}));
    ASSERT_EQ(Batch->Quads.size(), 4u);
    EXPECT_EQ(Batch->Quads[2].dy, 20);
    EXPECT_EQ(Batch->Quads[2].sy2 - Batch->Quads[2].sy1, 10);

    // Scrolled up by a line, the first line draws nothing and the second
    // moves to the top.
    Batch->Clear();
    cells.clear();
    Face.drawParagraphWithCursor("ab\ncd", 0, 0, 100, 30, KTEXT_ALIGN_LEFT, 0, -20, 0, 3, callback, &cells, -1);
    ASSERT_EQ(Batch->Quads.size(), 2u);
    EXPECT_EQ(Batch->Quads[0].dy, 0);
    EXPECT_EQ(cells[0], (std::vector<float>{0, 0, 10, 20}));
}

}  // namespace
