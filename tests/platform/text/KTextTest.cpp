/*
 * Checks the fixed-table text face: how measuring, drawing, hit testing and locating turn a glyph
 * table's advances, kerning pairs, spacing and space extra into pen positions, and how extended
 * glyphs choose a page and offsets. Each test works on the fixture's Face, whose drawn quads
 * collect in Batch and whose x positions QuadXs lists. The expected values fit a 10-pixel advance
 * for the fixture's glyphs. Some tests set class-wide settings such as KText::extendedGlyphs
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/KText.h"
#include "tests/platform/text/TextFixture.h"

using namespace texttest;

namespace {

using KTextDrawing = FixedFaceTest;

TEST_F(KTextDrawing, MeasuringInUtf32LeavesOutExactlyTheKerningAndSpaceTerms) {
    Face.kerningPairs[{'A', 'V'}] = -2;
    Face.setSpaceExtra(3);
    const uint32_t wide[] = {'A', 'V', ' ', 'A', 0};
    // UTF-32 sums the four plain advances, 40, with neither the kerning nor the space extra.
    EXPECT_EQ(Face.measureText(wide, 0, 1, KTEXT_ENC_UTF32), 40);
    // The default encoding subtracts the 2 of the kerned "AV" pair and adds 3 for the space.
    EXPECT_EQ(Face.measureText("AV A", 0, 1, -1), 40 - 2 + 3);
    // Spacing 0.5 per character adds 2 over four characters, and the zoom of 2 then doubles the
    // whole sum.
    EXPECT_EQ(Face.measureText("AV A", 0.5f, 2, -1), (42 - 2 + 3) * 2);
    EXPECT_EQ(Face.measureTextPrefix("AV A", 3, 0, 1), 30);  // neither term
    // A text cut inside a UTF-8 sequence measures as the part before it.
    EXPECT_EQ(Face.measureText("a\xE2\x82", 0, 1, -1), 10);

    // drawTextF follows the default-encoding measure; drawText ignores kerning.
    Face.drawTextF("AVA", 0, 0, 0, 2, -1);
    // At zoom 2 each advance is 20 and the AV kerning is -4: A at 0, V at 20 - 4 = 16, the last A
    // at 16 + 20 = 36.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 16, 36}));
    EXPECT_EQ(Batch->Quads[0].zoom, 2);
    EXPECT_EQ(Batch->Quads[0].centreX, -5);  // zoomed about the glyph's top-left
    EXPECT_EQ(Batch->Quads[0].centreY, -10);
    Batch->Clear();
    Face.drawText("AV A", 0, 0, 0, -1);
    // Without kerning the pens step by 10, and the space's extra 3 puts the last A at 30 + 3 = 33.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 10, 20, 33}));
}

TEST_F(KTextDrawing, HalfPixelPensRoundUpInDrawTextAndDownInDrawTextRight) {
    Face.drawText("ab", 0, 7, 0.5f, -1);
    // The second pen is 10 + 0.5 = 10.5, drawn at 11.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 11}));
    EXPECT_EQ(Batch->Quads[0].dy, 7);
    EXPECT_EQ(Batch->Quads[0].sx2 - Batch->Quads[0].sx1, 10);  // right edge inclusive in the record
    Batch->Clear();
    Face.drawTextRight("ab", 21, 0, 0.5f);
    // Unrounded, 'b' starts at 21 - 0.5 - 10 = 10.5, floored to 10, and 'a' starts at 10.5 - 0.5 -
    // 10 = 0.
    EXPECT_EQ(QuadXs(), (std::vector<float>{10, 0}));  // last character first
    Batch->Clear();
    Face.drawTextRightF("ab", 21, 0, 0.5f);
    // The F variant keeps the half pixel.
    EXPECT_EQ(QuadXs(), (std::vector<float>{10.5f, 0}));
}

TEST_F(KTextDrawing, FirstRecordOfACodeWinsAndMissingCharactersKeepTheirIndex) {
    // The two 'A' records advance 7 and 12, and lookups use the first.
    Glyphs = {Glyph('A', 7), Glyph('A', 12), Glyph(' ', 10), Glyph('b', 10), Glyph(0x4E00, 9), Glyph(0x10400, 8),
              KTextGlyph{}};
    Face.setGlyphTable(Glyphs.data());
    EXPECT_EQ(Face.getCharAdvance('A', 0), 7);
    // Spacing 1 is added to the CJK glyph's advance of 9, giving 10.
    EXPECT_EQ(Face.getCharAdvance(0x4E00, 1), 10);
    EXPECT_EQ(Face.getCharAdvance(0x10400, 0), 8);
    EXPECT_FALSE(Face.hasGlyph('c'));
    EXPECT_FALSE(Face.hasGlyph(0x4E01));
    EXPECT_EQ(Face.getCharAdvance(0, 0), 0);

    // "c" has no glyph: it takes no room but still counts.
    EXPECT_EQ(Face.measureText("Acb", 0, 1, -1), 17);
    // The spans are A [0,7), c [7,7) and b [7,17), so point 8 lies in b and the result is index 2,
    // not 1.
    EXPECT_EQ(Face.hitTestChar("Acb", 0, 0, 0, 0, 8, false, -1), 2);
    int x1, x2;
    ASSERT_TRUE(Face.locateChar("Acb", 0, 0, 0, 0, 2, &x1, &x2, -1));
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(x2, 17);
    Face.drawText("Acb", 0, 0, 0, -1);
    // Only A and b make quads, and b's pen is 7 because c takes no room.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 7}));
}

TEST_F(KTextDrawing, SpacingGapsLieInNoSpan) {
    // Spans are [pen, pen + advance); the spacing after them belongs to none.
    EXPECT_EQ(Face.hitTestChar("ab", 0, 0, 0, 4, 12, false, -1), -1);
    // With the flag set, the same miss returns 2, the text's length.
    EXPECT_EQ(Face.hitTestChar("ab", 0, 0, 0, 4, 12, true, -1), 2);
    EXPECT_EQ(Face.hitTestChar("ab", 0, 0, 0, 4, 14, false, -1), 1);
    float left, right;
    ASSERT_TRUE(Face.locateCharF("ab", 0.25f, 0, 0, 0.5f, 1, &left, &right, -1));
    // The sum is the start of 0.25, plus 10 for 'a', plus 0.5 spacing.
    EXPECT_EQ(left, 10.75f);
    int x1, x2;
    ASSERT_TRUE(Face.locateChar("ab", 0, 0, 0, 0.5f, 1, &x1, &x2, -1));
    EXPECT_EQ(x1, 11);  // 10.5 rounds up
    EXPECT_FALSE(Face.locateChar("ab", 5, 0, 0, 0, 3, &x1, &x2, -1));
    // Index 3 is past the end of "ab", so the call fails and sets both edges to the starting x, 5.
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(x2, 5);
}

TEST_F(KTextDrawing, ExtendedGlyphsUseTheirOwnPageAndOffsets) {
    RecordingGraphic page3;
    Face.setPageGraphic(3, &page3);
    Face.setPageGraphic(8, &page3);  // ignored
    Face.setPageExtraAdvance(3, 1);
    Glyphs = {Glyph('A', 10, 0, 3, 2, 5), Glyph('B', 10), KTextGlyph{}};
    Face.setGlyphTable(Glyphs.data());

    // Without extended glyphs every glyph comes from page 0, offsets ignored.
    Face.drawText("BA", 0, 0, 0, -1);
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 10}));
    EXPECT_EQ(Batch->Quads[1].page, &Page);
    EXPECT_EQ(Batch->Quads[1].dy, 0);
    EXPECT_EQ(Face.getCharAdvance('A', 0), 10);

    KText::extendedGlyphs = true;
    Batch->Clear();
    Face.drawText("BAB", 0, 0, 0, -1);
    // The x offset moves the pen (not for a text's first character), the
    // y offset the glyph; a change of page ends the running batch.
    EXPECT_EQ(QuadXs(), (std::vector<float>{0, 12, 23}));
    EXPECT_EQ(Batch->Quads[1].page, &page3);
    EXPECT_EQ(Batch->Quads[1].dy, 5);
    // There are three batches because each glyph's page differs from its neighbour's.
    EXPECT_EQ(Batch->Events, (std::vector<std::string>{"begin", "quad", "end", "begin", "quad", "end", "begin",
                                                       "quad", "end"}));
    // The advance is 10, plus 1 page extra, plus the 2-pixel x offset.
    EXPECT_EQ(Face.getCharAdvance('A', 0), 13);
    // The first character gets no x offset, so A counts 10 + 1 and B counts 10.
    EXPECT_EQ(Face.measureText("AB", 0, 1, -1), 21);
}

TEST_F(KTextDrawing, NumbersPrintAtMostFifteenCharacters) {
    Face.drawNumber(-1234567890123456789L, 0, 0, 0);
    // The value has 20 characters including the sign, but only 15 quads are drawn.
    EXPECT_EQ(Batch->Quads.size(), 15u);
    Batch->Clear();
    Face.drawNumberRight(42, 100, 0, 0);
    // Digits are laid right to left from 100: '2' at 90, then '4' at 80.
    EXPECT_EQ(QuadXs(), (std::vector<float>{90, 80}));
    Batch->Clear();
    Face.drawNumberCenteredF(123, 0, 40, 0, 0);  // (40 - 30) / 2 to the left
    EXPECT_EQ(QuadXs(), (std::vector<float>{5, 15, 25}));
}

TEST_F(KTextDrawing, GlyphsOnAnUnusablePageCountAsMissing) {
    KText::extendedGlyphs = true;
    // Page 9, page 2 (which has no graphic in this test) and page -1 make A, B and C missing; D
    // stays on page 0.
    Glyphs = {Glyph('A', 10, 0, 9), Glyph('B', 10, 0, 2), Glyph('C', 10, 0, -1), Glyph('D', 10), KTextGlyph{}};
    Face.setGlyphTable(Glyphs.data());
    for (int code : {'A', 'B', 'C'}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Face.hasGlyph(code));
        EXPECT_EQ(Face.getCharAdvance(code, 0), 0);
    }
    // Only D's 10 counts.
    EXPECT_EQ(Face.measureText("ABCD", 0, 1, -1), 10);
    Face.drawText("ABCD", 0, 0, 0, -1);
    ASSERT_EQ(Batch->Quads.size(), 1u);
    EXPECT_EQ(Batch->Quads[0].page, &Page);
}

TEST_F(KTextDrawing, ColourAndBlendModeReachEveryPage) {
    Face.setTextColor(0.5f, 0.25f, 1, 1);
    Face.setTextBlendMode(2);
    RecordingGraphic later;
    Face.setPageGraphic(1, &later);
    // A page added later still receives the colour and blend mode that were set before it.
    EXPECT_EQ(later.calls, (std::vector<std::string>{"setModulateColor 0.5 0.25 1 1", "setBlendMode 2"}));
    Face.setTextTint(0, 0, 0, 0.5f);
    // The tint replaces the modulate colour on every page.
    EXPECT_EQ(Page.calls.back(), "setModulateColor 0 0 0 0.5");
    EXPECT_EQ(later.calls.back(), "setModulateColor 0 0 0 0.5");

    Face.setOpacity(0.25f);
    Face.drawText("a", 0, 0, 0, -1);
    // The face's opacity is carried into each quad record.
    EXPECT_EQ(Batch->Quads[0].opacity, 0.25f);
}

TEST_F(KTextDrawing, WithoutAGlyphTableNothingMeasuresOrDraws) {
    Face.setGlyphTable(nullptr);
    EXPECT_EQ(Face.getFontHeight(), 0);
    EXPECT_EQ(Face.measureText("abc", 0, 1, -1), 0);
    Face.drawText("abc", 0, 0, 0, -1);
    Face.drawParagraph("abc", 0, 100, 0, 0, 0, -1);
    EXPECT_TRUE(Batch->Quads.empty());
    EXPECT_EQ(Face.hitTestChar("abc", 10, 0, 0, 0, 50, false, -1), -1);
    // The start x is 10. With the flag set, point 50, to the right, returns the length 3, and
    // point 5, left of the start, returns 0.
    EXPECT_EQ(Face.hitTestChar("abc", 10, 0, 0, 0, 50, true, -1), 3);
    EXPECT_EQ(Face.hitTestChar("abc", 10, 0, 0, 0, 5, true, -1), 0);
    EXPECT_EQ(Face.measureParagraphHeight("abc", 0, 100, 0, 0, 0, -1), 0);
    EXPECT_EQ(Face.hitTestParagraph("abc", 0, 0, 100, 100, 0, 0, 0, 0, 5, 5, -1), -1);
}

TEST(KTextDefaults, ClassSettingsStartAsBytesWithoutExtendedGlyphs) {
    EXPECT_EQ(KText::defaultEncoding, KTEXT_ENC_BYTE);
    EXPECT_FALSE(KText::extendedGlyphs);
    KText text;
    EXPECT_EQ(text.getDefaultEncoding(), KTEXT_ENC_BYTE);
    EXPECT_EQ(text.getLineSpacing(), 0);
}

}  // namespace
