/*
 * Bitmap-font text. A glyph table that ends with a zero code is indexed into blocks of 2048 codes.
 * Every measuring, drawing and placing call decodes its text through the face's decoder, looks
 * each character up with findGlyph and adds up the same per-character terms: offset, step, space
 * and kerning. A character whose record is missing, or whose page has no picture, adds nothing and
 * draws nothing. Drawing runs through one BatchRun on the shared batch, so neighbouring glyphs of
 * one page share a batch. The cursor, locate and hit-test line walks belong to the face, which
 * calls back into placeGlyph here.
 */
#include "platform/text/KText.h"

#include <algorithm>
#include <cmath>

#include "platform/KBatch.h"
#include "platform/KGraphic.h"

// Class-wide, so changing either setting changes the terms of every text at once.
int KText::defaultEncoding = KTEXT_ENC_BYTE;
bool KText::extendedGlyphs = false;

namespace {
// A code's block is its bits above the low 11, and its slot is the low 11 bits; 0x41 lands in
// block 0, slot 0x41, and 0x4E00 in block 9, slot 1536.
constexpr int kBlockShift = 11;
constexpr uint32_t kBlockMask = 0x7FF;

uint32_t BlockOf(int code) { return static_cast<uint32_t>(code) >> kBlockShift; }
}  // namespace

// ---- glyph index ----

void KText::setGlyphTable(const KTextGlyph* table) {
    // The old index is dropped first, so a null table leaves findGlyph with nothing to find.
    BlockKeys.clear();
    Blocks.clear();
    Glyphs = table;
    if (!table) return;

    // Counting stops at the first record whose code is 0; that record is not indexed, but
    // getFontHeight still reads the first record.
    int count = 0;
    while (table[count].code != 0) ++count;

    std::vector<uint32_t> codes;
    codes.reserve(count);
    for (int i = 0; i < count; ++i) codes.push_back(static_cast<uint32_t>(table[i].code));
    // Sorting puts the distinct block keys in ascending order, found in one pass that compares
    // each key with the last one kept.
    std::sort(codes.begin(), codes.end());
    for (uint32_t code : codes) {
        const auto key = static_cast<int32_t>(code >> kBlockShift);
        if (BlockKeys.empty() || BlockKeys.back() != key) BlockKeys.push_back(key);
    }
    // Each slot holds a record index plus one, so 0 marks an empty slot. Every block takes 2048
    // slots whatever number of codes it holds.
    Blocks.assign(BlockKeys.size(), {});

    // From the last record to the first, so that a code given twice keeps
    // its first record.
    for (int i = count - 1; i >= 0; --i) {
        const auto key = static_cast<int32_t>(BlockOf(table[i].code));
        // A linear search over the keys; every record's block is present, because the keys were
        // built from the same codes.
        const auto block = std::find(BlockKeys.begin(), BlockKeys.end(), key) - BlockKeys.begin();
        Blocks[block][static_cast<uint32_t>(table[i].code) & kBlockMask] = i + 1;
    }
}

const KTextGlyph* KText::findGlyph(int code) const {
    if (!Glyphs) return nullptr;
    const auto key = static_cast<int32_t>(BlockOf(code));
    // Blocks are tried one by one; a code whose block is absent finds nothing.
    for (size_t block = 0; block < BlockKeys.size(); ++block) {
        if (BlockKeys[block] != key) continue;
        const int32_t slot = Blocks[block][static_cast<uint32_t>(code) & kBlockMask];
        if (slot == 0) return nullptr;
        const KTextGlyph* glyph = &Glyphs[slot - 1];
        // A page number outside the page table, or a page without a picture,
        // leaves the glyph out rather than reading past the table.
        const int page = pageOf(*glyph);
        if (page < 0 || page >= KTEXT_MAXPAGES || !Pages[page]) return nullptr;
        return glyph;
    }
    return nullptr;
}

void KText::setPageGraphic(int page, KGraphic* graphic) {
    if (page < 0 || page >= KTEXT_MAXPAGES) return;
    Pages[page] = graphic;
    if (graphic) {
        graphic->setModulateColor(Color[0], Color[1], Color[2], Color[3]);
        graphic->setBlendMode(BlendMode);
    }
}

void KText::setPageExtraAdvance(int page, float extra) {
    if (page < 0 || page >= KTEXT_MAXPAGES) return;
    PageExtraAdvance[page] = extra;
}

// ---- per-character terms ----

float KText::offsetTerm(const KTextGlyph& glyph, int index) const {
    // The first character's offset is left out, so a text starts exactly at the pen it was given.
    // Without extendedGlyphs no offset applies at all.
    return extendedGlyphs && index > 0 ? static_cast<float>(glyph.xOffset) : 0.0f;
}

// Example: advance 12, spacing 1 and a page extra of 0.5 move the pen 13.5. The page extra is page
// 0's without extendedGlyphs.
float KText::step(const KTextGlyph& glyph, float spacing) const {
    return static_cast<float>(glyph.advance) + spacing + PageExtraAdvance[pageOf(glyph)];
}

// A pair applies only between this character and the next one, so the last character, whose next
// code is 0, never gets one.
float KText::kerningTerm(int code, int nextCode) const {
    if (nextCode == 0) return 0.0f;
    auto pair = kerningPairs.find({code, nextCode});
    return pair == kerningPairs.end() ? 0.0f : static_cast<float>(pair->second);
}

float KText::measure(const void* text, int encoding, int count, float spacing, bool full) {
    float sum = 0;
    int position = 0;
    // Decoding one character ahead lets the kerning term see the next code; a negative count
    // measures up to the terminator. Characters without a glyph still count toward count and
    // toward the index that decides the offset term.
    int code = decodeChar(&position, text, encoding, true);
    for (int i = 0; code != 0 && (count < 0 || i < count); ++i) {
        const int next = decodeChar(&position, text, encoding, true);
        if (const KTextGlyph* glyph = findGlyph(code)) {
            sum += offsetTerm(*glyph, i) + step(*glyph, spacing);
            if (full) sum += spaceTerm(code) + kerningTerm(code, next);
        }
        code = next;
    }
    return sum;
}

// ---- measuring ----

int KText::getDefaultEncoding() { return defaultEncoding; }

// The line height comes from the first record only; with no table it is 0.
int KText::getFontHeight() { return Glyphs ? Glyphs[0].height : 0; }

float KText::measureText(const void* text, float spacing, float scale, int encoding) {
    encoding = resolveEncoding(encoding);
    // The paragraph layout measures in UTF-32 and spreads the space extra
    // itself, so that form leaves out the space and kerning terms.
    return measure(text, encoding, -1, spacing, encoding != KTEXT_ENC_UTF32) * scale;
}

float KText::measureTextPrefix(const void* text, int count, float spacing, float scale) {
    // A prefix is measured in defaultEncoding and never includes space or kerning terms.
    if (count <= 0) return 0.0f;
    return measure(text, defaultEncoding, count, spacing, false) * scale;
}

float KText::getCharAdvance(int code, float spacing) {
    if (code == 0) return 0.0f;
    const KTextGlyph* glyph = findGlyph(code);
    if (!glyph) return 0.0f;
    // Unlike offsetTerm, the offset counts here wherever the character stands, and no space or
    // kerning term is added. The paragraph wrapper sums these advances.
    return (extendedGlyphs ? static_cast<float>(glyph->xOffset) : 0.0f) + step(*glyph, spacing);
}

float KText::getCharXOffset(int code) {
    const KTextGlyph* glyph = findGlyph(code);
    return glyph && extendedGlyphs ? static_cast<float>(glyph->xOffset) : 0.0f;
}

bool KText::hasGlyph(int code) { return findGlyph(code) != nullptr; }

// ---- settings ----

// ---- drawing ----

void KText::drawText(const void* text, int x, int y, float spacing, int encoding) {
    if (!sharedBatch || !Glyphs) return;
    encoding = resolveEncoding(encoding);
    BatchRun run(sharedBatch);
    // The pen keeps its fractions from glyph to glyph; only each placement is rounded half up, so
    // rounding errors do not build up. A missing glyph is skipped without moving the pen, and this
    // form adds no kerning.
    float pen = static_cast<float>(x);
    int position = 0;
    for (int i = 0;; ++i) {
        const int code = decodeChar(&position, text, encoding, true);
        if (code == 0) break;
        const KTextGlyph* glyph = findGlyph(code);
        if (!glyph) continue;
        pen += offsetTerm(*glyph, i);
        const float dy = static_cast<float>(y) + (extendedGlyphs ? static_cast<float>(glyph->yOffset) : 0.0f);
        // The stored corners are inclusive, so one is added to the right and bottom to make the
        // source rectangle end-exclusive.
        run.add(Pages[pageOf(*glyph)], glyph->sx1, glyph->sy1, glyph->sx2 + 1, glyph->sy2 + 1, roundHalfUp(pen), dy,
                1.0f, Opacity, 0.0f, 0.0f);
        // The space term lets a justified paragraph line widen its spaces.
        pen += step(*glyph, spacing) + spaceTerm(code);
    }
}

void KText::drawTextF(const void* text, float x, float y, float spacing, float scale, int encoding) {
    if (!sharedBatch || !Glyphs) return;
    encoding = resolveEncoding(encoding);
    BatchRun run(sharedBatch);
    float pen = x;
    int position = 0;
    // One character is read ahead, as in measure, so that kerning can use the next code.
    int code = decodeChar(&position, text, encoding, true);
    for (int i = 0; code != 0; ++i) {
        const int next = decodeChar(&position, text, encoding, true);
        if (const KTextGlyph* glyph = findGlyph(code)) {
            pen += offsetTerm(*glyph, i) * scale;
            const float dy = y + (extendedGlyphs ? static_cast<float>(glyph->yOffset) * scale : 0.0f);
            const float w = static_cast<float>(glyph->sx2 + 1 - glyph->sx1);
            const float h = static_cast<float>(glyph->sy2 + 1 - glyph->sy1);
            // Centre at the glyph's top-left, so the zoom grows it rightward and downward.
            run.add(Pages[pageOf(*glyph)], glyph->sx1, glyph->sy1, glyph->sx2 + 1, glyph->sy2 + 1, pen, dy, scale,
                    Opacity, -w / 2, -h / 2);
            // The whole advance is scaled, so a scale of 2 doubles the gaps between glyphs as well
            // as the glyphs themselves.
            pen += (step(*glyph, spacing) + spaceTerm(code) + kerningTerm(code, next)) * scale;
        }
        code = next;
    }
}

void KText::drawRight(const void* text, float xRight, float y, float spacing, bool floorPen) {
    if (!sharedBatch || !Glyphs) return;
    const int encoding = defaultEncoding;
    // The walk runs backward from the terminator, so the last character is placed first and its
    // step ends at xRight.
    const int end = endOfText(text, encoding);
    BatchRun run(sharedBatch);
    float pen = xRight;
    for (int position = end; position > 0;) {
        const int code = decodeChar(&position, text, encoding, false);
        const KTextGlyph* glyph = findGlyph(code);
        if (!glyph) continue;
        // The pen moves left by the step before drawing, and each glyph's left edge sits one step
        // before the previous one; space and kerning terms are not used here.
        pen -= step(*glyph, spacing);
        const float dy = y + (extendedGlyphs ? static_cast<float>(glyph->yOffset) : 0.0f);
        run.add(Pages[pageOf(*glyph)], glyph->sx1, glyph->sy1, glyph->sx2 + 1, glyph->sy2 + 1,
                floorPen ? std::floor(pen) : pen, dy, 1.0f, Opacity, 0.0f, 0.0f);
        // The offset is taken off after placing, mirroring the forward walk's addition before
        // placing, and here the text's first character gets it too.
        if (extendedGlyphs) pen -= static_cast<float>(glyph->xOffset);
    }
}

void KText::drawTextRight(const void* text, int xRight, int y, float spacing) {
    // The integer form floors each placement; the float form keeps fractions.
    drawRight(text, static_cast<float>(xRight), static_cast<float>(y), spacing, true);
}

void KText::drawTextRightF(const void* text, float xRight, float y, float spacing) {
    drawRight(text, xRight, y, spacing, false);
}

// The face's line walks apply `before` ahead of placing and `advance` after it. Both width and
// hitWidth are the glyph's bare advance, without spacing or page extra.
bool KText::placeGlyph(int code, int index, float spacing, KTextPlacedGlyph* out) {
    const KTextGlyph* glyph = findGlyph(code);
    if (!glyph) return false;
    out->page = Pages[pageOf(*glyph)];
    out->sx1 = glyph->sx1;
    out->sy1 = glyph->sy1;
    out->sx2 = static_cast<float>(glyph->sx2 + 1);
    out->sy2 = static_cast<float>(glyph->sy2 + 1);
    out->before = offsetTerm(*glyph, index);
    out->left = 0.0f;
    out->top = extendedGlyphs ? static_cast<float>(glyph->yOffset) : 0.0f;
    out->advance = step(*glyph, spacing) + spaceTerm(code);
    out->width = glyph->advance;
    out->hitWidth = glyph->advance;
    out->opacity = Opacity;
    return true;
}

bool KText::hasGlyphSource() { return Glyphs != nullptr; }

void KText::drawTextWithCallback(const void* text, int clipX1, int clipY1, int clipX2, int clipY2, int x, int y,
                                 float spacing, int cursorIndex, KTextDrawCallback callback, void* userValue,
                                 int encoding) {
    // The integer form rounds the pen half up at each glyph, as drawText does.
    drawLineWithCursor(text, static_cast<float>(clipX1), static_cast<float>(clipY1), static_cast<float>(clipX2),
                       static_cast<float>(clipY2), static_cast<float>(x), static_cast<float>(y), spacing,
                       cursorIndex, callback, userValue, encoding, true);
}

void KText::drawTextWithCallbackF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                  float x, float y, float spacing, int cursorIndex, KTextDrawCallback callback,
                                  void* userValue, int encoding) {
    drawLineWithCursor(text, clipX1, clipY1, clipX2, clipY2, x, y, spacing, cursorIndex, callback, userValue,
                       encoding, false);
}

// ---- locating and hit testing ----

bool KText::locateChar(const void* text, int x1, int /*x2*/, int xOffset, float spacing, int index, int* outX1,
                       int* outX2, int encoding) {
    float left = 0, right = 0;
    // Character edges are counted from x1 + xOffset, and a failure puts x1 into both outputs. The
    // integer outputs are truncated toward zero, and x2 is not used.
    const bool found = locateInLine(text, static_cast<float>(x1 + xOffset), static_cast<float>(x1), spacing, index,
                                    encoding, true, &left, &right);
    *outX1 = static_cast<int>(left);
    *outX2 = static_cast<int>(right);
    return found;
}

bool KText::locateCharF(const void* text, float x1, float /*x2*/, float xOffset, float spacing, int index,
                        float* outX1, float* outX2, int encoding) {
    // The float form leaves the left edge unrounded.
    return locateInLine(text, x1 + xOffset, x1, spacing, index, encoding, false, outX1, outX2);
}

int KText::hitTestChar(const void* text, int x1, int /*x2*/, int xOffset, float spacing, int px, bool clamp,
                       int encoding) {
    // The point is tested against character cells that begin at x1 + xOffset; x2 is not used.
    return hitTestInLine(text, static_cast<float>(x1 + xOffset), spacing, static_cast<float>(px), clamp, encoding);
}

int KText::hitTestCharF(const void* text, float x1, float /*x2*/, float xOffset, float spacing, float px,
                        bool clamp, int encoding) {
    return hitTestInLine(text, x1 + xOffset, spacing, px, clamp, encoding);
}
