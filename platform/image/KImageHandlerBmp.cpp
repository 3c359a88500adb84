/*
 * Reads and writes BMP files. Decoding runs ReadHeader, which brings both header kinds to one
 * Header, then ChooseLayout and ReadColorTable. It then either checks with RowsPresent and runs
 * DecodeRows, or runs DecodeRunLength. All of this fills one block from KImage::allocatePixels,
 * which reaches the image through fill only when decoding succeeds. Encoding writes a 54-byte
 * header and bottom-up rows of 24-bit pixels, or 32-bit when the image has alpha.
 */
#include "platform/image/KImageHandlerBmp.h"

#include "platform/resource/KPlatformLog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Widens the 5-6-5 fields by shifting alone, so white comes out as 248, 252, 248.
uint32_t Unpack565(uint32_t v) {
    return KImageHandler::packRgba(((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
}

// How the pixels of one uncompressed row are stored.
enum class Layout { Indexed1, Indexed4, Indexed8, Rgb555, Rgb565, Bgr24, Bgra32, Xbgr32 };

// Decodes pixel x of one file row, and index layouts take the high bits first. At 1 bit, x 10
// reads bit 5 of byte 1; at 4 bits, even x take the high nibble.
uint32_t ReadPixel(Layout layout, const uint8_t* row, int32_t x, const uint32_t* colorTable) {
    using H = KImageHandler;
    switch (layout) {
    case Layout::Indexed1: return colorTable[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case Layout::Indexed4: return colorTable[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case Layout::Indexed8: return colorTable[row[x]];
    case Layout::Rgb555: return H::unpack555(H::readLe16(row + 2 * x));
    case Layout::Rgb565: return Unpack565(H::readLe16(row + 2 * x));
    case Layout::Bgr24: return H::packRgba(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case Layout::Bgra32: return H::packRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    // The masks chosen for this layout put red in byte 3, green in byte 2 and blue in byte 1; byte
    // 0 is ignored.
    case Layout::Xbgr32: return H::packRgba(row[4 * x + 3], row[4 * x + 2], row[4 * x + 1]);
    }
    return 0;
}

// What the file header says, both header kinds alike.
struct Header {
    uint32_t dataOffset;
    int32_t width;
    int32_t rows;
    bool bottomUp;
    uint32_t bitCount;
    uint32_t compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t tableAt;      // the colour table
    uint32_t entryBytes;   // per colour table entry
};

bool ReadHeader(const uint8_t* data, uint32_t size, Header* header) {
    using H = KImageHandler;
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    header->dataOffset = H::readLe32(data + 10);
    const uint32_t headerSize = H::readLe32(data + 14);
    int32_t height;
    // A 12-byte header holds signed 16-bit sizes and 3-byte table entries. A header of 40 bytes or
    // more holds 32-bit sizes and 4-byte entries, and the table follows it from byte 14 on.
    if (headerSize == 12) {
        if (size < 26) return false;
        header->width = static_cast<int16_t>(H::readLe16(data + 18));
        height = static_cast<int16_t>(H::readLe16(data + 20));
        header->bitCount = H::readLe16(data + 24);
        header->compression = 0;
        header->tableAt = 26;
        header->entryBytes = 3;
    } else if (headerSize >= 40) {
        if (size < 54) return false;
        header->width = static_cast<int32_t>(H::readLe32(data + 18));
        height = static_cast<int32_t>(H::readLe32(data + 22));
        header->bitCount = H::readLe16(data + 28);
        header->compression = H::readLe32(data + 30);
        header->tableAt = 14 + std::min<uint32_t>(headerSize, size);
        header->entryBytes = 4;
    } else {
        return false;
    }
    // INT32_MIN is refused because it cannot be negated below.
    if (header->width <= 0 || height == 0 || height == INT32_MIN) return false;
    // A negative height means rows stored top down: -100 gives 100 rows with bottomUp false.
    header->rows = height < 0 ? -height : height;
    header->bottomUp = height > 0;
    return true;
}

bool UncompressedLayout(uint32_t bitCount, Layout* layout, bool* alpha) {
    switch (bitCount) {
    case 1: *layout = Layout::Indexed1; return true;
    case 4: *layout = Layout::Indexed4; return true;
    case 8: *layout = Layout::Indexed8; return true;
    case 16: *layout = Layout::Rgb555; return true;
    case 24: *layout = Layout::Bgr24; return true;
    case 32:
        *layout = Layout::Bgra32;
        *alpha = true;
        return true;
    default: platformLog("BMP: unsupported bit depth of %d for uncompressed data", int(bitCount)); return false;
    }
}

// The row layout of uncompressed and bit-field data; false (logged) for
// what is not supported. Run-length data keeps Bgr24 and no alpha.
bool ChooseLayout(const Header& header, const uint8_t* data, uint32_t size, Layout* layout, bool* alpha) {
    const uint32_t bitCount = header.bitCount;
    *layout = Layout::Bgr24;
    *alpha = false;
    switch (header.compression) {
    case 0: return UncompressedLayout(bitCount, layout, alpha);
    case 1:
        if (bitCount == 8) return true;
        platformLog("BMP: unsupported bit depth of %d for RLE8 method", int(bitCount));
        return false;
    case 2:
        if (bitCount == 4) return true;
        platformLog("BMP: unsupported bit depth of %d for RLE4 method", int(bitCount));
        return false;
    case 3: break;
    default: platformLog("BMP: unsupported compression method %d", int(header.compression)); return false;
    }
    if (bitCount != 16 && bitCount != 32) {
        platformLog("BMP: unsupported bit depth of %d for bitfields method", int(bitCount));
        return false;
    }
    // The masks are read at bytes 54 to 65, where they follow a 40-byte header.
    if (size < 66) return false;
    using H = KImageHandler;
    const uint32_t red = H::readLe32(data + 54), green = H::readLe32(data + 58), blue = H::readLe32(data + 62);
    if (bitCount == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F) {
        *layout = Layout::Rgb555;
    } else if (bitCount == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
        *layout = Layout::Rgb565;
    } else if (bitCount == 32 && red == 0xFF000000 && green == 0x00FF0000 && blue == 0x0000FF00) {
        *layout = Layout::Xbgr32;
    } else if (bitCount == 32 && red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF) {
        *layout = Layout::Bgra32;
        *alpha = true;
    } else {
        // Other masks would need general channel extraction; refuse them
        // rather than hand out an image without pixels.
        platformLog("BMP: unsupported bit masks for bitfields method");
        return false;
    }
    return true;
}

// A fresh table per file; entries the file does not hold stay zero.
void ReadColorTable(const Header& header, const uint8_t* data, uint32_t size, uint32_t (&colorTable)[256]) {
    std::fill(std::begin(colorTable), std::end(colorTable), 0u);
    const uint32_t bitCount = header.bitCount, tableAt = header.tableAt, entryBytes = header.entryBytes;
    const uint32_t entries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    // Reads no more entries than the bytes after tableAt hold: 10 bytes with 4-byte entries give
    // two.
    for (uint32_t i = 0; i < entries && tableAt <= size && (size - tableAt) / entryBytes > i; ++i) {
        const uint8_t* entry = data + tableAt + i * entryBytes;
        colorTable[i] = KImageHandler::packRgba(entry[2], entry[1], entry[0]);
    }
}

// The picture row a file row lands on.
uint32_t* ImageRow(const Header& header, uint32_t* pixels, int64_t fileRow) {
    // In a bottom-up file, file row 0 is the picture's last row.
    return pixels + size_t(header.bottomUp ? header.rows - 1 - fileRow : fileRow) * header.width;
}

// At 4 bits a width of 5 needs 20 bits, so 3 bytes, which Stride pads to 4.
uint64_t RowBytes(const Header& header) { return (uint64_t(header.width) * header.bitCount + 7) / 8; }
uint64_t Stride(const Header& header) { return (RowBytes(header) + 3) & ~uint64_t(3); }

// Uncompressed rows must all be there (the last one may lack its padding).
bool RowsPresent(const Header& header, uint32_t size) {
    const uint64_t rowBytes = RowBytes(header);
    const uint64_t available = header.dataOffset > size ? 0 : size - header.dataOffset;
    // Only the last row may lack its padding: 3 rows of 3 bytes with stride 4 need 3 + 2 * 4 = 11
    // bytes after dataOffset.
    return available >= rowBytes && (available - rowBytes) / Stride(header) >= uint64_t(header.rows - 1);
}

void DecodeRows(const Header& header, Layout layout, const uint8_t* data, const uint32_t* colorTable,
                uint32_t* pixels) {
    const uint64_t stride = Stride(header);
    for (int32_t r = 0; r < header.rows; ++r) {
        const uint8_t* source = data + header.dataOffset + stride * r;
        uint32_t* target = ImageRow(header, pixels, r);
        for (int32_t x = 0; x < header.width; ++x) target[x] = ReadPixel(layout, source, x, colorTable);
    }
}

// Run-length data: pairs of (count, value) and escapes; whatever the data
// does not reach keeps colour 0. Pixels past the row's end are dropped, not
// wrapped: converters pad odd-width rows with one more pixel and still end
// each row with its own end-of-line code.
void DecodeRunLength(const Header& header, const uint8_t* data, uint32_t size, const uint32_t* colorTable,
                     uint32_t* pixels) {
    const int32_t width = header.width, rows = header.rows;
    std::fill_n(pixels, size_t(width) * rows, colorTable[0]);
    const bool rle8 = header.compression == 1;
    int64_t x = 0, row = 0;
    uint32_t position = header.dataOffset;
    auto put = [&](uint32_t index) {
        // Once row has passed the last row, the false result stops the current run or literal and
        // ends decoding.
        if (row >= rows) return false;
        if (x < width) ImageRow(header, pixels, row)[x] = colorTable[index];
        ++x;
        return true;
    };
    bool done = false;
    while (!done && row < rows && position <= size && size - position >= 2) {
        const uint32_t count = data[position], value = data[position + 1];
        position += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count && !done; ++i)
                done = !put(rle8 ? value : (i & 1) ? (value & 15) : (value >> 4));
            continue;
        }
        switch (value) {
        // Escapes: 0 ends the line, 1 ends the bitmap, 2 moves right and down by the next two
        // bytes, and any other value is that many literal pixels.
        case 0:
            x = 0;
            ++row;
            break;
        case 1: done = true; break;
        case 2:
            if (size - position < 2) {
                done = true;
                break;
            }
            x += data[position];
            row += data[position + 1];
            position += 2;
            break;
        default: {
            const uint32_t literalBytes = rle8 ? value : (value + 1) / 2;
            for (uint32_t i = 0; i < value && !done; ++i) {
                const uint32_t at = position + (rle8 ? i : i / 2);
                if (at >= size) {
                    done = true;
                    break;
                }
                done = !put(rle8 ? data[at] : (i & 1) ? (data[at] & 15) : (data[at] >> 4));
            }
            // Literal bytes are padded to an even count, capped at what remains: 5 RLE4 pixels
            // take 3 bytes and skip 4.
            position += std::min(literalBytes + (literalBytes & 1), size - position);
            break;
        }
        }
    }
}

}  // namespace

bool KImageHandlerBmp::decode(const uint8_t* data, uint32_t size, KImage* out) {
    Header header;
    Layout layout;
    bool alpha;
    if (!ReadHeader(data, size, &header) || !ChooseLayout(header, data, size, &layout, &alpha)) return false;
    uint32_t colorTable[256];
    ReadColorTable(header, data, size, colorTable);

    const bool runLength = header.compression == 1 || header.compression == 2;
    // Run-length data is not sized up front; DecodeRunLength checks each read itself.
    if (!runLength && !RowsPresent(header, size)) return false;
    std::unique_ptr<uint32_t[]> pixels(KImage::allocatePixels(header.width, header.rows));
    if (!pixels) return false;
    if (runLength) DecodeRunLength(header, data, size, colorTable, pixels.get());
    else DecodeRows(header, layout, data, colorTable, pixels.get());
    // Ownership of the block passes to out only here.
    fill(out, header.width, header.rows, alpha, pixels.release());
    return true;
}

// Quality is ignored. Rows are written bottom up, each padded to 4 bytes: width 3 at 3 bytes per
// pixel gives 9 bytes and a stride of 12. The zeroed buffer supplies compression 0 and the
// padding.
bool KImageHandlerBmp::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t) {
    if (!encodable(image)) return false;
    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t bytesPerPixel = image->alpha ? 4 : 3;
    const size_t stride = (width * bytesPerPixel + 3) & ~size_t(3);
    const size_t total = 54 + height * stride;
    // The file size must fit in the int32 outSize.
    if (total > INT32_MAX) return false;
    auto* file = new (std::nothrow) uint8_t[total];
    if (!file) return false;
    std::memset(file, 0, total);
    file[0] = 'B';
    file[1] = 'M';
    writeLe32(file + 2, static_cast<uint32_t>(total));
    writeLe32(file + 10, 54);
    writeLe32(file + 14, 40);
    writeLe32(file + 18, static_cast<uint32_t>(width));
    writeLe32(file + 22, static_cast<uint32_t>(height));
    writeLe16(file + 26, 1);
    writeLe16(file + 28, static_cast<uint32_t>(bytesPerPixel * 8));
    // Both resolution fields are 2835 pixels per metre.
    writeLe32(file + 38, 2835);
    writeLe32(file + 42, 2835);
    // File row 0 takes the picture's last row.
    for (size_t fileRow = 0; fileRow < height; ++fileRow)
        writeBgrRow(image->pixels + (height - 1 - fileRow) * width, width, bytesPerPixel, file + 54 + fileRow * stride);
    *outBuffer = file;
    *outSize = static_cast<int32_t>(total);
    return true;
}
