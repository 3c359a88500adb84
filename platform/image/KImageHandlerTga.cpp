/*
 * Decodes TGA files from a memory buffer into a 32-bit pixel array and encodes images as
 * uncompressed TGA. decode reads the 18-byte header, an optional 24-bit colour map into a local
 * table, then raw or run-length pixel data, turning each pixel into a packed value through
 * ReadPixel and placing rows according to the descriptor's origin bits. Each read is preceded by a
 * bounds check against size, and the pixel buffer passes to fill only on success. encode writes
 * the header, then the rows bottom to top.
 */
#include "platform/image/KImageHandlerTga.h"

#include "platform/resource/KPlatformLog.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// One pixel value of the given depth; 15 and 16 bits are 5-5-5 with bit 15
// unused.
uint32_t ReadPixel(const uint8_t* p, int depth, const uint32_t* colorTable) {
    using H = KImageHandler;
    // The 32-bit case reaches default, since decode lets only depths 8, 15, 16, 24 and 32 through;
    // pixel bytes are stored blue, green, red, alpha, so p[2] is red.
    switch (depth) {
    case 8: return colorTable[p[0]];
    case 15:
    case 16: return H::unpack555(H::readLe16(p));
    case 24: return H::packRgba(p[2], p[1], p[0]);
    default: return H::packRgba(p[2], p[1], p[0], p[3]);
    }
}

}  // namespace

bool KImageHandlerTga::decode(const uint8_t* data, uint32_t size, KImage* out) {
    if (size < 18) {
        platformLog("TGA: file is too short");
        return false;
    }
    // Header fields sit at fixed offsets and 16-bit values are little-endian; bit 3 of the image
    // type marks run-length data, so type 10 is read as run-length and type 2 as raw.
    const uint32_t idLength = data[0];
    const bool hasColorMap = data[1] != 0;
    const bool runLength = (data[2] & 8) != 0;
    const uint32_t mapLength = readLe16(data + 5);
    const int mapEntryBits = data[7];
    const int32_t width = static_cast<int32_t>(readLe16(data + 12));
    const int32_t height = static_cast<int32_t>(readLe16(data + 14));
    const int depth = data[16];
    const uint8_t descriptor = data[17];
    if (idLength != 0 && size < idLength + 18) {
        platformLog("TGA: file is too short");
        return false;
    }
    // The image ID field is skipped; the colour map, if any, follows it.
    uint32_t position = 18 + idLength;

    // A fresh table per file, so one file's colours never show in the next.
    uint32_t colorTable[256] = {};
    if (hasColorMap) {
        if (mapEntryBits != 24) {
            platformLog("TGA: unsupported color map entry size of %d bits", mapEntryBits);
            return false;
        }
        if (mapLength > 256) {
            platformLog("TGA: unsupported color map length of %u entries", mapLength);
            return false;
        }
        // position is at most size here, so the subtraction cannot wrap; a full 256-entry map
        // needs 768 bytes.
        if (size - position < mapLength * 3) {
            platformLog("TGA: file is too short");
            return false;
        }
        for (uint32_t i = 0; i < mapLength; ++i, position += 3)
            colorTable[i] = packRgba(data[position + 2], data[position + 1], data[position]);
    }
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) {
        platformLog("TGA: unsupported pixel depth of %d", depth);
        return false;
    }
    // Rounds up to whole bytes: depth 8 takes 1, 15 and 16 take 2, 24 takes 3, 32 takes 4.
    const uint32_t bytesPerPixel = (depth + 7) / 8;
    // Raw data must hold every pixel; the product is taken in 64 bits so that 65535 x 65535 x 4
    // cannot overflow.
    if (!runLength && uint64_t(size - position) < uint64_t(width) * height * bytesPerPixel) {
        platformLog("TGA: file is too short");
        return false;
    }
    // A packet of two bytes or more yields at most 128 pixels: a file that
    // cannot hold the image ends before it is complete.
    if (runLength && uint64_t(size - position) * 128 < uint64_t(width) * height) {
        platformLog("TGA: end of file met while decompressing");
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels(KImage::allocatePixels(width, height));
    if (!pixels) {
        platformLog("TGA: unsupported image size %dx%d", width, height);
        return false;
    }

    // Bit 5 of the descriptor puts the first file row at the top and bit 4 stores pixels right to
    // left; without bit 5, file row 0 of a 4-row image lands in row 3.
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        uint32_t* row = pixels.get() + size_t(topDown ? fileRow : height - 1 - fileRow) * width;
        auto put = [&](int32_t x, uint32_t value) { row[rightToLeft ? width - 1 - x : x] = value; };
        if (!runLength) {
            for (int32_t x = 0; x < width; ++x, position += bytesPerPixel) put(x, ReadPixel(data + position, depth, colorTable));
            continue;
        }
        for (int32_t x = 0; x < width;) {
            if (position >= size) {
                platformLog("TGA: end of file met while decompressing");
                return false;
            }
            const uint8_t header = data[position++];
            // The low seven bits give count minus one, so header 0x85 repeats one pixel value 6
            // times and 0x05 is followed by 6 literal pixel values.
            const int32_t count = (header & 0x7F) + 1;
            // Packets may not span scanlines; one that would write past width fails the whole
            // decode.
            if (x + count > width) {
                platformLog("TGA: decompressing past the end of the current scanline at %d,%d; length was %d", x, fileRow,
                    count);
                return false;
            }
            const uint32_t valueBytes = (header & 0x80) ? bytesPerPixel : bytesPerPixel * count;
            if (size - position < valueBytes) {
                platformLog("TGA: end of file met while decompressing");
                return false;
            }
            // A repeat packet reads the same value for every pixel and advances once after the
            // loop; a raw packet advances once per pixel.
            for (int32_t i = 0; i < count; ++i, ++x) {
                put(x, ReadPixel(data + position, depth, colorTable));
                if (!(header & 0x80)) position += bytesPerPixel;
            }
            if (header & 0x80) position += bytesPerPixel;
        }
    }
    // Alpha is reported only for 32-bit files; release hands the buffer over to fill, so
    // unique_ptr no longer frees it.
    fill(out, width, height, depth == 32, pixels.release());
    return true;
}

// Quality is unnamed and unused: output is always uncompressed.
bool KImageHandlerTga::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t) {
    if (!encodable(image)) return false;
    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t bytesPerPixel = image->alpha ? 4 : 3;
    const size_t total = 18 + width * height * bytesPerPixel;
    // The header holds 16-bit sizes and outSize is 32-bit, so larger images fail; 640 x 480 with
    // alpha gives 18 + 1228800 = 1228818 bytes.
    if (image->width > 0xFFFF || image->height > 0xFFFF || total > INT32_MAX) return false;
    // The buffer comes from new[] and reaches the caller through outBuffer only when the function
    // returns true.
    auto* file = new (std::nothrow) uint8_t[total];
    if (!file) return false;
    // Only the 18 header bytes are zeroed; the body is written row by row below.
    std::memset(file, 0, 18);
    file[2] = 2;  // uncompressed true colour
    file[12] = uint8_t(width);
    file[13] = uint8_t(width >> 8);
    file[14] = uint8_t(height);
    file[15] = uint8_t(height >> 8);
    file[16] = uint8_t(bytesPerPixel * 8);
    // Descriptor 0: rows run bottom to top, so the last image row comes first.
    uint8_t* target = file + 18;
    // The result of each writeBgrRow call becomes the write position for the next row.
    for (size_t row = height; row-- > 0;) target = writeBgrRow(image->pixels + row * width, width, bytesPerPixel, target);
    *outBuffer = file;
    *outSize = static_cast<int32_t>(total);
    return true;
}
