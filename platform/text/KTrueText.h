#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/text/KTextFace.h"
#include "platform/resource/KResource.h"

struct FT_FaceRec_;

// One cached character of an outline font.
struct KTrueTextGlyph {
    int32_t code;          // code point; 0 ends the array
    float x1, y1, x2, y2;  // the glyph bitmap on its page
    float advance;         // whole pixels
    int32_t page;
    float left;            // pen to the bitmap's left edge
    float top;             // line top to the bitmap's top edge
};
static_assert(sizeof(KTrueTextGlyph) == 36, "KTrueTextGlyph is nine 32-bit fields");

// Text in an outline font read through the resource layer. A fixed set of
// characters (32-255 and U+FFFD) is rendered once per size into up to eight
// page pictures; strings are drawn as quads from those pages. Characters
// outside the set draw as U+FFFD.
class KTrueText : public KTextFace {
public:
    explicit KTrueText(const char* fontFile);
    ~KTrueText() override;
    KTrueText(const KTrueText&) = delete;
    KTrueText& operator=(const KTrueText&) = delete;

    bool loadFace(const char* fontFile);
    bool isLoaded();
    // Sizes outside kMinPixelSize..kMaxPixelSize are refused: the cache of a
    // huge size would take gigabytes.
    bool setPixelSize(int pixels);
    bool buildGlyphCache();
    // The record index of a code: its own, or the fallback's for codes
    // outside the cache; -1 for U+FEFF, which every operation skips.
    int findGlyph(int code);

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

    // What the last cache build made (for diagnostics and tests).
    int getPageCount() const { return PageCount; }
    KGraphic* getPage(int page) const { return page >= 0 && page < kMaxPages ? Pages[page] : nullptr; }
    int getGlyphCount() const { return GlyphCount; }
    const KTrueTextGlyph* getGlyphs() const { return Glyphs.data(); }
    int getExtraHeight() const { return ExtraHeight; }

    static constexpr int kMaxPages = KTEXT_MAXPAGES;
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    // Pages are never larger than this, nor than the window's largest texture.
    static constexpr int kMaxPageSide = 8192;

    // Releases the font library that the first text created, so that the
    // release at exit finds nothing left; the next text creates it again.
    static void releaseFontLibrary();

protected:
    bool hasGlyphSource() override;
    bool placeGlyph(int code, int index, float spacing, KTextPlacedGlyph* out) override;

private:
    // Builds the cache when it is out of date; false when there is no font.
    bool ready();
    void deletePages();
    void closeFace();
    void drawRight(const void* text, float xRight, float y, float spacing, bool floorPen);
    float measure(const void* text, int encoding, int count, float spacing);

    // The font file, read whole once and shared by the faces of its other
    // sizes: the face reads its glyphs from here. Read piece by piece, each
    // glyph cost a seek and a read through the resource layer.
    std::shared_ptr<const std::vector<unsigned char>> FontBytes;
    FT_FaceRec_* Face = nullptr;
    bool SizeSet = false;
    bool Dirty = true;
    int32_t ExtraHeight = 0;
    int32_t PageCount = 0;
    int32_t GlyphCount = 0;
    std::vector<KTrueTextGlyph> Glyphs;
    int32_t FallbackGlyph = 0;
    std::vector<int32_t> BlockIds;
    std::vector<std::array<int32_t, 2048>> Blocks;
    char FontName[260] = {};
};
