/*
 * Decodes the first image of a GIF file into a freshly allocated canvas of 32-bit pixels. decode
 * walks the block stream and skips extension blocks. It reads the global and then any local colour
 * table into one 256-entry table, and sizes the canvas from the first image descriptor, filled
 * with the background colour. decodeFrame then reads the LZW data through readCode, starting from
 * ReadPointer and EndPointer, and keeps its dictionary in the Prefix and Suffix members. That
 * state lives in the object, so one handler decodes one file at a time.
 */
#include "platform/image/KImageHandlerGif.h"

#include "platform/resource/KPlatformLog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads a colour table of n entries into the first n of 256.
void ReadColorTable(const uint8_t* p, uint32_t n, uint32_t* table) {
    for (uint32_t i = 0; i < n; ++i, p += 3) table[i] = KImageHandler::packRgba(p[0], p[1], p[2]);
}

// Rows of an interlaced frame come in four passes: every 8th row from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int32_t> RowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9: ten
    // rows, each exactly once.
    static const int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

bool KImageHandlerGif::decode(const uint8_t* data, uint32_t size, KImage* out) {
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
    const int32_t screenWidth = static_cast<int32_t>(readLe16(data + 6));
    const int32_t screenHeight = static_cast<int32_t>(readLe16(data + 8));
    const uint8_t screenFlags = data[10];
    const uint8_t background = data[11];

    uint32_t colorTable[256];
    for (uint32_t i = 0; i < 256; ++i) colorTable[i] = packRgba(i, i, i);
    uint32_t position = 13;
    if (screenFlags & 0x80) {
        // The low three flag bits give 2 to the power of (bits + 1) entries: 0 gives 2, 7 gives
        // 256.
        const uint32_t entries = 2u << (screenFlags & 7);
        if (size - 13 < entries * 3 + 13) return false;
        ReadColorTable(data + position, entries, colorTable);
        position += entries * 3;
    }

    for (;;) {
        if (position >= size) return false;
        const uint8_t block = data[position];
        if (block == 0x21) {
            if (size - position < 2) return false;
            if (data[position + 1] == 0xF9) {
                // Graphic control: transparency and timing are not used.
                if (size - position < 3) return false;
                // Skips introducer, label, size byte, the block of that size and its terminator,
                // so a size of 4 skips 8 bytes; the step is clamped so position cannot pass size.
                position += std::min(data[position + 2] + 4u, size - position);
                continue;
            }
            // Any other extension is skipped as introducer and label, then sub-blocks of a length
            // byte and that many bytes, up to a zero length.
            position += 2;
            for (;;) {
                if (position >= size) return false;
                const uint32_t length = data[position++];
                if (length == 0) break;
                position += std::min(length, size - position);
            }
            continue;
        }
        if (block != 0x2C) return false;
        if (size - position < 10) return false;
        Frame frame;
        frame.left = static_cast<int32_t>(readLe16(data + position + 1));
        frame.top = static_cast<int32_t>(readLe16(data + position + 3));
        frame.width = static_cast<int32_t>(readLe16(data + position + 5));
        frame.height = static_cast<int32_t>(readLe16(data + position + 7));
        const uint8_t frameFlags = data[position + 9];
        frame.interlaced = (frameFlags & 0x40) != 0;
        position += 10;
        if (frameFlags & 0x80) {
            const uint32_t entries = 2u << (frameFlags & 7);
            if (size - position < entries * 3 + 13) return false;
            ReadColorTable(data + position, entries, colorTable);
            position += entries * 3;
        }

        // The canvas grows to hold a frame that reaches past the logical screen: a 10-wide screen
        // with a frame at left 5, width 8 gives a width of 13.
        const int32_t canvasWidth = std::max(screenWidth, frame.left + frame.width);
        const int32_t canvasHeight = std::max(screenHeight, frame.top + frame.height);
        std::unique_ptr<uint32_t[]> canvas(KImage::allocatePixels(canvasWidth, canvasHeight));
        if (!canvas) return false;
        std::fill_n(canvas.get(), size_t(canvasWidth) * canvasHeight, colorTable[background]);
        ReadPointer = data + position;
        EndPointer = data + size;
        // decodeFrame returns nothing, so a short data stream still yields an image; pixels it
        // never reached keep the background.
        decodeFrame(data + position, frame, colorTable, canvas.get(), canvasWidth);
        fill(out, canvasWidth, canvasHeight, false, canvas.release());
        return true;
    }
}

int32_t KImageHandlerGif::readCode() {
    // Bytes enter the accumulator least significant first, across sub-block boundaries; BlockBytes
    // counts what is left of the current sub-block before the next length byte is read.
    while (BitCount < CodeSize) {
        if (BlockBytes == 0) {
            if (ReadPointer >= EndPointer) {
                Error = true;
                return 0;
            }
            BlockBytes = *ReadPointer++;
            if (BlockBytes == 0) BlockBytes = 256;
        }
        if (ReadPointer >= EndPointer) {
            Error = true;
            return 0;
        }
        Accumulator |= uint32_t(*ReadPointer++) << BitCount;
        BitCount += 8;
        --BlockBytes;
    }
    // Takes the low CodeSize bits: with CodeSize 3 and accumulator 0b10110 the code is 6, leaving
    // 0b10 and three fewer bits.
    const int32_t code = static_cast<int32_t>(Accumulator & ((1u << CodeSize) - 1));
    Accumulator >>= CodeSize;
    BitCount -= CodeSize;
    return code;
}

void KImageHandlerGif::decodeFrame(const uint8_t* start, const Frame& frame, const uint32_t* colorTable,
                                   uint32_t* canvas, int32_t canvasWidth) {
    const int64_t total = int64_t(frame.width) * frame.height;
    if (total == 0) return;
    if (start >= EndPointer) return;
    const int32_t minimumCodeSize = *start;
    ReadPointer = start + 1;
    // Codes are at most 12 bits wide, so the literals fit below 2048.
    if (minimumCodeSize > 11) {
        platformLog("GIF: invalid LZW code");
        return;
    }
    InitialCodeSize = CodeSize = minimumCodeSize + 1;
    // For a minimum size of 2, clear is 4, end is 5, the first free code is 6, and codes start 3
    // bits wide with MaxCode 7.
    ClearCode = 1 << minimumCodeSize;
    const int32_t endCode = ClearCode + 1;
    int32_t nextCode = ClearCode + 2;
    MaxCode = (1 << CodeSize) - 1;
    Error = false;
    BitCount = 0;
    Accumulator = 0;
    BlockBytes = 0;
    std::memset(Prefix, 0, sizeof Prefix);
    std::memset(Suffix, 0, sizeof Suffix);

    const std::vector<int32_t> rows = RowOrder(frame.height, frame.interlaced);
    int64_t written = 0;
    int32_t column = 0;
    size_t rowIndex = 0;
    auto put = [&](int32_t index) {
        // rows maps decode order to image rows, so interlaced frames land in place; the index is
        // masked to the 256-entry table.
        canvas[size_t(frame.top + rows[rowIndex]) * canvasWidth + frame.left + column] = colorTable[index & 0xFF];
        ++written;
        if (++column == frame.width) {
            column = 0;
            ++rowIndex;
        }
    };

    readCode();  // a frame starts with a clear code
    bool afterClear = true;
    int32_t old = 0, first = 0;
    uint8_t stack[4096];
    while (written < total && !Error) {
        const int32_t code = readCode();
        if (Error || code == endCode) break;
        if (code == ClearCode) {
            CodeSize = InitialCodeSize;
            MaxCode = (1 << CodeSize) - 1;
            nextCode = ClearCode + 2;
            afterClear = true;
            continue;
        }
        // The first code after a clear is written as a literal and adds no dictionary entry.
        if (afterClear) {
            put(code);
            old = first = code;
            afterClear = false;
            continue;
        }
        if (code > nextCode) {
            platformLog("GIF: invalid LZW code");
            Error = true;
            break;
        }
        int32_t depth = 0, value = code;
        // For the code not yet in the table, the string is the previous string plus that string's
        // first byte, pushed first so it comes out last.
        if (code == nextCode) {
            stack[depth++] = static_cast<uint8_t>(first);
            value = old;
        }
        // Walks the prefix chain back to a literal, pushing suffix bytes in reverse; the limit
        // leaves room for the literal pushed below.
        while (value >= ClearCode) {
            if (depth >= 4095) {
                platformLog("GIF: stack overflow");
                Error = true;
                break;
            }
            stack[depth++] = Suffix[value];
            value = Prefix[value];
        }
        if (Error) break;
        stack[depth++] = static_cast<uint8_t>(value);
        first = value;
        while (depth > 0 && written < total) put(stack[--depth]);
        // Once 4096 entries exist the table stops growing and codes stay 12 bits until a clear
        // code resets it.
        if (nextCode < 4096) {
            Prefix[nextCode] = old;
            Suffix[nextCode] = static_cast<uint8_t>(first);
            ++nextCode;
            // Width grows when the next entry needs one more bit: at CodeSize 3, reaching entry 8
            // moves to 4 bits and MaxCode 15.
            if (nextCode > MaxCode && CodeSize < 12) {
                ++CodeSize;
                MaxCode = (1 << CodeSize) - 1;
            }
        }
        old = code;
    }
}

bool KImageHandlerGif::encode(uint8_t**, int32_t*, const KImage*, int32_t) {
    platformLog("GIF: encoding isn't supported");
    return false;
}
