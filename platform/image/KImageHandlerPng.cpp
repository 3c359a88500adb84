#include "platform/image/KImageHandlerPng.h"

#include "platform/resource/KPlatformLog.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

struct Chunk {
    const uint8_t* start;  // the length field
    uint32_t length;
    const uint8_t* type;
    const uint8_t* payload;
    size_t totalSize() const { return size_t(length) + 12; }
};

// Adler-32 of what a raw deflate stream inflates to, so the stream can be
// wrapped as a zlib stream. A damaged stream gives the checksum of what
// inflated; the PNG reader then reports the damage itself.
uint32_t AdlerOfRawDeflate(const std::vector<uint8_t>& compressed) {
    uint32_t adler = adler32(0, nullptr, 0);
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return adler;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    uint8_t scratch[65536];
    for (;;) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        int result = inflate(&stream, Z_NO_FLUSH);
        size_t produced = sizeof scratch - stream.avail_out;
        adler = adler32(adler, scratch, static_cast<uInt>(produced));
        if (result != Z_OK || produced == 0) break;
    }
    inflateEnd(&stream);
    return adler;
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& payload) {
    AppendBigEndian32(out, static_cast<uint32_t>(payload.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    uint32_t crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + payload.size()));
    AppendBigEndian32(out, crc);
}

// The reader does not know the "CgBI" chunk, which marks premultiplied BGR
// pixels whose image data is a raw deflate stream. When the file has one,
// builds in `out` the same file without it; a well-formed marker (length 4)
// also turns the image data into one IDAT holding an ordinary zlib stream.
// Returns whether the file carried the chunk; `marked` tells whether it was
// well-formed.
bool RewriteCgBI(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out, bool& marked,
                 void (*warn)(const char*)) {
    marked = false;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    std::vector<Chunk> chunks;
    size_t position = 8;
    bool found = false;
    while (size - position >= 12) {
        uint32_t length = KImageHandler::readBe32(data + position);
        if (length > size - position - 12) break;  // damaged: the reader reports it
        Chunk chunk{data + position, length, data + position + 4, data + position + 8};
        if (std::memcmp(chunk.type, "CgBI", 4) == 0) found = true;
        chunks.push_back(chunk);
        position += chunk.totalSize();
        if (std::memcmp(chunk.type, "IEND", 4) == 0) break;
    }
    if (!found) return false;

    out.assign(data, data + 8);
    for (const Chunk& chunk : chunks) {
        if (std::memcmp(chunk.type, "CgBI", 4) == 0 && chunk.length == 4) marked = true;
    }
    std::vector<uint8_t> imageData;
    if (marked) {
        for (const Chunk& chunk : chunks)
            if (std::memcmp(chunk.type, "IDAT", 4) == 0)
                imageData.insert(imageData.end(), chunk.payload, chunk.payload + chunk.length);
    }
    bool imageDataWritten = false;
    for (const Chunk& chunk : chunks) {
        if (std::memcmp(chunk.type, "CgBI", 4) == 0) {
            if (chunk.length != 4) warn("Incorrect CgBI chunk length");
            continue;
        }
        if (marked && std::memcmp(chunk.type, "IDAT", 4) == 0) {
            if (imageDataWritten) continue;
            imageDataWritten = true;
            std::vector<uint8_t> wrapped = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
            wrapped.insert(wrapped.end(), imageData.begin(), imageData.end());
            AppendBigEndian32(wrapped, AdlerOfRawDeflate(imageData));
            AppendChunk(out, "IDAT", wrapped);
            continue;
        }
        out.insert(out.end(), chunk.start, chunk.start + chunk.totalSize());
    }
    out.insert(out.end(), data + position, data + size);
    return true;
}

// True unless a chunk before IEND claims more bytes than the file holds.
// Files without the signature are left to the library to refuse.
bool ChunksFit(const uint8_t* data, uint32_t size) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
    for (size_t position = 8; position < size;) {
        if (size - position < 12) return false;
        const uint32_t length = KImageHandler::readBe32(data + position);
        if (length > size - position - 12) return false;
        if (std::memcmp(data + position + 4, "IEND", 4) == 0) return true;
        position += size_t(length) + 12;
    }
    return false;
}

// What one decode may leave behind when the library jumps out of it; freed
// by its destructor, whichever way the decode ends.
struct ReadRecord {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* inData = nullptr;
    int32_t inSize = 0;
    int32_t inPosition = 0;
    std::vector<uint8_t> rewrapped;
    std::unique_ptr<uint32_t[]> pixels;
    std::unique_ptr<uint8_t[]> rowData;
    std::unique_ptr<png_bytep[]> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    bool cgbi = false;

    ~ReadRecord() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// The same for one encode; the file grows in `out`.
struct WriteRecord {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<uint8_t[]> out;
    int32_t outCapacity = 0;
    int32_t outPosition = 0;
    std::unique_ptr<uint8_t[]> rowData;

    ~WriteRecord() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void ReadData(png_structp png, png_bytep target, png_size_t length) {
    auto* record = static_cast<ReadRecord*>(png_get_io_ptr(png));
    size_t available = static_cast<size_t>(record->inSize - record->inPosition);
    size_t count = std::min(length, available);
    if (count) std::memcpy(target, record->inData + record->inPosition, count);
    record->inPosition += static_cast<int32_t>(count);
    // Reading past the end is an error: left to itself the library may take
    // the stale bytes for the same damaged ancillary chunk again and again.
    if (count < length) png_error(png, "unexpected end of data");
}

void WriteData(png_structp png, png_bytep source, png_size_t length) {
    auto* record = static_cast<WriteRecord*>(png_get_io_ptr(png));
    size_t needed = size_t(record->outPosition) + length;
    if (needed > size_t(record->outCapacity)) {
        // Grow rather than drop bytes: a cut file must not pass for a good one.
        if (needed > INT32_MAX) png_error(png, "encoded image too large");
        size_t capacity = std::min<size_t>(std::max<size_t>(needed, size_t(record->outCapacity) * 2), INT32_MAX);
        // A raw pointer: the error jump must not pass over a destructor.
        auto* grown = new (std::nothrow) uint8_t[capacity];
        if (!grown) png_error(png, "out of memory");
        std::memcpy(grown, record->out.get(), record->outPosition);
        record->out.reset(grown);
        record->outCapacity = static_cast<int32_t>(capacity);
    }
    std::memcpy(record->out.get() + record->outPosition, source, length);
    record->outPosition += static_cast<int32_t>(length);
}

void FlushData(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
    platformLog("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp message) { platformLog("PNG: library warning: %s", message); }

// The library's output rows as R, G, B, A pixels; a CgBI file's are
// swapped and unpremultiplied.
void ConvertRows(ReadRecord& record) {
    const int channels = record.channels;
    const bool cgbi = record.cgbi;
    for (png_uint_32 y = 0; y < record.height; ++y) {
        const uint8_t* source = record.rows[y];
        uint8_t* target = reinterpret_cast<uint8_t*>(record.pixels.get() + size_t(y) * record.width);
        for (png_uint_32 x = 0; x < record.width; ++x, source += channels, target += 4) {
            uint8_t c0 = source[0], c1 = source[1], c2 = source[2];
            uint8_t a = channels == 4 ? source[3] : 255;
            if (cgbi) {
                std::swap(c0, c2);
                if (channels == 4 && a > 0) {
                    // Premultiplied values above alpha are damage; keep them in range.
                    c0 = static_cast<uint8_t>(std::min(c0 * 255 / a, 255));
                    c1 = static_cast<uint8_t>(std::min(c1 * 255 / a, 255));
                    c2 = static_cast<uint8_t>(std::min(c2 * 255 / a, 255));
                }
            }
            target[0] = c0;
            target[1] = c1;
            target[2] = c2;
            target[3] = a;
        }
    }
}

// The bytes the library is to read, in the record: the file, or its rewrite
// when it carries a CgBI chunk. Taken before the library's jump is set, so
// that nothing of it lives across the jump.
bool TakeInput(ReadRecord& record, const uint8_t* data, uint32_t size) {
    // The library allocates a text chunk's length before reading it, so a
    // lying length field in a small file could ask for gigabytes.
    if (!ChunksFit(data, size)) {
        platformLog("PNG: library error: chunk runs past the end of the data");
        return false;
    }
    record.inData = data;
    record.inSize = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
    if (RewriteCgBI(data, size, record.rewrapped, record.cgbi,
                    [](const char* text) { platformLog("PNG: library warning: %s", text); })) {
        record.inData = record.rewrapped.data();
        record.inSize = static_cast<int32_t>(std::min<size_t>(record.rewrapped.size(), INT32_MAX));
    }
    return true;
}

// Everything the library may jump out of. The record lives in the caller's
// frame, so nothing here is left for the jump to skip; whatever changes
// after the setjmp changes in the record, which the jump cannot roll back.
bool ReadPng(ReadRecord& record) {
    png_structp png = record.png;
    png_infop info = record.info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_error_fn(png, &record, OnError, OnWarning);
    png_set_read_fn(png, &record, ReadData);

    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const int channels = png_get_channels(png, info);
    if (bitDepth != 8) {
        platformLog("PNG: unsupported bit depth (%d)", bitDepth);
        return false;
    }
    if (channels != 3 && channels != 4) {
        platformLog("PNG: unsupported number of channels (%d)", channels);
        return false;
    }
    record.width = width;
    record.height = height;
    record.channels = channels;
    record.pixels.reset(KImage::allocatePixels(width, height));
    if (!record.pixels || rowBytes > size_t(width) * 4) png_error(png, "image too large");
    record.rows.reset(new (std::nothrow) png_bytep[height]);
    record.rowData.reset(new (std::nothrow) uint8_t[height * rowBytes]);
    if (!record.rows || !record.rowData) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) record.rows[y] = record.rowData.get() + y * rowBytes;
    png_read_image(png, record.rows.get());
    ConvertRows(record);
    png_read_end(png, info);
    return true;
}

bool WritePng(WriteRecord& record, const KImage* image) {
    png_structp png = record.png;
    png_infop info = record.info;
    if (setjmp(png_jmpbuf(png))) return false;

    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t initial = std::min<size_t>(width * height * 6 + 4096, INT32_MAX);
    record.out.reset(new (std::nothrow) uint8_t[initial]);
    if (!record.out) png_error(png, "out of memory");
    record.outCapacity = static_cast<int32_t>(initial);
    record.outPosition = 0;
    png_set_write_fn(png, &record, WriteData, FlushData);

    const bool alpha = image->alpha;
    png_set_IHDR(png, info, image->width, image->height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    const size_t bytesPerPixel = alpha ? 4 : 3;
    record.rowData.reset(new (std::nothrow) uint8_t[width * bytesPerPixel]);
    if (!record.rowData) png_error(png, "out of memory");
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* source = reinterpret_cast<const uint8_t*>(image->pixels + y * width);
        uint8_t* target = record.rowData.get();
        for (size_t x = 0; x < width; ++x, source += 4, target += bytesPerPixel)
            std::memcpy(target, source, bytesPerPixel);
        png_write_row(png, record.rowData.get());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool KImageHandlerPng::decode(const uint8_t* data, uint32_t size, KImage* out) {
    ReadRecord record;
    record.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!record.png) {
        platformLog("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    record.info = png_create_info_struct(record.png);
    if (!record.info) {
        platformLog("PNG: k_png_create_info_struct failed to initialize for decoding");
        return false;
    }
    if (!TakeInput(record, data, size) || !ReadPng(record)) return false;
    fill(out, static_cast<int32_t>(record.width), static_cast<int32_t>(record.height), record.channels == 4,
         record.pixels.release());
    return true;
}

bool KImageHandlerPng::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t) {
    if (!encodable(image)) return false;
    WriteRecord record;
    record.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!record.png) {
        platformLog("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    record.info = png_create_info_struct(record.png);
    if (!record.info) {
        platformLog("PNG: k_png_create_info_struct failed to initialize for encoding");
        return false;
    }
    if (!WritePng(record, image)) return false;
    *outSize = record.outPosition;
    *outBuffer = record.out.release();
    return true;
}
