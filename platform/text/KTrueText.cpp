/*
 * Renders a fixed set of outline-font characters (32 to 255 plus U+FFFD) with FreeType into square
 * page pictures once per size, then measures, draws and locates text as quads cut from those
 * pages. One FreeType library handle serves all instances, and the font file's bytes are shared by
 * the faces open on the same path. setPixelSize, or the dirty flag through ready(), runs
 * buildGlyphCache. That lays the glyphs out in rows and pages, sizes the pages to cover them,
 * renders each page into one buffer and indexes the codes in 2048-entry blocks that findGlyph
 * searches. The measuring and drawing calls go through ready(), so a cache is built before they
 * read it.
 */
#include "platform/text/KTrueText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KPlatformLog.h"

namespace {

// A code point splits into a block number (code >> 11) and a slot (code & 2047). For example,
// U+FFFD gives block 31, slot 2045, and all of 32-255 fall in block 0.
constexpr int kBlockShift = 11;
constexpr uint32_t kBlockMask = 2047;
constexpr int kReplacementChar = 0xFFFD;
constexpr int kByteOrderMark = 0xFEFF;
constexpr int kFirstCachedChar = 32;
constexpr int kLastCachedChar = 255;
// Pixels kept between bitmaps in a row, between rows, and at the page's top and left edges.
constexpr int kPageGap = 2;

// Created by the first constructor that finds it null, and reset to null by ReleaseLibrary so that
// a later constructor creates it again.
FT_Library gLibrary = nullptr;

// The characters every face caches, ascending: 32-255 and U+FFFD.
std::vector<int>& CachedChars() {
    // Filled once and then shared by every face; it must stay ascending because the block index in
    // buildGlyphCache opens a new block only when the id differs from the last one.
    static std::vector<int> chars;
    return chars;
}

void PrepareCachedChars() {
    std::vector<int>& chars = CachedChars();
    if (!chars.empty()) return;
    chars.push_back(kReplacementChar);
    for (int code = kFirstCachedChar; code <= kLastCachedChar; ++code) chars.push_back(code);
    // Sorting moves U+FFFD after 255, so the codes, and therefore the glyph records and their
    // blocks, come out in ascending order.
    std::sort(chars.begin(), chars.end());
}

// The whole font file, one copy for all the faces open on it (a face per
// size): read once, kept while a face uses it. Null when it cannot be read.
std::shared_ptr<const std::vector<unsigned char>> ReadFontFile(const char* file) {
    // Only weak references are kept, so the bytes are freed when the last face using them lets go;
    // the path's entry itself stays in the map.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> open;
    std::weak_ptr<const std::vector<unsigned char>>& shared = open[file];
    // Succeeds while another face on the same path still holds the bytes, so the file is not read
    // again.
    if (auto bytes = shared.lock()) return bytes;
    // Opened rather than taken with loadResource: open() finds the loose
    // file before the archives, as the face always looked it up.
    KResource resource;
    int64_t size = 0;
    // Empty or unreadable files return null without storing anything, so the entry stays expired
    // and the next open tries again.
    if (resource.open(file) != K_RES_OK || resource.getSize(&size) != K_RES_OK || size <= 0) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(size));
    if (resource.read(bytes->data(), bytes->size()) != K_RES_OK) return nullptr;
    // Stored only after a complete read, so a partial buffer is never shared.
    shared = bytes;
    return bytes;
}

void ReleaseLibrary() {
    // Reset after freeing, so the constructor's null check creates the library again.
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
}

// Copies a rendered bitmap into the page buffer at (left, top), white with
// the coverage as alpha, clipped to the buffer.
void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, uint32_t* pixels, int side) {
    // Mono bitmaps pack one bit per pixel, most significant bit first; gray bitmaps use one byte
    // per pixel. Any other mode copies nothing.
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int py = top + row;
        if (py < 0 || py >= side) continue;
        // Rows are stepped by the pitch, not the width, because FreeType may pad each row. In
        // mono, column 10 reads byte 1 with mask 0x20.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
            const int px = left + col;
            if (px < 0 || px >= side) continue;
            uint32_t pixel;
            if (mono)
                pixel = (source[col >> 3] & (0x80 >> (col & 7))) ? 0xFFFFFFFFu : 0x00FFFFFFu;
            else
                pixel = (static_cast<uint32_t>(source[col]) << 24) | 0x00FFFFFFu;
            pixels[static_cast<size_t>(py) * side + px] = pixel;
        }
    }
}

// The largest power of two no larger than the window's largest texture and
// the pages' own limit. A glyph larger than that is cut at the page's edge.
int LargestPageSide() {
    int width = 0, height = 0;
    // Without a window, or when the window gives no usable size, only kMaxPageSide limits the
    // page.
    int limit = KTrueText::kMaxPageSide;
    if (KWindow::currentWindow && KWindow::currentWindow->getMaxTextureSize(&width, &height) && width > 0 &&
        height > 0)
        limit = std::min({limit, width, height});
    // Doubling from 4 stops at the last power of two within the limit: a 16384 texture limit gives
    // 8192, and 3000 gives 2048.
    int side = 4;
    while (side * 2 <= limit) side *= 2;
    return side;
}

}  // namespace

KTrueText::KTrueText(const char* fontFile) {
    createSharedBatch();
    // The library is shared, so only the first text initialises it and registers ReleaseLibrary
    // for the release at exit.
    if (!gLibrary) {
        if (FT_Init_FreeType(&gLibrary) == 0)
            KMiscTools::setFontLibraryRelease(ReleaseLibrary);
        else
            gLibrary = nullptr;
    }
    PrepareCachedChars();
    // One more record than the cached characters, so the terminating record with code 0 always
    // fits even when every character is placed.
    Glyphs.assign(CachedChars().size() + 1, KTrueTextGlyph{});
    if (fontFile) loadFace(fontFile);
}

void KTrueText::releaseFontLibrary() { ReleaseLibrary(); }

KTrueText::~KTrueText() {
    // Pages go first, then the face. FontBytes is released after this body, when the members are
    // destroyed, so the face is gone before the memory it reads from.
    deletePages();
    closeFace();
}

void KTrueText::closeFace() {
    if (Face) FT_Done_Face(Face);
    Face = nullptr;
}

void KTrueText::deletePages() {
    for (KGraphic*& page : Pages) {
        delete page;
        page = nullptr;
    }
}

bool KTrueText::loadFace(const char* fontFile) {
    // The old face and bytes are dropped first, so a failed load leaves no face and isLoaded
    // reports false.
    closeFace();
    FontBytes.reset();
    if (!fontFile || !(FontBytes = ReadFontFile(fontFile))) return false;
    FT_Face face = nullptr;
    // FT_New_Memory_Face reads from the caller's buffer without copying it, which is why FontBytes
    // is kept for as long as Face exists.
    if (!gLibrary || FT_New_Memory_Face(gLibrary, FontBytes->data(), static_cast<FT_Long>(FontBytes->size()), 0,
                                        &face) != 0) {
        FontBytes.reset();
        return false;
    }
    Face = face;
    // Truncated to 259 characters and always terminated; it is used only in the log message when
    // pages run out.
    std::strncpy(FontName, fontFile, sizeof FontName - 1);
    FontName[sizeof FontName - 1] = 0;
    return true;
}

bool KTrueText::isLoaded() { return Face != nullptr; }

bool KTrueText::setPixelSize(int pixels) {
    // Fails without a face; the cache is then left as it was.
    if (!Face || pixels < kMinPixelSize || pixels > kMaxPixelSize) return false;
    // Both heights include the same ExtraHeight, so the comparison is between the face's own line
    // heights before and after the new size.
    const int before = getFontHeight();
    if (FT_Set_Pixel_Sizes(Face, static_cast<FT_UInt>(pixels), static_cast<FT_UInt>(pixels)) != 0) return false;
    SizeSet = true;
    // The cache is rebuilt at once, and only when the line height changes.
    if (getFontHeight() != before) {
        Dirty = true;
        buildGlyphCache();
    }
    return true;
}

bool KTrueText::buildGlyphCache() {
    if (!Face) return false;
    // Cleared first, so ready() does not try again even when the build places nothing.
    Dirty = false;
    deletePages();
    PageCount = 0;

    // When no size has been set, 12 points at 96 dpi asks for a 16-pixel em (12 * 96 / 72). The
    // values are in 26.6 fixed point, hence 12 * 64.
    if (!SizeSet) {
        // 12 points at 96 dots per inch.
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.width = 12 * 64;
        request.height = 12 * 64;
        request.horiResolution = 96;
        request.vertResolution = 96;
        FT_Request_Size(Face, &request);
    }

    // Layout pass.
    const int ascender = static_cast<int>(Face->size->metrics.ascender >> 6);
    ExtraHeight = 0;
    const int largestSide = LargestPageSide();
    // Sets the width at which rows wrap and the height at which pages turn: 256 for fonts under 20
    // pixels tall, otherwise 512, and never more than the largest page side.
    const int pageSize = std::min(getFontHeight() < 20 ? 256 : 512, largestSide);
    float x = kPageGap, y = kPageGap;
    int rowHeight = 0;
    int widest = 0;
    int page = 0;
    int count = 0;
    // Extents of every placed bitmap: the page side must cover them all.
    int usedWidth = 0, usedHeight = 0;
    for (int code : CachedChars()) {
        if (FT_Load_Glyph(Face, FT_Get_Char_Index(Face, static_cast<FT_ULong>(code)),
                          FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = Face->glyph;
        const int width = static_cast<int>(slot->bitmap.width);
        const int rows = static_cast<int>(slot->bitmap.rows);
        // A glyph whose width plus gap would pass the page edge starts a new row; widest keeps the
        // right end of the row it leaves.
        if (x + width + kPageGap > pageSize) {
            widest = std::max(widest, static_cast<int>(x));
            x = kPageGap;
            y = y + rowHeight + kPageGap;
        }
        if (y + rowHeight > pageSize) {
            // Once the last page is full, the rest of the characters are not cached. If U+FFFD is
            // among them, FallbackGlyph stays 0 and uncached codes use the first record.
            if (page == kMaxPages - 1) {
                platformLog("KTrueText: %s: maximum graphics per font reached, some characters will be missing, "
                            "WARNING.",
                            FontName);
                break;
            }
            ++page;
            x = kPageGap;
            y = kPageGap;
            rowHeight = 0;
        }
        // Records follow the placement order, which is ascending code order, and the page numbers
        // never decrease.
        KTrueTextGlyph& glyph = Glyphs[count++];
        glyph.code = code;
        glyph.x1 = x;
        glyph.y1 = y;
        glyph.x2 = x + width;
        glyph.y2 = y + rows;
        glyph.advance = static_cast<float>(slot->advance.x >> 6);
        glyph.page = page;
        glyph.left = static_cast<float>(slot->bitmap_left);
        // Distance from the line top to the bitmap's top: an ascender of 12 and a bitmap_top of 9
        // give 3.
        glyph.top = static_cast<float>(ascender - slot->bitmap_top);
        // Quads sample one pixel past each bitmap, so the gap counts as used.
        usedWidth = std::max(usedWidth, static_cast<int>(std::ceil(glyph.x2)) + kPageGap);
        usedHeight = std::max(usedHeight, static_cast<int>(std::ceil(glyph.y2)) + kPageGap);
        if (rows > rowHeight) rowHeight = rows + 5;
        x = x + width + kPageGap;
        // ExtraHeight is the largest rise above the ascender; a bitmap_top of 14 over an ascender
        // of 12 gives 2.
        if (slot->bitmap_top > ascender && slot->bitmap_top - ascender > ExtraHeight)
            ExtraHeight = slot->bitmap_top - ascender;
    }
    // Code 0 ends the records, as KTrueTextGlyph documents.
    Glyphs[count].code = 0;
    // Every glyph moves down by the extra height, and getFontHeight adds it as well, so the
    // tallest glyph starts at the line top.
    if (ExtraHeight > 0)
        for (int i = 0; i < count; ++i) Glyphs[i].top += static_cast<float>(ExtraHeight);

    // Every page gets the same side, the power of two that covers all rows and placed bitmaps, up
    // to the largest side. For example, needed 300 gives 512.
    const int needed = std::max({widest, static_cast<int>(y) + rowHeight, usedWidth, usedHeight});
    int side = 4;
    while (side < needed && side * 2 <= largestSide) side *= 2;

    // Render pass: one page buffer, uploaded whenever the page changes.
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0);
    for (int i = 0; i < count; ++i) {
        const KTrueTextGlyph& glyph = Glyphs[i];
        // The glyph is loaded again because the slot holds only the last glyph loaded; a failed
        // load leaves its area blank.
        if (FT_Load_Glyph(Face, FT_Get_Char_Index(Face, static_cast<FT_ULong>(glyph.code)), FT_LOAD_RENDER) == 0)
            CopyBitmap(Face->glyph->bitmap, static_cast<int>(glyph.x1), static_cast<int>(glyph.y1), pixels.data(),
                       side);
        // A page is uploaded when its last glyph is copied; its glyphs are contiguous because page
        // numbers only grow.
        if (i + 1 == count || Glyphs[i + 1].page != glyph.page) {
            KGraphic* picture = KDuvo::createKGraphic();
            if (picture) {
                picture->makePictureFromArray(pixels.data(), side, side, true, true, false, nullptr);
                picture->setLinearFiltering(true);
            }
            // The slot may hold null when no picture could be created, yet PageCount still counts
            // it.
            Pages[glyph.page] = picture;
            ++PageCount;
            // The buffer is cleared only when another page follows.
            if (i + 1 < count) std::fill(pixels.begin(), pixels.end(), 0);
        }
    }
    GlyphCount = count;

    // BlockIds and Blocks are parallel and ascending. Each slot holds the record index plus one,
    // so 0 means the code is not cached; the fixed set yields blocks 0 and 31.
    BlockIds.clear();
    Blocks.clear();
    FallbackGlyph = 0;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<uint32_t>(Glyphs[i].code);
        const auto block = static_cast<int32_t>(code >> kBlockShift);
        if (BlockIds.empty() || BlockIds.back() != block) {
            BlockIds.push_back(block);
            Blocks.emplace_back();
            Blocks.back().fill(0);
        }
        Blocks.back()[code & kBlockMask] = i + 1;
        if (Glyphs[i].code == kReplacementChar) FallbackGlyph = i;
    }
    return true;
}

// Scans the few block ids. 'A' (65) finds block 0, slot 65; a code in a block that is absent, or
// in an empty slot, gets FallbackGlyph. Negative codes, taken as unsigned, land in blocks that are
// never built.
int KTrueText::findGlyph(int code) {
    if (GlyphCount == 0 || code == kByteOrderMark) return -1;
    const auto block = static_cast<int32_t>(static_cast<uint32_t>(code) >> kBlockShift);
    for (size_t i = 0; i < BlockIds.size(); ++i) {
        if (BlockIds[i] != block) continue;
        const int32_t entry = Blocks[i][static_cast<uint32_t>(code) & kBlockMask];
        if (entry != 0) return entry - 1;
        break;
    }
    return FallbackGlyph;
}

bool KTrueText::ready() {
    if (!Face) return false;
    // The cache is built lazily, on the first use after the face or size changes.
    if (Dirty) buildGlyphCache();
    return GlyphCount > 0;
}

bool KTrueText::hasGlyphSource() { return ready(); }

// ---- measuring ----

int KTrueText::getDefaultEncoding() { return KTEXT_ENC_BYTE; }

int KTrueText::getFontHeight() {
    if (!Face) return 0;
    // The metrics are in 26.6 fixed point; the shift keeps whole pixels.
    return static_cast<int>(Face->size->metrics.height >> 6) + ExtraHeight;
}

float KTrueText::measure(const void* text, int encoding, int count, float spacing) {
    float sum = 0;
    int position = 0;
    // A negative count runs to the terminating 0; otherwise at most count characters are read,
    // stopping earlier at a 0.
    for (int i = 0; count < 0 || i < count; ++i) {
        const int code = decodeChar(&position, text, encoding, true);
        if (code == 0) break;
        const int glyph = findGlyph(code);
        // Skipped characters (U+FEFF) add neither an advance nor spacing.
        if (glyph >= 0) sum += Glyphs[glyph].advance + spacing;
    }
    return sum;
}

float KTrueText::measureText(const void* text, float spacing, float scale, int encoding) {
    if (!ready()) return 0.0f;
    // measureText honours the requested encoding; measureTextPrefix always uses the default byte
    // encoding.
    return measure(text, resolveEncoding(encoding), -1, spacing) * scale;
}

float KTrueText::measureTextPrefix(const void* text, int count, float spacing, float scale) {
    if (count <= 0 || !ready()) return 0.0f;
    return measure(text, getDefaultEncoding(), count, spacing) * scale;
}

float KTrueText::getCharAdvance(int code, float spacing) {
    if (code == 0 || !ready()) return 0.0f;
    const int glyph = findGlyph(code);
    return glyph < 0 ? 0.0f : Glyphs[glyph].advance + spacing;
}

// Outline glyphs carry their offset in left, so no code has an extra x offset here.
float KTrueText::getCharXOffset(int /*code*/) { return 0.0f; }

bool KTrueText::hasGlyph(int code) { return ready() && findGlyph(code) >= 0; }

// ---- settings ----

// ---- drawing ----

void KTrueText::drawText(const void* text, int x, int y, float spacing, int encoding) {
    if (!sharedBatch || !ready()) return;
    encoding = resolveEncoding(encoding);
    BatchRun run(sharedBatch);
    float pen = static_cast<float>(x);
    int position = 0;
    for (int code; (code = decodeChar(&position, text, encoding, true)) != 0;) {
        const int index = findGlyph(code);
        if (index < 0) continue;
        const KTrueTextGlyph& glyph = Glyphs[index];
        // The source rectangle reaches one pixel past the bitmap, which the layout gap allows for.
        // The pen is rounded half up so each bitmap starts on a whole pixel.
        run.add(Pages[glyph.page], glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1, roundHalfUp(pen) + glyph.left,
                static_cast<float>(y) + glyph.top, 1.0f, Opacity, 0.0f, 0.0f);
        pen += glyph.advance + spacing;
        // Spaces take SpaceExtra on top of their advance and spacing.
        if (code == 32) pen += SpaceExtra;
    }
}

void KTrueText::drawTextF(const void* text, float x, float y, float spacing, float scale, int encoding) {
    if (!sharedBatch || !ready()) return;
    encoding = resolveEncoding(encoding);
    BatchRun run(sharedBatch);
    float pen = x;
    int position = 0;
    for (int code; (code = decodeChar(&position, text, encoding, true)) != 0;) {
        const int index = findGlyph(code);
        if (index < 0) continue;
        const KTrueTextGlyph& glyph = Glyphs[index];
        // Glyphs keep their rendered size; only the pen steps are scaled.
        run.add(Pages[glyph.page], glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1, pen + glyph.left, y + glyph.top,
                1.0f, Opacity, 0.0f, 0.0f);
        // With scale 2, an advance of 8 and spacing of 1, the pen moves 18 while the quad stays at
        // its rendered size.
        pen += (glyph.advance + spacing) * scale;
        if (code == 32) pen += scale * SpaceExtra;
    }
}

void KTrueText::drawRight(const void* text, float xRight, float y, float spacing, bool floorPen) {
    if (!sharedBatch || !ready()) return;
    const int encoding = getDefaultEncoding();
    const int end = endOfText(text, encoding);
    BatchRun run(sharedBatch);
    float pen = xRight;
    // Decoding runs backwards from the end, and the pen moves left before each quad, so the last
    // character's advance ends exactly at xRight.
    for (int position = end; position > 0;) {
        const int index = findGlyph(decodeChar(&position, text, encoding, false));
        if (index < 0) continue;
        const KTrueTextGlyph& glyph = Glyphs[index];
        pen -= glyph.advance + spacing;
        run.add(Pages[glyph.page], glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1,
                (floorPen ? std::floor(pen) : pen) + glyph.left, y + glyph.top, 1.0f, Opacity, 0.0f, 0.0f);
    }
}

void KTrueText::drawTextRight(const void* text, int xRight, int y, float spacing) {
    drawRight(text, static_cast<float>(xRight), static_cast<float>(y), spacing, true);
}

void KTrueText::drawTextRightF(const void* text, float xRight, float y, float spacing) {
    drawRight(text, xRight, y, spacing, false);
}

bool KTrueText::placeGlyph(int code, int /*index*/, float spacing, KTextPlacedGlyph* out) {
    const int index = findGlyph(code);
    if (index < 0) return false;
    const KTrueTextGlyph& glyph = Glyphs[index];
    const bool space = code == 32;
    out->page = Pages[glyph.page];
    out->sx1 = glyph.x1;
    out->sy1 = glyph.y1;
    out->sx2 = glyph.x2 + 1;
    out->sy2 = glyph.y2 + 1;
    out->before = 0.0f;
    out->left = glyph.left;
    out->top = glyph.top;
    out->advance = glyph.advance + spacing + (space ? SpaceExtra : 0.0f);
    out->width = glyph.advance;
    // Negative spacing or SpaceExtra never shrink the hit area below the glyph's advance: with
    // spacing -2, advance drops by 2 but hitWidth stays at the glyph's advance.
    out->hitWidth = glyph.advance + std::max(spacing, 0.0f) + (space ? std::max(SpaceExtra, 0.0f) : 0.0f);
    out->opacity = Opacity;
    return true;
}

void KTrueText::drawTextWithCallback(const void* text, int clipX1, int clipY1, int clipX2, int clipY2, int x,
                                     int y, float spacing, int cursorIndex, KTextDrawCallback callback,
                                     void* userValue, int encoding) {
    drawTextWithCallbackF(text, static_cast<float>(clipX1), static_cast<float>(clipY1), static_cast<float>(clipX2),
                          static_cast<float>(clipY2), static_cast<float>(x), static_cast<float>(y), spacing,
                          cursorIndex, callback, userValue, encoding);
}

void KTrueText::drawTextWithCallbackF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                      float x, float y, float spacing, int cursorIndex, KTextDrawCallback callback,
                                      void* userValue, int encoding) {
    if (!ready()) return;
    // Outline glyphs sit on whole pixels in both forms.
    drawLineWithCursor(text, clipX1, clipY1, clipX2, clipY2, x, y, spacing, cursorIndex, callback, userValue,
                       encoding, true);
}

// ---- locating and hit testing ----

bool KTrueText::locateCharF(const void* text, float x1, float /*x2*/, float xOffset, float spacing, int index,
                            float* outX1, float* outX2, int encoding) {
    // With no font, both edges collapse onto x1 and the call reports not found.
    if (!ready()) {
        *outX1 = x1;
        *outX2 = x1;
        return false;
    }
    // The line starts at x1 plus xOffset; x1 itself is passed as a separate argument.
    return locateInLine(text, x1 + xOffset, x1, spacing, index, encoding, true, outX1, outX2);
}

bool KTrueText::locateChar(const void* text, int x1, int x2, int xOffset, float spacing, int index, int* outX1,
                           int* outX2, int encoding) {
    float left = 0, right = 0;
    // The integer form truncates the float edges toward zero.
    const bool found = locateCharF(text, static_cast<float>(x1), static_cast<float>(x2),
                                   static_cast<float>(xOffset), spacing, index, &left, &right, encoding);
    *outX1 = static_cast<int>(left);
    *outX2 = static_cast<int>(right);
    return found;
}

int KTrueText::hitTestCharF(const void* text, float x1, float /*x2*/, float xOffset, float spacing, float px,
                            bool clamp, int encoding) {
    // With no font, no character is hit.
    if (!ready()) return -1;
    return hitTestInLine(text, x1 + xOffset, spacing, px, clamp, encoding);
}

int KTrueText::hitTestChar(const void* text, int x1, int x2, int xOffset, float spacing, int px, bool clamp,
                           int encoding) {
    return hitTestCharF(text, static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(xOffset), spacing,
                        static_cast<float>(px), clamp, encoding);
}
