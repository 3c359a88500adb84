#include "platform/image/KImageHandlerPng.h"

#include "platform/resource/KPlatformLog.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void appendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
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
uint32_t adlerOfRawDeflate(const std::vector<uint8_t>& compressed) {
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

void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& payload) {
    appendBigEndian32(out, static_cast<uint32_t>(payload.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    uint32_t crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + payload.size()));
    appendBigEndian32(out, crc);
}

// The reader does not know the "CgBI" chunk, which marks premultiplied BGR
// pixels whose image data is a raw deflate stream. When the file has one,
// builds in `out` the same file without it; a well-formed marker (length 4)
// also turns the image data into one IDAT holding an ordinary zlib stream.
// Returns whether the file carried the chunk; `marked` tells whether it was
// well-formed.
bool rewriteCgBI(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out, bool& marked,
                 void (*warn)(const char*)) {
    marked = false;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    std::vector<Chunk> chunks;
    size_t position = 8;
    bool found = false;
    while (size - position >= 12) {
        uint32_t length = readBigEndian32(data + position);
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
            appendBigEndian32(wrapped, adlerOfRawDeflate(imageData));
            appendChunk(out, "IDAT", wrapped);
            continue;
        }
        out.insert(out.end(), chunk.start, chunk.start + chunk.totalSize());
    }
    out.insert(out.end(), data + position, data + size);
    return true;
}

// True unless a chunk before IEND claims more bytes than the file holds.
// Files without the signature are left to the library to refuse.
bool chunksFit(const uint8_t* data, uint32_t size) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
    for (size_t position = 8; position < size;) {
        if (size - position < 12) return false;
        const uint32_t length = readBigEndian32(data + position);
        if (length > size - position - 12) return false;
        if (std::memcmp(data + position + 4, "IEND", 4) == 0) return true;
        position += size_t(length) + 12;
    }
    return false;
}

}  // namespace

KImageHandlerPng::~KImageHandlerPng() {
    releaseDecodeBuffers();
    delete[] OutBuffer;
}

void KImageHandlerPng::readData(png_structp png, png_bytep target, png_size_t length) {
    auto* codec = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    size_t available = static_cast<size_t>(codec->InSize - codec->InPosition);
    size_t count = std::min(length, available);
    if (count) std::memcpy(target, codec->InData + codec->InPosition, count);
    codec->InPosition += static_cast<int32_t>(count);
    // Reading past the end is an error: left to itself the library may take
    // the stale bytes for the same damaged ancillary chunk again and again.
    if (count < length) png_error(png, "unexpected end of data");
}

void KImageHandlerPng::onError(png_structp png, png_const_charp message) {
    platformLog("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void KImageHandlerPng::onWarning(png_structp png, png_const_charp message) {
    platformLog("PNG: library warning: %s", message);
}

void KImageHandlerPng::releaseDecodeBuffers() {
    delete[] Pixels;
    delete[] RowData;
    delete[] Rows;
    Pixels = nullptr;
    RowData = nullptr;
    Rows = nullptr;
    if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    Png = nullptr;
    Info = nullptr;
    InData = nullptr;
    InSize = 0;
    InPosition = 0;
    Rewrapped.clear();
}

bool KImageHandlerPng::decode(const uint8_t* data, uint32_t size, KImage* out) {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!Png) {
        platformLog("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    Info = png_create_info_struct(Png);
    if (!Info) {
        platformLog("PNG: k_png_create_info_struct failed to initialize for decoding");
        releaseDecodeBuffers();
        return false;
    }
    if (setjmp(png_jmpbuf(Png))) {
        releaseDecodeBuffers();
        return false;
    }

    png_set_error_fn(Png, this, onError, onWarning);
    // The library allocates a text chunk's length before reading it, so a
    // lying length field in a small file could ask for gigabytes.
    if (!chunksFit(data, size)) png_error(Png, "chunk runs past the end of the data");
    bool cgbi = false;
    if (rewriteCgBI(data, size, Rewrapped, cgbi, [](const char* text) { platformLog("PNG: library warning: %s", text); })) {
        data = Rewrapped.data();
        size = static_cast<uint32_t>(std::min<size_t>(Rewrapped.size(), INT32_MAX));
    }
    InData = data;
    InSize = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
    InPosition = 0;
    png_set_read_fn(Png, this, readData);

    png_read_info(Png, Info);
    png_set_strip_16(Png);
    png_set_packing(Png);
    const int colorType = png_get_color_type(Png, Info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(Png, Info) < 8) png_set_expand_gray_1_2_4_to_8(Png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
    if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);

    const png_uint_32 width = png_get_image_width(Png, Info);
    const png_uint_32 height = png_get_image_height(Png, Info);
    const int bitDepth = png_get_bit_depth(Png, Info);
    const size_t rowBytes = png_get_rowbytes(Png, Info);
    const int channels = png_get_channels(Png, Info);
    if (bitDepth != 8) {
        platformLog("PNG: unsupported bit depth (%d)", bitDepth);
        png_longjmp(Png, 1);
    }
    if (channels != 3 && channels != 4) {
        platformLog("PNG: unsupported number of channels (%d)", channels);
        png_longjmp(Png, 1);
    }
    Pixels = KImage::allocatePixels(width, height);
    if (!Pixels || rowBytes > size_t(width) * 4) png_error(Png, "image too large");
    Rows = new (std::nothrow) png_bytep[height];
    RowData = new (std::nothrow) uint8_t[height * rowBytes];
    if (!Rows || !RowData) png_error(Png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) Rows[y] = RowData + y * rowBytes;
    png_read_image(Png, Rows);

    for (png_uint_32 y = 0; y < height; ++y) {
        const uint8_t* source = Rows[y];
        uint8_t* target = reinterpret_cast<uint8_t*>(Pixels + size_t(y) * width);
        for (png_uint_32 x = 0; x < width; ++x, source += channels, target += 4) {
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
    png_read_end(Png, Info);

    uint32_t* pixels = Pixels;
    Pixels = nullptr;
    releaseDecodeBuffers();
    fill(out, static_cast<int32_t>(width), static_cast<int32_t>(height), channels == 4, pixels);
    return true;
}

void KImageHandlerPng::writeData(png_structp png, png_bytep source, png_size_t length) {
    auto* codec = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    size_t needed = size_t(codec->OutPosition) + length;
    if (needed > size_t(codec->OutCapacity)) {
        // Grow rather than drop bytes: a cut file must not pass for a good one.
        if (needed > INT32_MAX) png_error(png, "encoded image too large");
        size_t capacity = std::min<size_t>(std::max<size_t>(needed, size_t(codec->OutCapacity) * 2), INT32_MAX);
        auto* grown = new (std::nothrow) uint8_t[capacity];
        if (!grown) png_error(png, "out of memory");
        std::memcpy(grown, codec->OutBuffer, codec->OutPosition);
        delete[] codec->OutBuffer;
        codec->OutBuffer = grown;
        codec->OutCapacity = static_cast<int32_t>(capacity);
    }
    std::memcpy(codec->OutBuffer + codec->OutPosition, source, length);
    codec->OutPosition += static_cast<int32_t>(length);
}

void KImageHandlerPng::flushData(png_structp) {}

bool KImageHandlerPng::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t) {
    if (!encodable(image)) return false;
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!Png) {
        platformLog("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    Info = png_create_info_struct(Png);
    if (!Info) {
        platformLog("PNG: k_png_create_info_struct failed to initialize for encoding");
        png_destroy_write_struct(&Png, nullptr);
        return false;
    }
    auto cleanUp = [this] {
        delete[] RowData;
        RowData = nullptr;
        png_destroy_write_struct(&Png, &Info);
        Png = nullptr;
        Info = nullptr;
    };
    if (setjmp(png_jmpbuf(Png))) {
        cleanUp();
        delete[] OutBuffer;
        OutBuffer = nullptr;
        OutCapacity = OutPosition = 0;
        return false;
    }

    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t initial = std::min<size_t>(width * height * 6 + 4096, INT32_MAX);
    OutBuffer = new (std::nothrow) uint8_t[initial];
    if (!OutBuffer) png_error(Png, "out of memory");
    OutCapacity = static_cast<int32_t>(initial);
    OutPosition = 0;
    png_set_write_fn(Png, this, writeData, flushData);

    const bool alpha = image->alpha;
    png_set_IHDR(Png, Info, image->width, image->height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);

    const size_t bytesPerPixel = alpha ? 4 : 3;
    RowData = new (std::nothrow) uint8_t[width * bytesPerPixel];
    if (!RowData) png_error(Png, "out of memory");
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* source = reinterpret_cast<const uint8_t*>(image->pixels + y * width);
        uint8_t* target = RowData;
        for (size_t x = 0; x < width; ++x, source += 4, target += bytesPerPixel)
            std::memcpy(target, source, bytesPerPixel);
        png_write_row(Png, RowData);
    }
    png_write_end(Png, Info);
    cleanUp();

    *outBuffer = OutBuffer;
    *outSize = OutPosition;
    OutBuffer = nullptr;
    OutCapacity = OutPosition = 0;
    return true;
}
