#include "platform/image/KImageHandlerBmp.h"

#include "platform/resource/KPlatformLog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

uint32_t read16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

uint32_t read32(const uint8_t* p) {
    return read16(p) | (read16(p + 2) << 16);
}

void write16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

void write32(uint8_t* p, uint32_t value) {
    write16(p, value & 0xFFFF);
    write16(p + 2, value >> 16);
}

uint32_t pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

uint32_t pixel555(uint32_t v) {
    return pixel(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
}

uint32_t pixel565(uint32_t v) {
    return pixel(((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
}

// How the pixels of one uncompressed row are stored.
enum class Layout { Indexed1, Indexed4, Indexed8, Rgb555, Rgb565, Bgr24, Bgra32, Xbgr32 };

uint32_t readPixel(Layout layout, const uint8_t* row, int32_t x, const uint32_t* colorTable) {
    switch (layout) {
    case Layout::Indexed1: return colorTable[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case Layout::Indexed4: return colorTable[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case Layout::Indexed8: return colorTable[row[x]];
    case Layout::Rgb555: return pixel555(read16(row + 2 * x));
    case Layout::Rgb565: return pixel565(read16(row + 2 * x));
    case Layout::Bgr24: return pixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case Layout::Bgra32: return pixel(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    case Layout::Xbgr32: return pixel(row[4 * x + 3], row[4 * x + 2], row[4 * x + 1]);
    }
    return 0;
}

}  // namespace

bool KImageHandlerBmp::decode(const uint8_t* data, uint32_t size, KImage* out) {
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t dataOffset = read32(data + 10);
    const uint32_t headerSize = read32(data + 14);
    int32_t width, height;
    uint32_t bitCount, compression, tableAt, entryBytes;
    if (headerSize == 12) {
        if (size < 26) return false;
        width = static_cast<int16_t>(read16(data + 18));
        height = static_cast<int16_t>(read16(data + 20));
        bitCount = read16(data + 24);
        compression = 0;
        tableAt = 26;
        entryBytes = 3;
    } else if (headerSize >= 40) {
        if (size < 54) return false;
        width = static_cast<int32_t>(read32(data + 18));
        height = static_cast<int32_t>(read32(data + 22));
        bitCount = read16(data + 28);
        compression = read32(data + 30);
        tableAt = 14 + std::min<uint32_t>(headerSize, size);
        entryBytes = 4;
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    const int32_t rows = height < 0 ? -height : height;
    const bool bottomUp = height > 0;

    Layout layout = Layout::Bgr24;
    bool alpha = false;
    const bool runLength = compression == 1 || compression == 2;
    if (compression == 0) {
        switch (bitCount) {
        case 1: layout = Layout::Indexed1; break;
        case 4: layout = Layout::Indexed4; break;
        case 8: layout = Layout::Indexed8; break;
        case 16: layout = Layout::Rgb555; break;
        case 24: layout = Layout::Bgr24; break;
        case 32:
            layout = Layout::Bgra32;
            alpha = true;
            break;
        default: platformLog("BMP: unsupported bit depth of %d for uncompressed data", int(bitCount)); return false;
        }
    } else if (compression == 1 && bitCount != 8) {
        platformLog("BMP: unsupported bit depth of %d for RLE8 method", int(bitCount));
        return false;
    } else if (compression == 2 && bitCount != 4) {
        platformLog("BMP: unsupported bit depth of %d for RLE4 method", int(bitCount));
        return false;
    } else if (compression == 3) {
        if (bitCount != 16 && bitCount != 32) {
            platformLog("BMP: unsupported bit depth of %d for bitfields method", int(bitCount));
            return false;
        }
        if (size < 66) return false;
        const uint32_t red = read32(data + 54), green = read32(data + 58), blue = read32(data + 62);
        if (bitCount == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F) {
            layout = Layout::Rgb555;
        } else if (bitCount == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
            layout = Layout::Rgb565;
        } else if (bitCount == 32 && red == 0xFF000000 && green == 0x00FF0000 && blue == 0x0000FF00) {
            layout = Layout::Xbgr32;
        } else if (bitCount == 32 && red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF) {
            layout = Layout::Bgra32;
            alpha = true;
        } else {
            // Other masks would need general channel extraction; refuse them
            // rather than hand out an image without pixels.
            platformLog("BMP: unsupported bit masks for bitfields method");
            return false;
        }
    } else if (compression > 3) {
        platformLog("BMP: unsupported compression method %d", int(compression));
        return false;
    }

    // A fresh table per file; entries the file does not hold stay zero.
    uint32_t colorTable[256] = {};
    const uint32_t entries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    for (uint32_t i = 0; i < entries && tableAt <= size && (size - tableAt) / entryBytes > i; ++i) {
        const uint8_t* entry = data + tableAt + i * entryBytes;
        colorTable[i] = pixel(entry[2], entry[1], entry[0]);
    }

    const uint64_t rowBytes = (uint64_t(width) * bitCount + 7) / 8;
    const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    // Uncompressed rows must all be there (the last one may lack its padding).
    if (!runLength) {
        const uint64_t available = dataOffset > size ? 0 : size - dataOffset;
        if (available < rowBytes || (available - rowBytes) / stride < uint64_t(rows - 1)) return false;
    }
    std::unique_ptr<uint32_t[]> pixels(KImage::allocatePixels(width, rows));
    if (!pixels) return false;
    auto imageRow = [&](int64_t fileRow) { return pixels.get() + size_t(bottomUp ? rows - 1 - fileRow : fileRow) * width; };

    if (!runLength) {
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* source = data + dataOffset + stride * r;
            uint32_t* target = imageRow(r);
            for (int32_t x = 0; x < width; ++x) target[x] = readPixel(layout, source, x, colorTable);
        }
        fill(out, width, rows, alpha, pixels.release());
        return true;
    }

    // Run-length data: pairs of (count, value) and escapes; whatever the
    // data does not reach keeps colour 0. Pixels past the row's end are
    // dropped, not wrapped: converters pad odd-width rows with one more pixel
    // and still end each row with its own end-of-line code.
    std::fill_n(pixels.get(), size_t(width) * rows, colorTable[0]);
    const bool rle8 = compression == 1;
    int64_t x = 0, row = 0;
    uint32_t position = dataOffset;
    auto put = [&](uint32_t index) {
        if (row >= rows) return false;
        if (x < width) imageRow(row)[x] = colorTable[index];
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
            position += std::min(literalBytes + (literalBytes & 1), size - position);
            break;
        }
        }
    }
    fill(out, width, rows, false, pixels.release());
    return true;
}

bool KImageHandlerBmp::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t) {
    if (!encodable(image)) return false;
    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t bytesPerPixel = image->alpha ? 4 : 3;
    const size_t stride = (width * bytesPerPixel + 3) & ~size_t(3);
    const size_t total = 54 + height * stride;
    if (total > INT32_MAX) return false;
    auto* file = new (std::nothrow) uint8_t[total];
    if (!file) return false;
    std::memset(file, 0, total);
    file[0] = 'B';
    file[1] = 'M';
    write32(file + 2, static_cast<uint32_t>(total));
    write32(file + 10, 54);
    write32(file + 14, 40);
    write32(file + 18, static_cast<uint32_t>(width));
    write32(file + 22, static_cast<uint32_t>(height));
    write16(file + 26, 1);
    write16(file + 28, static_cast<uint32_t>(bytesPerPixel * 8));
    write32(file + 38, 2835);
    write32(file + 42, 2835);
    for (size_t fileRow = 0; fileRow < height; ++fileRow)
        writeBgrRow(image->pixels + (height - 1 - fileRow) * width, width, bytesPerPixel, file + 54 + fileRow * stride);
    *outBuffer = file;
    *outSize = static_cast<int32_t>(total);
    return true;
}
