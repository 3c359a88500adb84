/*
 * Decodes static cursor files (icon directories) and animated RIFF "ACON" cursors into an
 * os::CursorAnimation, which is a list of images plus a list of steps, each naming an image and a
 * duration. load reads the whole file under a size cap and picks the decoder from the extension.
 * For a directory, the entry nearest kWantedSize is chosen and decoded either as PNG or as a
 * bitmap of doubled height with an AND mask, into 32-bit pixels. For an animation, its chunks are
 * walked, the frames are collected from LIST "fram" and the steps are built from "seq " and "rate"
 * or from frame order. Every read is bounded through Bytes::Has, and out is written only when
 * decoding succeeds.
 */
#include "platform/KCursorFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "platform/image/KImageHandler.h"

namespace {

// Values of the directory's type field; icons are accepted only as frames of an animated cursor.
constexpr uint32_t kTypeIcon = 1;
constexpr uint32_t kTypeCursor = 2;
// Header: reserved word, type and count. Each entry holds width and height at bytes 0 and 1, the
// hot spot at 4 and 6, and the picture length and offset at 8 and 12.
constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
// The smallest bitmap header accepted; larger headers are allowed, and the palette follows
// whatever size the header gives.
constexpr uint32_t kBitmapHeader = 40;
constexpr uint32_t kCompressionNone = 0;
// The least "anih" length accepted, since fields are read from offsets 4, 8, 28 and 32.
constexpr size_t kAniHeader = 36;
constexpr uint32_t kAniIconData = 1;  // the frames are cursor files, not raw bitmaps
// Bigger files are refused before they are read: 256 frames of 256 x 256
// pixels in 32 bits stay well below this.
constexpr uintmax_t kMaxFileBytes = 160u << 20;
// The first eight bytes of a picture are compared with this to choose PNG over bitmap decoding.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint64_t kPngChunkFrame = 12;  // length, type and CRC around a chunk's data

uint32_t Le16(const uint8_t* p) { return KImageHandler::readLe16(p); }
uint32_t Le32(const uint8_t* p) { return KImageHandler::readLe32(p); }
int32_t Le32Signed(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }

// Takes int64 so that negative values and values beyond int are rejected rather than wrapped.
bool SizeInRange(int64_t size) { return size >= 1 && size <= KCursorFile::kMaxSize; }

// A bounded view of bytes of the file.
struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;

    // Written as length <= size - offset after offset <= size, so offset + length can never
    // overflow. Example: size 10, offset 8, length 4 gives 4 <= 2, which is false.
    bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    // Does no checking of its own; every caller tests Has first.
    Bytes Sub(size_t offset, size_t length) const { return Bytes{data + offset, length}; }
    bool Is(size_t offset, const char* tag) const { return Has(offset, 4) && std::memcmp(data + offset, tag, 4) == 0; }
};

// The picture size a directory entry names; 0 stands for 256.
int EntrySize(uint8_t value) { return value == 0 ? 256 : value; }

// All offsets are counted from the start of the bitmap bytes, not of the file.
struct DibLayout {
    int width = 0, height = 0, bits = 0;
    size_t paletteAt = 0, paletteCount = 0;
    size_t colourAt = 0, colourStride = 0;
    size_t maskAt = 0, maskStride = 0;
};

// Checks the header of a bitmap of doubled height (colours above the AND
// mask) and where its parts lie.
bool ReadDibLayout(const Bytes& dib, DibLayout* layout) {
    if (!dib.Has(0, kBitmapHeader)) return false;
    const uint32_t headerSize = Le32(dib.data);
    const int32_t width = Le32Signed(dib.data + 4);
    const int32_t doubledHeight = Le32Signed(dib.data + 8);
    const uint32_t bits = Le16(dib.data + 14);
    const uint32_t compression = Le32(dib.data + 16);
    const uint32_t coloursUsed = Le32(dib.data + 32);
    // The header must also fit inside the picture, since the palette begins where it ends.
    if (headerSize < kBitmapHeader || !dib.Has(0, headerSize)) return false;
    // The stored height covers both the colour rows and the mask rows, so it must be positive and
    // even.
    if (doubledHeight <= 0 || doubledHeight % 2 != 0) return false;
    if (!SizeInRange(width) || !SizeInRange(doubledHeight / 2)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != kCompressionNone) return false;
    layout->width = width;
    layout->height = doubledHeight / 2;
    layout->bits = static_cast<int>(bits);
    // Only 1- to 8-bit pictures carry a palette; a colour count of 0 means a full palette, such as
    // 16 entries at 4 bits.
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        if (coloursUsed > full) return false;
        layout->paletteCount = coloursUsed ? coloursUsed : full;
    }
    layout->paletteAt = headerSize;
    layout->colourAt = layout->paletteAt + layout->paletteCount * 4;
    // Rows are padded to 4 bytes: a width of 32 at 4 bits gives (128 + 31) / 32 * 4 = 16 bytes,
    // and the 1-bit mask of the same width gives 4 bytes.
    layout->colourStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    layout->maskAt = layout->colourAt + layout->colourStride * static_cast<size_t>(layout->height);
    layout->maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
    // Because the mask lies after the palette and the colour rows, this single check also proves
    // that both of them fit.
    return dib.Has(layout->maskAt, layout->maskStride * static_cast<size_t>(layout->height));
}

// The colour of pixel x of a stored row, alpha from the file only at 32 bits.
uint32_t DibColour(const Bytes& dib, const DibLayout& layout, const uint8_t* row, int x) {
    auto fromPalette = [&](uint32_t index) {
        // An index past the palette gives packRgba(0, 0, 0) instead of reading beyond the palette.
        if (index >= layout.paletteCount) return KImageHandler::packRgba(0, 0, 0);
        const uint8_t* entry = dib.data + layout.paletteAt + index * 4;
        return KImageHandler::packRgba(entry[2], entry[1], entry[0]);
    };
    switch (layout.bits) {
        // The leftmost pixel is the most significant bit; x = 10 reads byte 1, shifted right by 5.
        case 1: return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1);
        // An even x takes the high nibble.
        case 4: return fromPalette((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
        case 8: return fromPalette(row[x]);
        case 16: return KImageHandler::unpack555(Le16(row + x * 2));
        // Bytes are stored blue, green, red.
        case 24: return KImageHandler::packRgba(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        default: return KImageHandler::packRgba(row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]);
    }
}

bool DecodeDib(const Bytes& dib, os::CursorImage* image) {
    DibLayout layout;
    if (!ReadDibLayout(dib, &layout)) return false;
    const size_t width = static_cast<size_t>(layout.width);
    const size_t height = static_cast<size_t>(layout.height);
    // Both sides were checked against kMaxSize, which bounds this allocation.
    std::vector<uint32_t> pixels(width * height);
    bool anyAlpha = false;
    for (size_t y = 0; y < height; ++y) {
        const size_t stored = height - 1 - y;  // rows are kept bottom-up
        const uint8_t* row = dib.data + layout.colourAt + stored * layout.colourStride;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t colour = DibColour(dib, layout, row, static_cast<int>(x));
            pixels[y * width + x] = colour;
            anyAlpha = anyAlpha || (colour >> 24) != 0;
        }
    }
    // The mask is applied unless the picture is 32-bit with a non-zero alpha somewhere; a 32-bit
    // picture whose alpha is all zero still uses the mask.
    const bool useMask = layout.bits != 32 || !anyAlpha;
    if (useMask) {
        for (size_t y = 0; y < height; ++y) {
            const uint8_t* mask = dib.data + layout.maskAt + (height - 1 - y) * layout.maskStride;
            for (size_t x = 0; x < width; ++x) {
                uint32_t& pixel = pixels[y * width + x];
                // A set mask bit means the screen shows through.
                const bool screen = (mask[x >> 3] >> (7 - (x & 7))) & 1;
                const uint32_t rgb = pixel & 0x00FFFFFFu;
                if (!screen) {
                    pixel = rgb | 0xFF000000u;
                } else {
                    // Black over the screen is clear; any other colour would
                    // invert the screen, which a colour cursor cannot: black.
                    pixel = rgb == 0 ? 0u : KImageHandler::packRgba(0, 0, 0);
                }
            }
        }
    }
    image->width = layout.width;
    image->height = layout.height;
    image->pixels = std::move(pixels);
    return true;
}

// The picture size from the PNG's header chunk (after an optional CgBI
// chunk), read before the decoder makes any pixel buffer: a file of a hundred
// bytes may claim 12,000 x 12,000 pixels.
bool PngHeaderSizeInRange(const Bytes& png) {
    // Skips the 8-byte signature and, if present, a CgBI chunk of length plus 12 bytes; the IHDR
    // width and height follow 8 bytes after its chunk start.
    size_t at = sizeof kPngSignature;
    if (png.Is(at + 4, "CgBI")) {
        const uint64_t length = KImageHandler::readBe32(png.data + at);
        if (!png.Has(at, kPngChunkFrame + length)) return false;
        at += static_cast<size_t>(kPngChunkFrame + length);
    }
    if (!png.Is(at + 4, "IHDR") || !png.Has(at + 8, 8)) return false;
    return SizeInRange(KImageHandler::readBe32(png.data + at + 8)) &&
           SizeInRange(KImageHandler::readBe32(png.data + at + 12));
}

bool DecodePng(const Bytes& png, os::CursorImage* image) {
    // The decoder takes a 32-bit length, so larger inputs are refused rather than truncated.
    if (png.size > std::numeric_limits<uint32_t>::max() || !PngHeaderSizeInRange(png)) return false;
    KImage decoded;
    if (!KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, png.data, static_cast<uint32_t>(png.size), &decoded))
        return false;
    // The decoded size is checked again, whatever the header claimed.
    if (!decoded.pixels || !SizeInRange(decoded.width) || !SizeInRange(decoded.height)) return false;
    image->width = decoded.width;
    image->height = decoded.height;
    image->pixels.assign(decoded.pixels, decoded.pixels + static_cast<size_t>(decoded.width) * decoded.height);
    return true;
}

// The entry nearest the wanted size; the first of equals.
size_t NearestEntry(const Bytes& file, size_t count) {
    // Distance is the sum of the width and height differences from kWantedSize, with a stored 0
    // counting as 256; the strict < keeps the earliest of equal distances.
    size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file.data + kDirectoryHeader + i * kDirectoryEntry;
        const int distance = std::abs(EntrySize(entry[0]) - KCursorFile::kWantedSize) +
                             std::abs(EntrySize(entry[1]) - KCursorFile::kWantedSize);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// One picture of an icon directory. Type 1 (icons) is taken only inside
// animated cursors, with the hot spot at the top-left.
bool DecodeDirectory(const Bytes& file, bool iconsToo, os::CursorImage* image) {
    if (!file.Has(0, kDirectoryHeader)) return false;
    const uint32_t type = Le16(file.data + 2);
    const size_t count = Le16(file.data + 4);
    // The reserved first word must be 0, and an empty directory is refused.
    if (Le16(file.data) != 0 || count == 0) return false;
    if (type != kTypeCursor && !(iconsToo && type == kTypeIcon)) return false;
    // NearestEntry reads entries without checks of its own, so all of them must fit first.
    if (!file.Has(kDirectoryHeader, count * kDirectoryEntry)) return false;
    const uint8_t* entry = file.data + kDirectoryHeader + NearestEntry(file, count) * kDirectoryEntry;
    const uint32_t length = Le32(entry + 8);
    const uint32_t offset = Le32(entry + 12);
    if (length == 0 || !file.Has(offset, length)) return false;
    const Bytes picture = file.Sub(offset, length);
    os::CursorImage decoded;
    const bool png = picture.Has(0, sizeof kPngSignature) &&
                     std::memcmp(picture.data, kPngSignature, sizeof kPngSignature) == 0;
    if (!(png ? DecodePng(picture, &decoded) : DecodeDib(picture, &decoded))) return false;
    if (type == kTypeCursor) {
        // A hot spot outside the picture is kept at its edge.
        decoded.hotX = std::min(static_cast<int>(Le16(entry + 4)), decoded.width - 1);
        decoded.hotY = std::min(static_cast<int>(Le16(entry + 6)), decoded.height - 1);
    }
    *image = std::move(decoded);
    return true;
}

int Jiffies(uint32_t value) {
    // 0 would never move on; the largest values are kept within an int.
    if (value == 0) return 1;
    // For example 0 becomes 1, 5 stays 5, and 4294967295 becomes 2147483647.
    return static_cast<int>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

// Filled while chunks are walked, then checked as a whole by decodeAni and BuildSteps.
struct AniParts {
    bool header = false;
    uint32_t frames = 0, steps = 0, displayRate = 0, flags = 0;
    Bytes rate, sequence;
    bool hasRate = false, hasSequence = false;
    std::vector<os::CursorImage> images;
};

// The "icon" chunks of a LIST "fram".
bool ReadFrames(const Bytes& list, AniParts* parts) {
    // The list body starts with its 4-byte "fram" tag, so subchunks begin after it.
    size_t at = 4;
    while (list.Has(at, 8)) {
        const uint32_t length = Le32(list.data + at + 4);
        if (!list.Has(at + 8, length)) return false;
        if (list.Is(at, "icon")) {
            // The frame cap is enforced before another frame is decoded, which bounds the work per
            // file.
            if (parts->images.size() >= KCursorFile::kMaxFrames) return false;
            os::CursorImage image;
            if (!DecodeDirectory(list.Sub(at + 8, length), true, &image)) return false;
            parts->images.push_back(std::move(image));
        }
        // Chunk data is padded to an even length: a chunk of length 5 at offset 20 is followed by
        // one at 34.
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return true;
}

bool ReadAniChunks(const Bytes& riff, AniParts* parts) {
    // Skips "RIFF", its length and "ACON".
    size_t at = 12;
    while (riff.Has(at, 8)) {
        const uint32_t length = Le32(riff.data + at + 4);
        if (!riff.Has(at + 8, length)) return false;
        const Bytes body = riff.Sub(at + 8, length);
        // Only the first "anih" is read; later ones match no other branch and are skipped.
        if (riff.Is(at, "anih") && !parts->header) {
            if (length < kAniHeader) return false;
            parts->header = true;
            parts->frames = Le32(body.data + 4);
            parts->steps = Le32(body.data + 8);
            parts->displayRate = Le32(body.data + 28);
            parts->flags = Le32(body.data + 32);
        } else if (riff.Is(at, "rate")) {
            parts->rate = body;
            parts->hasRate = true;
        } else if (riff.Is(at, "seq ")) {
            parts->sequence = body;
            parts->hasSequence = true;
        } else if (riff.Is(at, "LIST") && body.Is(0, "fram")) {
            if (!ReadFrames(body, parts)) return false;
        }
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return true;
}

bool BuildSteps(const AniParts& parts, std::vector<os::CursorAnimation::Step>* steps) {
    // With a "seq " chunk the step count comes from the header's step field, otherwise each frame
    // is one step in order.
    const uint32_t count = parts.hasSequence ? parts.steps : parts.frames;
    if (count == 0 || count > KCursorFile::kMaxFrames) return false;
    // Sequence and rate arrays must hold a 4-byte entry for every step.
    if (parts.hasSequence && !parts.sequence.Has(0, static_cast<uint64_t>(count) * 4)) return false;
    if (parts.hasRate && !parts.rate.Has(0, static_cast<uint64_t>(count) * 4)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        os::CursorAnimation::Step step;
        const uint32_t image = parts.hasSequence ? Le32(parts.sequence.data + i * 4) : i;
        // Each step must name an existing frame; with 3 frames, a sequence entry of 3 is refused.
        if (image >= parts.frames) return false;
        step.image = static_cast<int>(image);
        // A per-step rate overrides the header's display rate.
        step.jiffies = Jiffies(parts.hasRate ? Le32(parts.rate.data + i * 4) : parts.displayRate);
        steps->push_back(step);
    }
    return true;
}

// The comparison ignores case, so ".ANI" counts too.
bool EndsWithAni(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ani";
}

}  // namespace

bool KCursorFile::decodeCur(const uint8_t* data, size_t size, os::CursorAnimation* out) {
    if (!data) return false;
    os::CursorImage image;
    if (!DecodeDirectory(Bytes{data, size}, false, &image)) return false;
    out->images.clear();
    out->images.push_back(std::move(image));
    // A single default-constructed step that shows the one image.
    out->steps.assign(1, os::CursorAnimation::Step{});
    return true;
}

bool KCursorFile::decodeAni(const uint8_t* data, size_t size, os::CursorAnimation* out) {
    if (!data) return false;
    const Bytes file{data, size};
    if (!file.Is(0, "RIFF") || !file.Is(8, "ACON")) return false;
    const uint32_t riffLength = Le32(data + 4);
    // The RIFF length counts from byte 8 and must at least cover "ACON"; walking only its stated
    // size ignores any bytes after it.
    if (riffLength < 4 || !file.Has(8, riffLength)) return false;
    AniParts parts;
    if (!ReadAniChunks(file.Sub(0, 8 + static_cast<size_t>(riffLength)), &parts)) return false;
    // Frames must be embedded cursor files; the flag bit says so.
    if (!parts.header || !(parts.flags & kAniIconData)) return false;
    // The number of decoded images must match the header's frame count exactly.
    if (parts.frames == 0 || parts.frames > kMaxFrames || parts.images.size() != parts.frames) return false;
    std::vector<os::CursorAnimation::Step> steps;
    if (!BuildSteps(parts, &steps)) return false;
    out->images = std::move(parts.images);
    out->steps = std::move(steps);
    return true;
}

// MISSING is returned for a null path, a path that is not a regular file, a size error or a failed
// open; DAMAGED is returned for a file over the cap, a failed read or a failed decode.
KCursorFile::Result KCursorFile::load(const char* path, os::CursorAnimation* out) {
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error)) return MISSING;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return MISSING;
    // Checked before the buffer is allocated.
    if (size > kMaxFileBytes) return DAMAGED;
    std::ifstream in(path, std::ios::binary);
    if (!in) return MISSING;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read, and either decoder then refuses it, so it comes back DAMAGED.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return DAMAGED;
    // The extension alone picks the decoder; the contents are not sniffed.
    const bool ani = EndsWithAni(path);
    const bool ok = ani ? decodeAni(bytes.data(), bytes.size(), out) : decodeCur(bytes.data(), bytes.size(), out);
    return ok ? LOADED : DAMAGED;
}
