#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/text/KTextFace.h"

// One glyph of a bitmap font; an array of them ends with a record whose code
// is 0. The layout is the font tools' binary record, so it stays 28 bytes.
struct KTextGlyph {
    int32_t code;      // character code (unsigned)
    int16_t sx1, sy1;  // top-left of the glyph in its page
    int16_t sx2, sy2;  // bottom-right, inclusive
    int16_t advance;   // pen advance in pixels
    int16_t height;    // line height; only the first record's counts
    int32_t page;      // page picture 0-7
    int32_t xOffset;   // added to the pen before placing (not for a text's first character)
    int32_t yOffset;   // added to the line's y
};
static_assert(sizeof(KTextGlyph) == 28, "KTextGlyph is a 28-byte record");

// Bitmap text: glyph rectangles cut from up to eight page pictures. The
// loader owns the pictures and the glyph table; KText only indexes them.
class KText : public KTextFace {
public:
    KText() = default;
    ~KText() override = default;
    KText(const KText&) = delete;
    KText& operator=(const KText&) = delete;

    // Replaces the glyph source and rebuilds the index; null leaves the text
    // without glyphs.
    void setGlyphTable(const KTextGlyph* table);
    void setPageGraphic(int page, KGraphic* graphic);
    void setPageExtraAdvance(int page, float extra);

    int getDefaultEncoding() override;
    int getFontHeight() override;
    float measureText(const void* text, float spacing, float scale, int encoding) override;
    float measureTextPrefix(const void* text, int count, float spacing, float scale) override;
    float getCharAdvance(int code, float spacing) override;
    float getCharXOffset(int code) override;
    void drawText(const void* text, int x, int y, float spacing, int encoding) override;
    void drawTextRight(const void* text, int xRight, int y, float spacing) override;
    void drawTextWithCallback(const void* text, int clipX1, int clipY1, int clipX2, int clipY2, int x, int y,
                              float spacing, int cursorIndex, KTextDrawCallback callback, void* userValue,
                              int encoding) override;
    bool locateChar(const void* text, int x1, int x2, int xOffset, float spacing, int index, int* outX1,
                    int* outX2, int encoding) override;
    int hitTestChar(const void* text, int x1, int x2, int xOffset, float spacing, int px, bool clamp,
                    int encoding) override;
    void drawTextF(const void* text, float x, float y, float spacing, float scale, int encoding) override;
    void drawTextRightF(const void* text, float xRight, float y, float spacing) override;
    void drawTextWithCallbackF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2, float x,
                               float y, float spacing, int cursorIndex, KTextDrawCallback callback,
                               void* userValue, int encoding) override;
    bool locateCharF(const void* text, float x1, float x2, float xOffset, float spacing, int index, float* outX1,
                     float* outX2, int encoding) override;
    int hitTestCharF(const void* text, float x1, float x2, float xOffset, float spacing, float px, bool clamp,
                     int encoding) override;
    bool hasGlyph(int code) override;

    // Advance corrections between two characters, filled by the font loader.
    std::map<std::pair<int, int>, int> kerningPairs;

    // Class-wide: the encoding for -1, and whether glyphs use their own page
    // and offsets (otherwise page 0, no offsets).
    static int defaultEncoding;
    static bool extendedGlyphs;

protected:
    bool hasGlyphSource() override;
    bool placeGlyph(int code, int index, float spacing, KTextPlacedGlyph* out) override;

private:
    // The record of a code, or null when it has none or its page is unusable.
    const KTextGlyph* findGlyph(int code) const;
    int pageOf(const KTextGlyph& glyph) const { return extendedGlyphs ? glyph.page : 0; }
    float offsetTerm(const KTextGlyph& glyph, int index) const;
    float step(const KTextGlyph& glyph, float spacing) const;
    float spaceTerm(int code) const { return code == 32 ? SpaceExtra : 0.0f; }
    float kerningTerm(int code, int nextCode) const;
    // Sum of offset terms and steps; with `full` also space and kerning terms.
    float measure(const void* text, int encoding, int count, float spacing, bool full);
    void drawRight(const void* text, float xRight, float y, float spacing, bool floorPen);

    const KTextGlyph* Glyphs = nullptr;
    std::vector<int32_t> BlockKeys;
    std::vector<std::array<int32_t, 2048>> Blocks;
    float PageExtraAdvance[KTEXT_MAXPAGES] = {};
};
