/*
 * Tests the cursor decoder by building cursor directories, bitmap and PNG bodies and animated RIFF
 * files byte by byte in memory, then checking what decodeCur, decodeAni and load return. The
 * helpers nest: Dib or Png makes one picture body, Directory wraps bodies into a cursor file with
 * computed offsets, and Ani wraps whole cursor files as "icon" chunks. The damage tests overwrite
 * bytes at the known offsets of these layouts, so changing a helper's layout moves those offsets.
 * Decoded pixels are compared in the packing that Rgba produces.
 */
#include "platform/KCursorFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "tests/support/TempDir.h"

namespace {

using Words = std::vector<uint32_t>;

// Little-endian: Le16(0x1234) gives the bytes 0x34, 0x12. Le32 joins the low and high halves in
// that order.
std::string Le16(uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// Red goes in the lowest byte and alpha in the highest, so Rgba(255, 0, 0) is 0xFF0000FF. The
// decoded pixels use the same packing.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | g << 8 | b << 16 | a << 24; }

// A bitmap entry of doubled height. `values` are top row first: palette
// indices up to 8 bits, 5-5-5 words at 16, 0xRRGGBB at 24 and 0xAARRGGBB at
// 32; `palette` holds 0xRRGGBB; `mask` is true where the screen shows.
std::string Dib(int w, int h, int bits, const Words& palette, const Words& values, const std::vector<bool>& mask,
                int height = 0) {
    // A 40-byte bitmap header: size, width, height (twice h by default, for the colour rows plus
    // the mask rows), planes 1, bit count, no compression, four zero words, the palette size as
    // colours used, and a final zero. With one directory entry it starts at byte 22, which is
    // where the badCurs offsets come from.
    std::string out = Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(height ? height : h * 2)) + Le16(1) +
                      Le16(uint32_t(bits)) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(uint32_t(palette.size())) +
                      Le32(0);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (uint32_t c : palette) out += std::string{char(c & 0xFF), char((c >> 8) & 0xFF), char(c >> 16), 0};
    // Rows are padded to whole 32-bit words. For example, 31 pixels at 24 bits use 93 bytes and
    // take (744 + 31) / 32 * 4 = 96.
    const size_t stride = (size_t(w) * bits + 31) / 32 * 4;
    // Rows are stored bottom row first, while `values` lists the top row first.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = values[size_t(y * w + x)];
            if (bits < 8) {
                // Pixels narrower than a byte fill it from the high bit down. At 4 bits, x 0
                // shifts by 4 and x 1 by 0; at 1 bit, x 0 shifts by 7.
                const int shift = 8 - bits - (x * bits) % 8;
                row[size_t(x * bits / 8)] = char(uint8_t(row[size_t(x * bits / 8)]) | (v << shift));
            } else if (bits == 8) {
                row[size_t(x)] = char(v);
            } else if (bits == 16) {
                // A 5-5-5 word is stored little-endian. The decoder is expected to widen each
                // 5-bit field by shifting it left by 3, so 0x7C00 becomes red 248.
                row.replace(size_t(x * 2), 2, Le16(v));
            } else if (bits == 24) {
                // 0xRRGGBB is stored as blue, green, red.
                row.replace(size_t(x * 3), 3, std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char(v >> 16)});
            } else {
                // 0xAARRGGBB is stored little-endian, which gives blue, green, red, alpha.
                row.replace(size_t(x * 4), 4, Le32(v));
            }
        }
        out += row;
    }
    // The mask has one bit per pixel with the same word padding: 2 pixels take 4 bytes, and 33
    // pixels take 8.
    const size_t maskStride = (size_t(w) + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (!mask.empty() && mask[size_t(y * w + x)]) row[size_t(x / 8)] = char(uint8_t(row[size_t(x / 8)]) | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

// One directory entry: the size and hot spot the directory claims, and the bytes of the picture.
struct Entry {
    int width, height, hotX, hotY;
    std::string body;
};

// Writes a 6-byte header (zero, type, entry count) and then 16 bytes per entry. Bodies follow in
// entry order, and the first body's offset is 6 + 16 * n, which is 22 for one entry. Type 2 is the
// one the tests accept; 1 is refused as an icon.
std::string Directory(const std::vector<Entry>& entries, uint32_t type = 2) {
    std::string out = Le16(0) + Le16(type) + Le16(uint32_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    std::string bodies;
    for (const Entry& e : entries) {
        // Width and height are single bytes, so 256 is written as 0. The colour-count and reserved
        // bytes are zero, followed by the hot spot, the body length and the body offset.
        out += std::string{char(e.width % 256), char(e.height % 256), 0, 0} + Le16(uint32_t(e.hotX)) +
               Le16(uint32_t(e.hotY)) + Le32(uint32_t(e.body.size())) + Le32(offset + uint32_t(bodies.size()));
        bodies += e.body;
    }
    return out + bodies;
}

// Encodes the pixels, in Rgba packing, as a PNG through KImage. The buffer it fills is freed here
// with delete[].
std::string Png(int w, int h, const Words& rgba) {
    KImage image;
    image.width = w;
    image.height = h;
    image.alpha = true;
    image.pixels = KImage::allocatePixels(w, h);
    for (size_t i = 0; i < rgba.size(); ++i) image.pixels[i] = rgba[i];
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image));
    std::string file(reinterpret_cast<char*>(bytes), size_t(size));
    delete[] bytes;
    return file;
}

// A RIFF chunk: tag, little-endian body length (without padding), body, and one zero byte after an
// odd-length body so the next chunk starts on an even offset.
std::string Chunk(const std::string& tag, const std::string& body) {
    return tag + Le32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

// Each value becomes 4 little-endian bytes.
std::string Words32(const Words& values) {
    std::string out;
    for (uint32_t v : values) out += Le32(v);
    return out;
}

// An animated cursor of still cursor files; `steps` 0 takes the frame count.
std::string Ani(const std::vector<std::string>& frames, uint32_t steps, uint32_t displayRate, const Words* rate,
                const Words* sequence, uint32_t flags = 1) {
    // The "anih" body is nine words: its size 36, the frame count, the step count, four zero
    // words, the display rate and the flags. Clearing the flags marks frames as raw bitmaps, which
    // the damage test expects to be refused.
    std::string body = "ACON" + Chunk("anih", Words32({36, uint32_t(frames.size()), steps ? steps : uint32_t(frames.size()),
                                                        0, 0, 0, 0, displayRate, flags}));
    // The optional "rate" and "seq " chunks come before the LIST "fram" chunk, which holds one
    // "icon" chunk per frame.
    if (rate) body += Chunk("rate", Words32(*rate));
    if (sequence) body += Chunk("seq ", Words32(*sequence));
    std::string list = "fram";
    for (const std::string& frame : frames) list += Chunk("icon", frame);
    body += Chunk("LIST", list);
    // The RIFF length counts every byte after it, starting with "ACON".
    return "RIFF" + Le32(uint32_t(body.size())) + body;
}

// Both wrappers hand the string's bytes and length to the decoder unchanged.
bool DecodeCur(const std::string& file, os::CursorAnimation* out) {
    return KCursorFile::decodeCur(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}
bool DecodeAni(const std::string& file, os::CursorAnimation* out) {
    return KCursorFile::decodeAni(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}

// A one-pixel cursor of the colour, 32 bits with alpha.
std::string Dot(uint32_t argb) { return Directory({{1, 1, 0, 0, Dib(1, 1, 32, {}, {argb}, {})}}); }

// Sixteen colours indexed by the 4-bit case: 9 is 0xFF0000, 15 is white, 0 is black and 12 is
// 0x0000FF.
const Words kPalette16 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                          0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// One bit depth: the bitmap's inputs and the four pixels expected after decoding.
struct DepthCase {
    const char* what;
    int bits;
    Words palette;
    Words values;  // 2 x 2, top row first
    std::vector<bool> mask;
    Words expected;
};

// In the 1-bit case, value 1 with the mask set is the inverting pixel and decodes as opaque black,
// and value 0 with the mask set decodes as fully clear. At 32 bits, any nonzero alpha makes the
// mask irrelevant. When every alpha is 0, the mask decides: a mask bit of 0 gives an opaque pixel,
// and a mask bit of 1 gives clear over black or black over a colour.
TEST(KCursorFile, EveryDepthGivesColoursAlphaAndTheHotSpot) {
    const uint32_t black = Rgba(0, 0, 0), clear = 0;
    const DepthCase cases[] = {
        {"1 bit: white, black, inverting shows black, black over the screen is clear", 1, {0x000000, 0xFFFFFF},
         {1, 0, 1, 0}, {false, false, true, true}, {Rgba(255, 255, 255), black, black, clear}},
        {"4 bits", 4, kPalette16, {9, 15, 0, 12}, {}, {Rgba(255, 0, 0), Rgba(255, 255, 255), black, Rgba(0, 0, 255)}},
        {"8 bits, four colours used", 8, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, {3, 2, 1, 0}, {},
         {Rgba(0xA0, 0xB0, 0xC0), Rgba(0x70, 0x80, 0x90), Rgba(0x40, 0x50, 0x60), Rgba(0x10, 0x20, 0x30)}},
        {"16 bits, 5-5-5", 16, {}, {0x7C00, 0x03E0, 0x001F, 0x7FFF}, {},
         {Rgba(248, 0, 0), Rgba(0, 248, 0), Rgba(0, 0, 248), Rgba(248, 248, 248)}},
        {"24 bits: a colour over the screen would invert it: black", 24, {}, {0x102030, 0xFF0000, 0x00FF00, 0x0000FF}, {true, false, false, false},
         {black, Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255)}},
        {"32 bits with alpha: the mask is ignored", 32, {}, {0x80FF0000, 0x00000000, 0xFF00FF00, 0x400000FF},
         {true, true, true, true},
         {Rgba(255, 0, 0, 0x80), clear, Rgba(0, 255, 0, 255), Rgba(0, 0, 255, 0x40)}},
        {"32 bits, alpha all 0: the mask", 32, {}, {0x00FF0000, 0x00000000, 0x0000FF00, 0x00000000},
         {false, true, true, false}, {Rgba(255, 0, 0), clear, black, black}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        os::CursorAnimation cursor;
        // Each case is one 2 x 2 entry with its hot spot at (1, 0).
        ASSERT_TRUE(DecodeCur(Directory({{2, 2, 1, 0, Dib(2, 2, c.bits, c.palette, c.values, c.mask)}}), &cursor));
        ASSERT_EQ(cursor.images.size(), 1u);
        ASSERT_EQ(cursor.steps.size(), 1u);
        const os::CursorImage& image = cursor.images[0];
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.hotX, 1);
        EXPECT_EQ(image.hotY, 0);
        EXPECT_EQ(image.pixels, c.expected);
    }
}

// Of the 16, 32 and 48 entries, the 32 x 32 PNG is chosen, with its hot spot and its pixels as
// encoded. That includes the fully clear pixel 0, which is neither blackened nor altered.
TEST(KCursorFile, PngEntriesAndTheEntryNearest32) {
    const Words red(16 * 16, Rgba(255, 0, 0, 200));
    Words blue(32 * 32, Rgba(0, 0, 255, 255));
    blue[0] = 0;
    const std::string file = Directory({{16, 16, 3, 4, Png(16, 16, red)},
                                        {32, 32, 9, 10, Png(32, 32, blue)},
                                        {48, 48, 1, 1, Dib(48, 48, 32, {}, Words(48 * 48, 0xFF000000), {})}});
    os::CursorAnimation cursor;
    ASSERT_TRUE(DecodeCur(file, &cursor));
    const os::CursorImage& image = cursor.images.at(0);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.hotX, 9);
    EXPECT_EQ(image.hotY, 10);
    EXPECT_EQ(image.pixels, blue);

    // A hot spot outside the picture stays at its edge.
    ASSERT_TRUE(DecodeCur(Directory({{16, 16, 40, 3, Png(16, 16, red)}}), &cursor));
    // The hot spot x of 40 in a 16-pixel-wide picture becomes 15, and y 3 is kept.
    EXPECT_EQ(cursor.images[0].hotX, 15);
    EXPECT_EQ(cursor.images[0].pixels, red);
}

// Each expected pair is an image index and the jiffies that image is shown.
TEST(KCursorFile, AnimatedCursorsFollowRateAndSequence) {
    const std::vector<std::string> frames = {Dot(0xFFFF0000), Dot(0xFF00FF00)};
    struct AniCase {
        const char* what;
        uint32_t steps, displayRate;
        const Words* rate;
        const Words* sequence;
        std::vector<std::pair<int, int>> expected;  // image, jiffies
    };
    // With both chunks, step i shows image sequence[i] for rate[i] jiffies, so the rate of 0
    // becomes 1. Without "rate", every step takes the display rate. Without "seq ", the steps
    // follow the frames in order, and steps 0 means one step per frame, which is two.
    const Words rate = {0, 5, 7}, sequence = {1, 0, 1}, twoRates = {3, 4};
    const AniCase cases[] = {
        {"rate and sequence; a rate of 0 is 1", 3, 6, &rate, &sequence, {{1, 1}, {0, 5}, {1, 7}}},
        {"sequence, display rate", 3, 6, nullptr, &sequence, {{1, 6}, {0, 6}, {1, 6}}},
        {"frames in order with their rates", 0, 6, &twoRates, nullptr, {{0, 3}, {1, 4}}},
        {"display rate 0 is 1", 0, 0, nullptr, nullptr, {{0, 1}, {1, 1}}},
    };
    for (const AniCase& c : cases) {
        SCOPED_TRACE(c.what);
        os::CursorAnimation cursor;
        ASSERT_TRUE(DecodeAni(Ani(frames, c.steps, c.displayRate, c.rate, c.sequence), &cursor));
        ASSERT_EQ(cursor.images.size(), 2u);
        EXPECT_EQ(cursor.images[0].pixels, Words{Rgba(255, 0, 0)});
        EXPECT_EQ(cursor.images[1].pixels, Words{Rgba(0, 255, 0)});
        std::vector<std::pair<int, int>> steps;
        for (const auto& step : cursor.steps) steps.emplace_back(step.image, step.jiffies);
        EXPECT_EQ(steps, c.expected);
    }
}

// Each frame's directory lists 31 x 33 before 33 x 31. The expected size, hot spot (30, 32) and
// colour all come from the first entry, not from the white second one.
TEST(KCursorFile, AnimatedFramesOfOddSizesLoadAndTheFirstOfEquallyNearEntriesWins) {
    // 31 x 33 and 33 x 31 are equally near 32 x 32; rows of 31 pixels at 24
    // bits and masks of 31 and 33 bits are padded.
    auto frame = [](uint32_t rgb) {
        return Directory({{31, 33, 30, 32, Dib(31, 33, 24, {}, Words(31 * 33, rgb), {})},
                          {33, 31, 1, 1, Dib(33, 31, 24, {}, Words(33 * 31, 0xFFFFFF), {})}});
    };
    os::CursorAnimation cursor;
    ASSERT_TRUE(DecodeAni(Ani({frame(0xFF0000), frame(0x00FF00)}, 0, 6, nullptr, nullptr), &cursor));
    ASSERT_EQ(cursor.images.size(), 2u);
    const Words colours[] = {Words(31 * 33, Rgba(255, 0, 0)), Words(31 * 33, Rgba(0, 255, 0))};
    for (size_t i = 0; i < 2; ++i) {
        const os::CursorImage& image = cursor.images[i];
        EXPECT_EQ(image.width, 31);
        EXPECT_EQ(image.height, 33);
        EXPECT_EQ(image.hotX, 30);
        EXPECT_EQ(image.hotY, 32);
        EXPECT_EQ(image.pixels, colours[i]);
    }
}

// Every cut of a good file, and files whose counts, sizes and offsets lie,
// are refused without reading outside the bytes (the sanitizers watch).
TEST(KCursorFile, TruncatedAndLyingFilesAreDamaged) {
    // 22 bytes of directory, a 40-byte header at 22, two palette entries, then two 4-byte colour
    // rows and two 4-byte mask rows.
    const std::string cur = Directory({{2, 2, 0, 0, Dib(2, 2, 8, {0x102030, 0x405060}, {0, 1, 1, 0}, {})}});
    const Words rate = {2, 2, 2}, sequence = {0, 1, 0};
    const std::string ani = Ani({Dot(0xFF0000FF), Dot(0xFFFFFFFF)}, 3, 1, &rate, &sequence);
    os::CursorAnimation cursor;
    // Every prefix, including the empty one, must be refused.
    for (size_t cut = 0; cut < cur.size(); ++cut) EXPECT_FALSE(DecodeCur(cur.substr(0, cut), &cursor)) << cut;
    for (size_t cut = 0; cut < ani.size(); ++cut) EXPECT_FALSE(DecodeAni(ani.substr(0, cut), &cursor)) << cut;
    // Since every call failed, `cursor` still has no images.
    EXPECT_TRUE(cursor.images.empty());  // untouched on failure

    // Overwrites bytes.size() bytes of the copy at offset `at`.
    auto patched = [](std::string file, size_t at, const std::string& bytes) { return file.replace(at, bytes.size(), bytes); };
    // Offsets 2 and 4 are the directory's type and count. 6 + 8 and 6 + 12 are the first entry's
    // length and offset. 22 onwards is the bitmap header, so 22 + 4 is the width, 22 + 8 the
    // height, 22 + 14 the bit count, 22 + 16 the compression and 22 + 32 the colours used.
    const std::string badCurs[] = {
        patched(cur, 4, Le16(0xFFFF)),              // 65535 entries
        patched(cur, 4, Le16(0)),                   // none
        patched(cur, 2, Le16(1)),                   // an icon, not a cursor
        patched(cur, 6 + 8, Le32(0xFFFFFFF0)),      // entry length
        patched(cur, 6 + 12, Le32(0xFFFFFFF0)),     // entry offset
        patched(cur, 22 + 4, Le32(0)),              // width 0
        patched(cur, 22 + 4, Le32(300)),            // width above 256
        patched(cur, 22 + 8, Le32(0x7FFFFFFE)),     // height
        patched(cur, 22 + 8, Le32(5)),              // odd doubled height
        patched(cur, 22 + 14, Le16(7)),             // bit count
        patched(cur, 22 + 16, Le32(1)),             // compressed
        patched(cur, 22 + 32, Le32(257)),           // more colours than 8 bits hold
        patched(cur, 22, Le32(0xFFFFFF00)),         // header size
        Directory({{2, 2, 0, 0, Png(2, 2, Words(4, 0xFFFFFFFF)).substr(0, 30)}}),
        Directory({{0, 0, 0, 0, Png(300, 1, Words(300, 0xFFFFFFFF))}}),
    };
    // Every damaged cursor file must be refused.
    for (const std::string& bad : badCurs) EXPECT_FALSE(DecodeCur(bad, &cursor));

    const std::string anih = "anih";
    // Skips the tag and the length word to reach the anih words, where +4 is the frame count, +8
    // the step count and +32 the flags.
    const size_t header = ani.find(anih) + 8;
    const std::string badAnis[] = {
        patched(ani, 4, Le32(0xFFFFFFFF)),                         // RIFF length
        patched(ani, 8, "ACOX"),                                   // form type
        patched(ani, header + 4, Le32(0x7FFFFFFF)),                // frames
        patched(ani, header + 4, Le32(3)),                         // more frames than icons
        patched(ani, header + 8, Le32(0xFFFFFFFF)),                // steps
        patched(ani, header + 32, Le32(0)),                        // raw bitmaps, not cursors
        patched(ani, ani.find("seq ") + 8, Le32(2)),               // a step past the frames
        patched(ani, ani.find("rate") + 4, Le32(4)),               // too few rates
        patched(ani, ani.find("LIST") + 4, Le32(0xFFFFFFF0)),      // chunk length
        patched(ani, ani.find("icon") + 8 + 4, Le16(0xFFFF)),      // a damaged frame
        Ani(std::vector<std::string>(257, Dot(0xFF000000)), 0, 1, nullptr, nullptr),  // too many frames
    };
    // Every damaged animated file must be refused.
    for (const std::string& bad : badAnis) EXPECT_FALSE(DecodeAni(bad, &cursor));
}

// A PNG whose header chunk claims another size, its checksum made good so
// that only the numbers lie.
std::string PngClaiming(uint32_t width, uint32_t height) {
    // A PNG starts with an 8-byte signature and then the IHDR chunk: its length at 8, its type at
    // 12, and a big-endian width and height at 16 and 20. Its CRC covers the 4 type bytes and 13
    // data bytes (17 bytes from 12) and is stored at 29.
    std::string png = Png(2, 2, Words(4, 0xFFFFFFFF));
    const auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    png.replace(16, 8, be32(width) + be32(height));
    const auto* header = reinterpret_cast<const Bytef*>(png.data() + 12);
    return png.replace(29, 4, be32(uint32_t(crc32(0, header, 17))));
}

// The size is read from the PNG's header before any pixel buffer exists: this
// executable fails any allocation above 512 MB, and 12,000 x 12,000 pixels
// take 576 MB.
TEST(KCursorFilePngHeader, PngFramesClaimingMoreThan256PixelsAreDamagedUnread) {
    // A claimed 12,000 x 12,000, a width or height of 257, and a width of 0 are all refused. The
    // readable case uses a real 2 x 2 PNG rather than a patched one.
    struct Case {
        uint32_t width, height;
        bool read;
    } cases[] = {{12000, 12000, false}, {257, 1, false}, {1, 257, false}, {0, 2, false}, {2, 2, true}};
    for (const Case& c : cases) {
        const std::string png = c.read ? Png(2, 2, Words(4, 0xFFFFFFFF)) : PngClaiming(c.width, c.height);
        // The entry's size bytes are 0, so only the PNG header gives the size.
        const std::string cur = Directory({{0, 0, 0, 0, png}});
        os::CursorAnimation cursor;
        EXPECT_EQ(DecodeCur(cur, &cursor), c.read) << c.width << " x " << c.height;
        // The same PNG, as the one frame of an animated file, must get the same answer.
        EXPECT_EQ(DecodeAni(Ani({cur}, 0, 1, nullptr, nullptr), &cursor), c.read) << c.width << " x " << c.height;
    }
    os::CursorAnimation cursor;
    // 256 x 256 is accepted, even though the directory stores that size as 0.
    EXPECT_TRUE(DecodeCur(Directory({{0, 0, 0, 0, Png(256, 256, Words(256 * 256, 0xFF00FF00))}}), &cursor));
    EXPECT_EQ(cursor.images.at(0).width, 256);
}

// load names the file MISSING when nothing readable is at the path, DAMAGED when the bytes do not
// decode, and LOADED otherwise.
TEST(KCursorFile, LoadTellsMissingFromDamagedAndReadsAniByItsName) {
    testsupport::TempDir dir;
    dir.Write("good.cur", Dot(0xFF112233));
    dir.Write("anim.ANI", Ani({Dot(0xFF000000)}, 0, 3, nullptr, nullptr));
    dir.Write("bad.cur", "not a cursor");
    dir.Write("cur_as.ani", Dot(0xFF112233));
    os::CursorAnimation cursor;
    const auto load = [&](const char* name) { return KCursorFile::load((dir.Path() / name).string().c_str(), &cursor); };
    EXPECT_EQ(load("none.cur"), KCursorFile::MISSING);
    // An empty name leaves the folder's own path, which is not a cursor file.
    EXPECT_EQ(load(""), KCursorFile::MISSING);  // the folder itself
    EXPECT_EQ(load("bad.cur"), KCursorFile::DAMAGED);
    // The ".ani" name makes load decode the file as animated, so a still cursor inside it is
    // damaged.
    EXPECT_EQ(load("cur_as.ani"), KCursorFile::DAMAGED);
    // The upper-case ".ANI" still selects the animated decoder, and the display rate of 3 becomes
    // the step's jiffies.
    EXPECT_EQ(load("anim.ANI"), KCursorFile::LOADED);
    EXPECT_EQ(cursor.steps.at(0).jiffies, 3);
    EXPECT_EQ(load("good.cur"), KCursorFile::LOADED);
    EXPECT_EQ(cursor.images.at(0).pixels, Words{Rgba(0x11, 0x22, 0x33)});
}

}  // namespace
