/*
 * Machinery shared by every text face: decoding byte, UTF-8, UTF-16 (either byte order) and UTF-32
 * text, the number and centred forms, the batch run that groups glyph quads by page, and the line
 * and paragraph walks. The line walks call the face's placeGlyph for each character and treat the
 * terminator as a space, so the end of a line can hold a cursor. layoutParagraph reads one source
 * line at a time into a shared buffer and wraps it with getCharAdvance. It then hands each visual
 * line to drawText, drawTextWithCallback, locateCharF or hitTestCharF, depending on the mode.
 * Drawing needs createSharedBatch to have run first.
 */
#include "platform/text/KTextFace.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KDuvo.h"
#include "platform/KGraphic.h"

KBatch* KTextFace::sharedBatch = nullptr;

namespace {

// The shared batch reserves room for this many quads when it is created.
constexpr int kSharedBatchQuads = 200;
// A number drawn as text: at most 15 characters.
struct NumberText {
    char text[16];
    explicit NumberText(long value) { std::snprintf(text, sizeof text, "%ld", value); }
};
// One source line of a paragraph: 4,094 characters and the terminator.
constexpr int kParagraphBufferSize = 4095;
// One buffer serves every paragraph layout, so a layout must not start another while it runs, not
// even from its draw callback.
uint32_t gParagraphBuffer[kParagraphBufferSize];

// Swaps the two bytes of a unit: 0x3412 becomes 0x1234.
uint16_t Swap16(uint16_t unit) { return static_cast<uint16_t>((unit >> 8) | (unit << 8)); }

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

int DecodeUtf8Forward(int* position, const uint8_t* bytes) {
    // A byte that is neither ASCII nor a lead byte (a stray continuation byte, or 0xF8 and above)
    // is returned as its own code with no extra bytes.
    uint32_t lead = bytes[*position];
    int extra;
    uint32_t code;
    if (lead < 0x80) {
        extra = 0;
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        extra = 0;
        code = lead;
    }
    ++*position;
    for (int i = 0; i < extra; ++i) {
        uint32_t next = bytes[*position];
        // A truncated sequence ends the text: the position stays on the
        // terminator so that no caller reads past it.
        if (next == 0) return 0;
        // Each continuation byte adds its low six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        // Their top two bits are not checked.
        code = (code << 6) | (next & 0x3F);
        ++*position;
    }
    return static_cast<int>(code);
}

// Units of UTF-16 text, byte-swapped for the big-endian encoding.
uint32_t Unit16(const uint16_t* units, int index, bool swap) {
    uint16_t unit = units[index];
    return swap ? Swap16(unit) : unit;
}

int DecodeUtf16(int* position, const uint16_t* units, bool swap, bool forward) {
    if (forward) {
        // A high surrogate followed by a low one makes one code: D83D DE00 gives 0x1F600. A high
        // surrogate followed by anything else, the terminator included, comes back alone, and the
        // position stays on the next unit.
        uint32_t first = Unit16(units, *position, swap);
        ++*position;
        if (IsHighSurrogate(first)) {
            uint32_t second = Unit16(units, *position, swap);
            if (IsLowSurrogate(second)) {
                ++*position;
                return static_cast<int>((((first - 0xD800) << 10) | (second - 0xDC00)) + 0x10000);
            }
        }
        return static_cast<int>(first);
    }
    // Backward, a pair is joined only when a high surrogate sits before the low one and both lie
    // after the start; otherwise the single unit is returned.
    uint32_t last = Unit16(units, *position - 1, swap);
    if (IsLowSurrogate(last) && *position >= 2) {
        uint32_t before = Unit16(units, *position - 2, swap);
        if (IsHighSurrogate(before)) {
            *position -= 2;
            return static_cast<int>((((before - 0xD800) << 10) | (last - 0xDC00)) + 0x10000);
        }
    }
    --*position;
    return static_cast<int>(last);
}

// Truncates toward zero, so -1.7 gives -1 and 1.7 gives 1.
int TruncateToInt(float value) { return static_cast<int>(value); }

}  // namespace

int KTextFace::decodeChar(int* position, const void* text, int encoding, bool forward) {
    // Reading backward from the start of the text finds nothing.
    if (!forward && *position <= 0) return 0;
    switch (encoding) {
        case KTEXT_ENC_UTF8: {
            const auto* bytes = static_cast<const uint8_t*>(text);
            if (forward) return DecodeUtf8Forward(position, bytes);
            // Backward UTF-8 steps over continuation bytes to the lead byte, decodes forward from
            // there on a copy of the position, and leaves the position on the lead byte.
            int start = *position - 1;
            while (start > 0 && (bytes[start] & 0xC0) == 0x80) --start;
            int probe = start;
            int code = DecodeUtf8Forward(&probe, bytes);
            *position = start;
            return code;
        }
        case KTEXT_ENC_UTF16:
        case KTEXT_ENC_UTF16LE:
            return DecodeUtf16(position, static_cast<const uint16_t*>(text), false, forward);
        case KTEXT_ENC_UTF16BE:
            return DecodeUtf16(position, static_cast<const uint16_t*>(text), true, forward);
        case KTEXT_ENC_UTF32: {
            const auto* units = static_cast<const uint32_t*>(text);
            if (forward) return static_cast<int>(units[(*position)++]);
            return static_cast<int>(units[--*position]);
        }
        default: {
            // Any other encoding is one byte per character.
            const auto* bytes = static_cast<const uint8_t*>(text);
            if (forward) return bytes[(*position)++];
            return bytes[--*position];
        }
    }
}

int KTextFace::textLength(const void* text, int encoding) {
    int count = 0;
    switch (encoding) {
        case KTEXT_ENC_UTF8:
            // Bytes that are not continuation bytes are counted, so C3 A9 counts once.
            for (const auto* b = static_cast<const uint8_t*>(text); *b; ++b)
                if ((*b & 0xC0) != 0x80) ++count;
            break;
        case KTEXT_ENC_UTF16:
        case KTEXT_ENC_UTF16LE:
        case KTEXT_ENC_UTF16BE:
            for (const auto* u = static_cast<const uint16_t*>(text); *u; ++u) {
                uint16_t unit = encoding == KTEXT_ENC_UTF16BE ? Swap16(*u) : *u;
                // A surrogate pair counts once, at its low unit.
                if (!IsHighSurrogate(unit)) ++count;
            }
            break;
        case KTEXT_ENC_UTF32:
            for (const auto* u = static_cast<const uint32_t*>(text); *u; ++u) ++count;
            break;
        default:
            for (const auto* b = static_cast<const uint8_t*>(text); *b; ++b) ++count;
            break;
    }
    return count;
}

// Halves round up toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
float KTextFace::roundHalfUp(float value) { return std::floor(value + 0.5f); }

KBatch* KTextFace::createSharedBatch() {
    // Created only once. A failed creation leaves it null, so the next call tries again.
    if (!sharedBatch) {
        sharedBatch = KDuvo::createKBatch();
        if (sharedBatch) sharedBatch->allocateQuads(kSharedBatchQuads);
    }
    return sharedBatch;
}

// ---- number and centred forms ----

void KTextFace::drawNumber(long value, int x, int y, float spacing) {
    drawText(NumberText(value).text, x, y, spacing, -1);
}

void KTextFace::drawNumberRight(long value, int xRight, int y, float spacing) {
    drawTextRight(NumberText(value).text, xRight, y, spacing);
}

void KTextFace::drawNumberCentered(long value, int x1, int x2, int y, float spacing) {
    drawTextCentered(NumberText(value).text, x1, x2, y, spacing);
}

void KTextFace::drawTextCentered(const void* text, int x1, int x2, int y, float spacing) {
    // The measured width is truncated, and integer division halves the remaining room: x1 0, x2
    // 100 and width 41 place the text at 29.
    int width = TruncateToInt(measureText(text, spacing, 1.0f, -1));
    drawText(text, x1 + (x2 - width - x1) / 2, y, spacing, -1);
}

void KTextFace::drawNumberF(long value, float x, float y, float spacing, float scale) {
    drawTextF(NumberText(value).text, x, y, spacing, scale, -1);
}

void KTextFace::drawNumberRightF(long value, float xRight, float y, float spacing) {
    drawTextRightF(NumberText(value).text, xRight, y, spacing);
}

void KTextFace::drawNumberCenteredF(long value, float x1, float x2, float y, float spacing) {
    drawTextCenteredF(NumberText(value).text, x1, x2, y, spacing);
}

void KTextFace::drawTextCenteredF(const void* text, float x1, float x2, float y, float spacing) {
    float width = measureText(text, spacing, 1.0f, -1);
    // The float form keeps the fractions of both the width and the half.
    drawTextF(text, x1 + (x2 - x1 - width) * 0.5f, y, spacing, 1.0f, -1);
}

// ---- batching ----

void KTextFace::BatchRun::add(KGraphic* page, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              float zoom, float opacity, float centreX, float centreY) {
    // A quad with no batch or no page is dropped.
    if (!Batch || !page) return;
    // A change of page flushes the run and opens a batch for the new page, unless the batch is
    // already collecting for it. Neighbouring glyphs of one page therefore go into one batch.
    if (page != Current) {
        flush();
        if (!Batch->isCollectingFor(page)) Batch->beginBatch(page);
        Current = page;
    }
    Batch->addRegionScaled(sx1, sy1, sx2, sy2, dx, dy, zoom, opacity, centreX, centreY);
}

void KTextFace::BatchRun::flush() {
    // Only a run that has a page ends its batch; flushing an empty run does nothing.
    if (Current) Batch->endBatchLater();
    Current = nullptr;
}

// ---- shared line walks ----

void KTextFace::drawLineWithCursor(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                   float x, float y, float spacing, int cursorIndex, KTextDrawCallback callback,
                                   void* userValue, int encoding, bool roundPen) {
    // Without the shared batch nothing is drawn and the callback is never called.
    if (!sharedBatch) return;
    encoding = resolveEncoding(encoding);
    // An inverted clip box collapses to zero width or height, which hides every glyph.
    if (clipX2 < clipX1) clipX2 = clipX1;
    if (clipY2 < clipY1) clipY2 = clipY1;

    // x and y are offsets from the clip box's top-left corner.
    float pen = clipX1 + x;
    const float top = clipY1 + y;
    const float fontHeight = static_cast<float>(getFontHeight());
    BatchRun run(sharedBatch);
    bool cursorMet = false;
    float cell[4] = {0, 0, 0, 0};

    int position = 0;
    for (int index = 0;; ++index) {
        const int code = decodeChar(&position, text, encoding, true);
        const bool terminator = code == 0;
        // The end of the line is drawn as a space so that a cursor there shows.
        KTextPlacedGlyph glyph;
        // A character without a glyph is skipped without moving the pen, though the index still
        // counts it. At the terminator a missing space glyph ends the walk, so no cursor shows at
        // the end.
        if (!placeGlyph(terminator ? 32 : code, index, spacing, &glyph)) {
            if (terminator) break;
            continue;
        }
        pen += glyph.before;
        float dx = (roundPen ? roundHalfUp(pen) : pen) + glyph.left;
        // A glyph that starts at or past the right clip edge ends the line, since every later
        // glyph lies further right.
        if (dx >= clipX2) break;
        float dy = top + glyph.top;
        float sx1 = glyph.sx1, sy1 = glyph.sy1, sx2 = glyph.sx2, sy2 = glyph.sy2;
        // Overflow to the right or below shortens the source rectangle; overflow to the left or
        // above moves the source start and snaps the placement to the clip edge. Example: a glyph
        // 10 wide at dx 95 with clipX2 100 keeps 5 columns.
        if (dx + (sx2 - sx1) > clipX2) sx2 = sx1 + (clipX2 - dx);
        if (dy + (sy2 - sy1) > clipY2) sy2 = sy1 + (clipY2 - dy);
        if (dx < clipX1) {
            sx1 += clipX1 - dx;
            dx = clipX1;
        }
        if (dy < clipY1) {
            sy1 += clipY1 - dy;
            dy = clipY1;
        }
        // A glyph trimmed to nothing is not drawn and cannot carry the cursor.
        const bool visible = sx2 > sx1 && sy2 > sy1;
        const bool atCursor = index == cursorIndex && callback && visible;
        // The cursor cell spans the trimmed glyph's width and the font height from the line's top,
        // with both its top and bottom clamped into the clip box.
        if (atCursor) {
            cell[0] = dx;
            cell[1] = std::fmin(std::fmax(top, clipY1), clipY2);
            cell[2] = dx + (sx2 - sx1);
            cell[3] = std::fmin(std::fmax(top + fontHeight, clipY1), clipY2);
            cursorMet = true;
            // The run is flushed before each callback, so the glyphs queued so far go to the batch
            // first. Phase 0 comes before the cursor glyph, phase 1 after it, and phase 2 once
            // after the whole line, each with the same cell.
            run.flush();
            callback(this, userValue, 0, cell[0], cell[1], cell[2], cell[3]);
        }
        if (!terminator && visible) run.add(glyph.page, sx1, sy1, sx2, sy2, dx, dy, 1.0f, glyph.opacity, 0, 0);
        if (atCursor) {
            run.flush();
            callback(this, userValue, 1, cell[0], cell[1], cell[2], cell[3]);
        }
        if (terminator) break;
        pen += glyph.advance;
    }
    run.flush();
    if (cursorMet) callback(this, userValue, 2, cell[0], cell[1], cell[2], cell[3]);
}

bool KTextFace::locateInLine(const void* text, float start, float fail, float spacing, int index, int encoding,
                             bool roundLeft, float* outX1, float* outX2) {
    encoding = resolveEncoding(encoding);
    float pen = start;
    int position = 0;
    // Without a glyph source the loop never runs and the call fails.
    const bool source = hasGlyphSource();
    for (int i = 0; source; ++i) {
        const int code = decodeChar(&position, text, encoding, true);
        // After the last character the space glyph stands for the end position.
        KTextPlacedGlyph glyph;
        // An index equal to the text's length locates the end position on the space glyph.
        // Example: two characters advancing 10 from start 0 put index 2 at left 20, with right 20
        // plus the space's width.
        const bool placed = placeGlyph(code == 0 ? 32 : code, i, spacing, &glyph);
        if (i == index) {
            // A character without a glyph cannot be located, and the call reports fail and false.
            if (!placed) break;
            float left = pen + glyph.before;
            if (roundLeft) left = roundHalfUp(left);
            *outX1 = left;
            *outX2 = left + glyph.width;
            return true;
        }
        // An index past the terminator fails.
        if (code == 0) break;
        if (placed) pen += glyph.before + glyph.advance;
    }
    *outX1 = fail;
    *outX2 = fail;
    return false;
}

int KTextFace::hitTestInLine(const void* text, float start, float spacing, float px, bool clamp, int encoding) {
    encoding = resolveEncoding(encoding);
    // With clamp, a point left of the start gives 0 without a walk.
    if (clamp && px < start) return 0;
    float pen = start;
    int position = 0;
    int count = 0;
    if (hasGlyphSource()) {
        for (int i = 0;; ++i) {
            const int code = decodeChar(&position, text, encoding, true);
            KTextPlacedGlyph glyph;
            if (placeGlyph(code == 0 ? 32 : code, i, spacing, &glyph)) {
                const float left = pen + glyph.before;
                // A cell spans [left, left + hitWidth); the terminator's space cell returns the
                // text's length.
                if (px >= left && px < left + glyph.hitWidth) return i;
                pen = left + glyph.advance;
            }
            // count is the number of characters before the terminator.
            if (code == 0) {
                count = i;
                break;
            }
        }
    } else {
        // Without a glyph source only the length is known, so a clamped test returns it and an
        // unclamped one returns -1.
        count = textLength(text, encoding);
    }
    // A point in no cell gives the length when clamped, so a point right of the text lands at its
    // end, and -1 otherwise.
    return clamp ? count : -1;
}

// ---- paragraphs ----

namespace {

// One visual line of a source line in the paragraph buffer: characters
// [start, end) are shown and the next line begins at next. breakAnywhere:
// the source line may break between any characters from here on.
struct LineRange {
    int start;
    int end;
    int next;
    bool breakAnywhere;
};

// Wraps buffer[0, length) into lines no wider than width; an empty source
// line is one empty line. Spaces at a wrap belong to neither line, except
// under KTEXT_ALIGN_JUSTIFY_VERBATIM.
void WrapLine(KTextFace* face, const uint32_t* buffer, int length, float width, float spacing, int alignment,
              std::vector<LineRange>* ranges) {
    ranges->clear();
    const bool verbatim = alignment == KTEXT_ALIGN_JUSTIFY_VERBATIM;
    bool breakAnywhere = alignment == KTEXT_ALIGN_JUSTIFY_ANYWHERE || verbatim;
    int start = 0;
    do {
        // Starting at minus the first character's offset cancels the offset getCharAdvance adds,
        // because the first character is drawn without it.
        float lineWidth = 0 - face->getCharXOffset(static_cast<int>(buffer[start]));
        int breakPos = -1;
        // The loop stops at the first character that pushes the sum past the box, and that
        // character is already in the sum. The break candidate is the last space seen, or any
        // character once breakAnywhere holds.
        for (int i = start; i < length && lineWidth <= width; ++i) {
            const uint32_t c = buffer[i];
            if (c == 32 || breakAnywhere) breakPos = i;
            // Chinese and Japanese text may break before any later character.
            if (c >= 0x1000 && c <= 0xFFFF && c != 0xFEFF) breakAnywhere = true;
            lineWidth += face->getCharAdvance(static_cast<int>(c), spacing);
        }
        // A line that fits, or has no break candidate, runs to the end of the source line.
        // Example: width 100 and "ab cd" at 30 each: the sum reaches 120 at 'c' and the last space
        // is at 2, giving [0,2) with the next line at 3. "cd" then sums 60 and fits, giving [3,5).
        if (lineWidth <= width || breakPos == -1) breakPos = length;
        int next = breakPos;
        if (!verbatim) {
            while (breakPos > start && buffer[breakPos - 1] == 32) --breakPos;
            next = breakPos;
            while (next < length && buffer[next] == 32) ++next;
        }
        // A box narrower than one character still takes one per line.
        if (next <= start && start < length) {
            breakPos = start + 1;
            next = breakPos;
            if (!verbatim)
                while (next < length && buffer[next] == 32) ++next;
        }
        // Once a source line turns breakAnywhere on, its later lines keep it.
        ranges->push_back({start, breakPos, next, breakAnywhere});
        start = next;
    } while (start < length);
}

// What one paragraph layout shares between its lines, and what it gathers.
struct ParagraphPass {
    KTextFace* face;
    // width is the box's inner width, x2 - x1, used both for wrapping and for justifying.
    float x1, y, x2, y2, width;
    // The box's top-left corner, truncated; line positions handed to the face are made relative to
    // it.
    int truncX1, truncY;
    int alignment, scrollX, scrollY, mode;
    float spacing, lineHeight, lineSpacing;
    int cursorIndex;
    // In: the cursor index. Out: the hit-test result.
    int* cursorOrResult;
    KTextDrawCallback callback;
    void* userValue;
    float *inX, *inY, *outX2, *outBottom;
    bool* found;
    // The top of the next line, moved down by lineHeight + lineSpacing after every visual line.
    float penY;
    // The widest line measured so far, returned in width mode.
    float widest = 0;
};

// The extra advance a justified line spreads over its characters (first)
// or its spaces (second). The last line of a source line is not spread.
std::pair<float, float> JustifyExtra(const ParagraphPass& pass, const uint32_t* line, const LineRange& range,
                                     int length) {
    const int alignment = pass.alignment;
    const bool justified = alignment == KTEXT_ALIGN_JUSTIFY || alignment == KTEXT_ALIGN_JUSTIFY_ANYWHERE ||
                           alignment == KTEXT_ALIGN_JUSTIFY_VERBATIM;
    // Unjustified lines get nothing, and so does a line whose end is at or one before the source
    // line's length.
    if (!justified || range.end + 1 >= length) return {0.0f, 0.0f};
    const int lineLength = range.end - range.start;
    // The gap is measured in UTF-32, so it leaves out space and kerning terms and uses the plain
    // spacing.
    auto gap = [&] { return pass.width - pass.face->measureText(line, pass.spacing, 1.0f, KTEXT_ENC_UTF32); };
    if (range.breakAnywhere)
        return {lineLength > 1 ? gap() / static_cast<float>(lineLength - 1) : 0.0f, 0.0f};
    int spaces = 0;
    for (int i = 0; i < lineLength; ++i)
        if (line[i] == 32) ++spaces;
    // Example: a gap of 30 over 3 spaces adds 10 to each space through the face's space extra.
    return {0.0f, spaces > 0 ? gap() / static_cast<float>(spaces) : 0.0f};
}

// The line's left edge by the alignment; measures the widest line on the way.
float LineLeft(ParagraphPass& pass, const uint32_t* line, float lineSpacingChars) {
    const int alignment = pass.alignment;
    const bool aligned = alignment == KTEXT_ALIGN_RIGHT || alignment == KTEXT_ALIGN_CENTER;
    // Left and justified lines start at x1 and are measured only when width mode wants the widest
    // line.
    if (!aligned && pass.mode != KTEXT_PARA_MEASURE_WIDTH) return pass.x1;
    // The measure includes the per-character extra, so a line justified between its characters
    // counts at its spread width.
    const float lineW = pass.face->measureText(line, lineSpacingChars, 1.0f, KTEXT_ENC_UTF32);
    if (lineW > pass.widest) pass.widest = lineW;
    if (alignment == KTEXT_ALIGN_RIGHT) return pass.x2 - lineW;
    if (alignment == KTEXT_ALIGN_CENTER) return pass.x1 + (pass.width - lineW) * 0.5f;
    return pass.x1;
}

// Draws, locates or hit-tests one line (line is terminated at range.end);
// true when a hit test found its line, which ends the layout.
bool PlaceLine(ParagraphPass& pass, const uint32_t* line, const LineRange& range, int lineBase, int length) {
    // Height mode places nothing; the caller still moves penY for every line.
    if (pass.mode == KTEXT_PARA_MEASURE_HEIGHT) return false;
    KTextFace* face = pass.face;
    const auto [charExtra, spaceExtra] = JustifyExtra(pass, line, range, length);
    // The space extra stays set for this line's drawing and locating calls below.
    face->setSpaceExtra(spaceExtra);
    const float lineSpacingChars = charExtra + pass.spacing;
    const float x = LineLeft(pass, line, lineSpacingChars);
    // Rounds x half up by hand: 10.5 gives 11 and 10.4 gives 10.
    int xStart = TruncateToInt(x);
    if (x - static_cast<float>(xStart) >= 0.5f) ++xStart;
    // lineX and lineTop are relative to the truncated box corner plus the scroll, because the
    // cursor, locate and hit-test calls add the box's corner back themselves.
    const float lineX = static_cast<float>(xStart - pass.truncX1 + pass.scrollX);
    const float lineTop = static_cast<float>(TruncateToInt(pass.penY) - pass.truncY + pass.scrollY);

    if (pass.mode == KTEXT_PARA_DRAW) {
        // Plain drawing uses absolute coordinates and ignores the scroll and the box's bottom.
        face->drawText(line, xStart, TruncateToInt(pass.penY), lineSpacingChars, KTEXT_ENC_UTF32);
    } else if (pass.mode == KTEXT_PARA_DRAW_CURSOR || pass.mode == KTEXT_PARA_LOCATE) {
        // The position after a source line's last character belongs to its
        // last visual line.
        const int first = lineBase + range.start;
        // Example: a source line "abcd" on one visual line gives lineEnd = lineBase + 5, so cursor
        // 4, after 'd', falls on it.
        const int lineEnd = lineBase + (range.next >= length ? range.end + 1 : range.end);
        // A cursor outside the line gives -1, and the line is drawn with no cursor.
        const int localCursor =
            first <= pass.cursorIndex && pass.cursorIndex < lineEnd ? pass.cursorIndex - first : -1;
        if (pass.mode == KTEXT_PARA_DRAW_CURSOR) {
            const int top = TruncateToInt(pass.penY) + pass.scrollY;
            // Only lines that overlap [y, y2) vertically are drawn. The clip is the box's
            // truncated corners, with the line's x and top given relative to them.
            if (pass.y <= static_cast<float>(top + TruncateToInt(pass.lineHeight)) &&
                pass.y2 > static_cast<float>(top))
                face->drawTextWithCallback(line, pass.truncX1, pass.truncY, TruncateToInt(pass.x2),
                                           TruncateToInt(pass.y2), TruncateToInt(lineX), top - pass.truncY,
                                           lineSpacingChars, localCursor, pass.callback, pass.userValue,
                                           KTEXT_ENC_UTF32);
        } else if (localCursor != -1) {
            float left = 0, right = 0;
            // The located edges come back as absolute positions: floor(x1) plus lineX plus the
            // character's offset along the line.
            if (face->locateCharF(line, std::floor(pass.x1), std::floor(pass.x2), lineX, lineSpacingChars,
                                  localCursor, &left, &right, KTEXT_ENC_UTF32)) {
                if (pass.found) *pass.found = true;
                if (pass.inX) *pass.inX = left;
                if (pass.outX2) *pass.outX2 = right;
                if (pass.inY) *pass.inY = lineTop;
                if (pass.outBottom) *pass.outBottom = lineTop + pass.lineHeight;
            }
        }
    } else if (pass.mode == KTEXT_PARA_HIT_TEST) {
        const float py = pass.inY ? *pass.inY : 0;
        // A point within the line's height, or within the spacing below it, belongs to the line.
        // The first such line ends the layout, even when the point lies beside the text.
        if (lineTop <= py && py < lineTop + pass.lineHeight + pass.lineSpacing) {
            const int hit = face->hitTestCharF(line, std::floor(pass.x1), std::floor(pass.x2), lineX,
                                               lineSpacingChars, pass.inX ? *pass.inX : 0, true, KTEXT_ENC_UTF32);
            // A hit inside the line maps back to a paragraph index by adding lineBase and the
            // line's start.
            if (pass.cursorOrResult) *pass.cursorOrResult = hit == -1 ? -1 : hit + lineBase + range.start;
            return true;
        }
    }
    return false;
}

// One source line into the buffer, control characters and byte-order marks
// dropped; returns its length. *consumed counts every character read.
int ReadSourceLine(const void* text, int encoding, int* position, int* consumed, uint32_t* buffer,
                   bool* endedWithLineFeed) {
    int length = 0;
    int code;
    for (;;) {
        code = KTextFace::decodeChar(position, text, encoding, true);
        if (code == 0) break;
        ++*consumed;
        // A line feed ends the line and counts as consumed, but is not kept.
        if (code == 10) break;
        const auto unit = static_cast<uint32_t>(code);
        // Characters beyond 4,094 are still read and counted, but not kept.
        if (unit >= 32 && unit != 0xFEFF && length < kParagraphBufferSize - 1) buffer[length++] = unit;
    }
    buffer[length] = 0;
    *endedWithLineFeed = code == 10;
    return length;
}

}  // namespace

float KTextFace::layoutParagraph(KTextFace* face, int encoding, const void* text, float x1, float y, float x2,
                                 float y2, int alignment, int scrollX, int scrollY, float spacing, float lineHeight,
                                 float lineSpacing, int mode, int* cursorOrResult, KTextDrawCallback callback,
                                 void* userValue, float* inX, float* inY, float* outX2, float* outBottom,
                                 bool* found) {
    ParagraphPass pass{.face = face,
                       .x1 = x1,
                       .y = y,
                       .x2 = x2,
                       .y2 = y2,
                       .width = x2 - x1,
                       .truncX1 = TruncateToInt(x1),
                       .truncY = TruncateToInt(y),
                       .alignment = alignment,
                       .scrollX = scrollX,
                       .scrollY = scrollY,
                       .mode = mode,
                       .spacing = spacing,
                       .lineHeight = lineHeight,
                       .lineSpacing = lineSpacing,
                       .cursorIndex = cursorOrResult ? *cursorOrResult : -1,
                       .cursorOrResult = cursorOrResult,
                       .callback = callback,
                       .userValue = userValue,
                       .inX = inX,
                       .inY = inY,
                       .outX2 = outX2,
                       .outBottom = outBottom,
                       .found = found,
                       .penY = y};
    // found stays false unless some line locates the cursor.
    if (found) *found = false;
    uint32_t* buffer = gParagraphBuffer;
    std::vector<LineRange> ranges;
    int position = 0;
    int consumed = 0;
    // Starting true reads at least one source line; a text that ends in a line feed gets a final
    // empty line.
    bool endedWithLineFeed = true;
    while (endedWithLineFeed) {
        // lineBase counts every character consumed before this line, line feeds and dropped
        // characters included.
        const int lineBase = consumed;
        const int length = ReadSourceLine(text, encoding, &position, &consumed, buffer, &endedWithLineFeed);
        WrapLine(face, buffer, length, pass.width, spacing, alignment, &ranges);
        for (const LineRange& range : ranges) {
            // The line is cut out of the buffer in place.
            const uint32_t cut = buffer[range.end];
            // Terminating the line in place lets the face read it as an ordinary UTF-32 string.
            // The cut character is restored afterward, because the next range starts at or after
            // it.
            buffer[range.end] = 0;
            const bool hit = PlaceLine(pass, buffer + range.start, range, lineBase, length);
            buffer[range.end] = cut;
            if (hit) {
                // A hit leaves the space extra set by its line, so it is cleared before returning.
                face->setSpaceExtra(0);
                return 0;
            }
            // penY moves for every line, including lines in height mode and lines outside the
            // view.
            pass.penY += lineHeight + lineSpacing;
        }
    }
    face->setSpaceExtra(0);
    // A hit test that met no line reports -1.
    if (mode == KTEXT_PARA_HIT_TEST && cursorOrResult) *cursorOrResult = -1;
    // In every mode but width, penY less the last spacing is the bottom of the last line: y 10,
    // height 20, spacing 4 and two lines give 58 - 4 = 54.
    return mode == KTEXT_PARA_MEASURE_WIDTH ? pass.widest : pass.penY - lineSpacing;
}

void KTextFace::drawParagraph(const void* text, int x1, int x2, int y, int alignment, float spacing,
                              float lineHeight) {
    if (!hasGlyphSource()) return;
    // A negative line height means the font's own height.
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    // In draw mode the bottom of 0 is not consulted.
    layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1), static_cast<float>(y),
                    static_cast<float>(x2), 0, alignment, 0, 0, spacing, lineHeight, getLineSpacing(),
                    KTEXT_PARA_DRAW, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int KTextFace::measureParagraphWidth(const void* text, int x1, int x2, int y, int alignment, float spacing,
                                     float lineHeight) {
    if (!hasGlyphSource()) return 0;
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    return TruncateToInt(layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1),
                                         static_cast<float>(y), static_cast<float>(x2), 0, alignment, 0, 0, spacing,
                                         lineHeight, getLineSpacing(), KTEXT_PARA_MEASURE_WIDTH, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

int KTextFace::measureParagraphHeight(const void* text, int x1, int x2, int y, int alignment, float spacing,
                                      float lineHeight) {
    if (!hasGlyphSource()) return 0;
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    // Subtracting y turns the bottom into a height: 54 - 10 gives 44.
    return TruncateToInt(layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1),
                                         static_cast<float>(y), static_cast<float>(x2), 0, alignment, 0, 0, spacing,
                                         lineHeight, getLineSpacing(), KTEXT_PARA_MEASURE_HEIGHT, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) -
           y;
}

void KTextFace::drawParagraphWithCursor(const void* text, int x1, int y1, int x2, int y2, int alignment,
                                        int scrollX, int scrollY, float spacing, int cursorIndex,
                                        KTextDrawCallback callback, void* userValue, float lineHeight) {
    if (!hasGlyphSource()) return;
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    // The cursor index is passed by address but only read in this mode.
    layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1), static_cast<float>(y1),
                    static_cast<float>(x2), static_cast<float>(y2), alignment, scrollX, scrollY, spacing, lineHeight,
                    getLineSpacing(), KTEXT_PARA_DRAW_CURSOR, &cursorIndex, callback, userValue, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
}

bool KTextFace::locateParagraphCursor(const void* text, int x1, int y1, int x2, int y2, int alignment, int scrollX,
                                      int scrollY, float spacing, int cursorIndex, int* outX1, int* outY1,
                                      int* outX2, int* outY2, float lineHeight) {
    if (!hasGlyphSource()) return false;
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    // The outputs stay 0 when the cursor is not found.
    float left = 0, top = 0, right = 0, bottom = 0;
    bool found = false;
    layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1), static_cast<float>(y1),
                    static_cast<float>(x2), static_cast<float>(y2), alignment, scrollX, scrollY, spacing, lineHeight,
                    getLineSpacing(), KTEXT_PARA_LOCATE, &cursorIndex, nullptr, nullptr, &left, &top, &right,
                    &bottom, &found);
    *outX1 = TruncateToInt(left);
    *outY1 = TruncateToInt(top);
    *outX2 = TruncateToInt(right);
    *outY2 = TruncateToInt(bottom);
    return found;
}

int KTextFace::hitTestParagraph(const void* text, int x1, int y1, int x2, int y2, int alignment, int scrollX,
                                int scrollY, float spacing, int px, int py, float lineHeight) {
    if (!hasGlyphSource()) return -1;
    if (lineHeight < 0) lineHeight = static_cast<float>(getFontHeight());
    float pointX = static_cast<float>(px);
    float pointY = static_cast<float>(py);
    // The point travels in through the inX and inY slots; the result stays -1 when no line holds
    // it.
    int result = -1;
    layoutParagraph(this, getDefaultEncoding(), text, static_cast<float>(x1), static_cast<float>(y1),
                    static_cast<float>(x2), static_cast<float>(y2), alignment, scrollX, scrollY, spacing, lineHeight,
                    getLineSpacing(), KTEXT_PARA_HIT_TEST, &result, nullptr, nullptr, &pointX, &pointY, nullptr,
                    nullptr, nullptr);
    return result;
}

// Returns the terminator's position in the encoding's units, which is where the backward walks
// start.
int KTextFace::endOfText(const void* text, int encoding) {
    for (int position = 0;;) {
        const int before = position;
        if (decodeChar(&position, text, encoding, true) == 0) return before;
    }
}

// ---- settings ----

void KTextFace::setTextTint(float r, float g, float b, float a) { setTextColor(r, g, b, a); }

void KTextFace::setTextColor(float r, float g, float b, float a) {
    Color[0] = r;
    Color[1] = g;
    Color[2] = b;
    Color[3] = a;
    // The colour goes to every page present now; setPageGraphic applies it to pages set later.
    for (KGraphic* page : Pages)
        if (page) page->setModulateColor(r, g, b, a);
}

// Opacity is read at each draw rather than pushed to the pages.
void KTextFace::setOpacity(float opacity) { Opacity = opacity; }

void KTextFace::setTextBlendMode(int mode) {
    BlendMode = mode;
    // As with colour, pages set later pick the mode up in setPageGraphic.
    for (KGraphic* page : Pages)
        if (page) page->setBlendMode(mode);
}

float KTextFace::getLineSpacing() { return LineSpacing; }

void KTextFace::setLineSpacing(float spacing) { LineSpacing = spacing; }

// The extra is added by spaceTerm to code 32 only, and a paragraph layout resets it to 0 when it
// ends.
void KTextFace::setSpaceExtra(float extra) { SpaceExtra = extra; }
