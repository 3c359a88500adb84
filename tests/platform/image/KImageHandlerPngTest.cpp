/*
 * Checks PNG decoding and encoding through KImage. WritePng uses libpng to write ordinary files
 * into memory, covering palette, colour-key and depth cases. AppendChunk and RawDeflate build
 * files by hand for the CgBI variant, whose image data is a raw deflate stream and whose pixels
 * are stored premultiplied in blue, green, red order. Further tests cover damaged and truncated
 * files, chunks that run past the end, and round trips in which the alpha flag picks the colour
 * type.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/LogCapture.h"

using namespace imagetest;
using testsupport::LogCapture;

namespace {

// Writes a PNG with libpng from ready-made rows.
std::vector<uint8_t> WritePng(int width, int height, int colorType, int bitDepth,
                              const std::vector<std::vector<uint8_t>>& rows,
                              const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {},
                              const png_color_16* trnsColour = nullptr) {
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream lets libpng write through a FILE* into a growing memory buffer. The buffer
    // and size are only reliable once the stream is closed.
    FILE* file = open_memstream(&buffer, &size);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A tRNS list with a palette gives alpha for each palette entry in turn. A colour key without
    // a palette instead names one colour that becomes transparent.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    if (trnsColour) png_set_tRNS(png, info, nullptr, 0, trnsColour);
    png_write_info(png, info);
    // Each row must already be packed for the given depth and colour type, because png_write_row
    // takes the bytes as they are.
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The stream is closed before its bytes are copied, so buffer and size hold the final
    // contents.
    std::fclose(file);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// A chunk is a 4-byte big-endian length, a 4-byte type, the payload and then a CRC-32. typeAt
// marks where the type starts, because the CRC covers the type and payload but not the length.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& payload) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(payload.size() >> shift));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    uint32_t crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
}

std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // A window bits value of -15 gives raw deflate, with no zlib header or Adler-32 trailer. That
    // is the form the CgBI variant stores.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the output so that one Z_FINISH call completes. The vector is then
    // trimmed to total_out.
    std::vector<uint8_t> out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A one-row RGBA file of the variant with a "CgBI" chunk of the given length:
// pixels stored premultiplied in blue, green, red order.
std::vector<uint8_t> CgbiPng(const std::vector<uint8_t>& storedPixels, size_t markerLength) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The marker's payload is markerLength bytes of 0x20. A length of 4 is accepted, while 3 gives
    // the wrong-length warning tested below.
    AppendChunk(file, "CgBI", std::vector<uint8_t>(markerLength, 0x20));
    const uint32_t width = static_cast<uint32_t>(storedPixels.size() / 4);
    // Only the low byte of the width is set, so this builds at most 255 pixels wide. The height is
    // 1, the depth 8 and colour type 6 (RGBA), with default compression, filter and interlace.
    std::vector<uint8_t> header = {0, 0, 0, uint8_t(width), 0, 0, 0, 1, 8, 6, 0, 0, 0};
    AppendChunk(file, "IHDR", header);
    // Each scanline starts with filter type 0, meaning none, so the stored bytes pass through
    // unchanged.
    std::vector<uint8_t> scanline = {0};
    scanline.insert(scanline.end(), storedPixels.begin(), storedPixels.end());
    std::vector<uint8_t> deflated = RawDeflate(scanline);
    // Split the stream over two IDAT chunks, as writers do with large images.
    size_t half = deflated.size() / 2;
    AppendChunk(file, "IDAT", std::vector<uint8_t>(deflated.begin(), deflated.begin() + half));
    AppendChunk(file, "IDAT", std::vector<uint8_t>(deflated.begin() + half, deflated.end()));
    AppendChunk(file, "IEND", {});
    return file;
}

TEST(KImageHandlerPng, PaletteWithTransparencyDecodesWithAlpha) {
    std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // The palette has three entries but tRNS has only two (0 and 128). The third entry therefore
    // decodes opaque.
    std::vector<uint8_t> file = WritePng(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2}}, palette, {0, 128});
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, file, image));
    EXPECT_TRUE(image.alpha);
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(10, 20, 30, 0), Rgba(40, 50, 60, 128), Rgba(70, 80, 90)}));
}

// Without a palette, tRNS names one colour that is fully transparent; nothing
// else in the file carries alpha.
TEST(KImageHandlerPng, TransparentColourKeyWithoutPaletteDecodesWithAlpha) {
    struct Case {
        const char* name;
        int colorType;
        int bitDepth;
        std::vector<uint8_t> row;
        png_color_16 key;
        std::vector<uint32_t> expected;
    };
    const Case kCases[] = {
        {"truecolour", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60, 10, 20, 31}, {0, 40, 50, 60, 0},
         {Rgba(10, 20, 30), Rgba(40, 50, 60, 0), Rgba(10, 20, 31)}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, {7, 200, 8}, {0, 0, 0, 0, 200},
         {Rgba(7, 7, 7), Rgba(200, 200, 200, 0), Rgba(8, 8, 8)}},
        // The key is compared before the depth is widened: grey level 1 of 3.
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, {0b00011000}, {0, 0, 0, 0, 1},
         {Rgba(0, 0, 0), Rgba(85, 85, 85, 0), Rgba(170, 170, 170)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Passing the key, with no palette or tRNS list, makes WritePng write a colour-key tRNS.
        std::vector<uint8_t> file = WritePng(3, 1, c.colorType, c.bitDepth, {c.row}, {}, {}, &c.key);
        KImage image;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, file, image));
        EXPECT_TRUE(image.alpha);
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST(KImageHandlerPng, SixteenBitRgbAndLowDepthGreyBecomeEightBitOpaque) {
    KImage image;
    // Each 16-bit sample reduces to 8 bits. For example, 0x1234 becomes 0x12, 0xABCD becomes 0xAB,
    // 0x8001 becomes 0x80 and 0x7FFF becomes 0x7F.
    std::vector<uint8_t> rgb16 = WritePng(2, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0, 0, 0x80, 0x01, 0x7F, 0xFF}});
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, rgb16, image));
    EXPECT_FALSE(image.alpha);
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(0x12, 0xAB, 0xFF), Rgba(0, 0x80, 0x7F)}));

    // The byte 0b00011011 holds four 2-bit levels: 0, 1, 2 and 3. Widening multiplies each by 85,
    // giving 0, 85, 170 and 255.
    std::vector<uint8_t> grey2 = WritePng(4, 1, PNG_COLOR_TYPE_GRAY, 2, {{0b00011011}});
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, grey2, image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(0, 0, 0), Rgba(85, 85, 85), Rgba(170, 170, 170),
                                                      Rgba(255, 255, 255)}));
}

TEST(KImageHandlerPng, CgbiVariantIsUnpremultipliedAndSwapped) {
    KImage image;
    // Stored B,G,R 64,32,16 with alpha 128; a transparent pixel keeps its bytes.
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, CgbiPng({64, 32, 16, 128, 9, 8, 7, 0, 200, 100, 50, 100}, 4), image));
    // Unpremultiplying divides by alpha and truncates. For the first pixel, R 16 * 255 / 128 = 31,
    // G 32 * 255 / 128 = 63 and B 64 * 255 / 128 = 127. For the third pixel, R 50 * 255 / 100 =
    // 127 and G is 255, while B 200 is above its alpha of 100 and so becomes 255.
    EXPECT_TRUE(image.alpha);
    // A premultiplied value above its alpha is damage and is kept at 255.
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(31, 63, 127, 128), Rgba(7, 8, 9, 0),
                                                      Rgba(127, 255, 255, 100)}));
}

TEST(KImageHandlerPng, CgbiChunkOfWrongLengthIsSkippedWithWarning) {
    LogCapture log;
    KImage image;
    // Without a valid marker the data must be an ordinary zlib stream, which
    // this raw one is not.
    EXPECT_FALSE(Decode(K_IMAGE_FORMAT_PNG, CgbiPng({64, 32, 16, 128}, 3), image));
    EXPECT_TRUE(log.Contains("PNG: library warning: Incorrect CgBI chunk length"));
    EXPECT_TRUE(log.Contains("PNG: library error: "));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(KImageHandlerPng, DamagedFilesFailAndLeaveImageUntouched) {
    LogCapture log;
    std::vector<uint8_t> good = WritePng(2, 2, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    KImage image;
    SetPixels(image, 1, 1, false, {Rgba(1, 1, 1)});
    // The pointer is saved so the test can prove a failed decode neither replaces nor frees the
    // existing buffer.
    const uint32_t* before = image.pixels;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badCrc = good;
    badCrc[45] ^= 0xFF;  // inside the image data
    for (const auto& file : {truncated, badCrc, std::vector<uint8_t>{}, Bytes("\x89PNG\r\n\x1a\n")}) {
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_PNG, file, image));
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.width, 1);
    }
    EXPECT_TRUE(log.Contains("PNG: library error: "));
}

TEST(KImageHandlerPng, ChunkRunningPastTheEndFails) {
    std::vector<uint8_t> image = WritePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
    // The last 12 bytes are the empty IEND chunk: its length, type and CRC.
    image.resize(image.size() - 12);  // without IEND
    // Cut inside a text chunk: left with stale bytes, the reader would skip
    // the same damaged chunk forever.
    std::vector<uint8_t> cut = image;
    // The explicit length of 45 keeps the NUL that separates the keyword "Comment" from its text.
    AppendChunk(cut, "tEXt", Bytes(std::string("Comment\0a text that the file does not finish", 45)));
    // Dropping 20 bytes removes the CRC and the last 16 bytes of the payload, so the chunk claims
    // more data than the file holds.
    cut.resize(cut.size() - 20);
    // A text chunk claiming 2 GB: the reader would allocate it all first.
    std::vector<uint8_t> huge = image;
    AppendChunk(huge, "tEXt", Bytes("Comment"));
    const size_t lengthAt = image.size();
    // The payload "Comment" gives a length field of 00 00 00 07. Setting its high byte makes it
    // 0x77000007, about 2 GB.
    huge[lengthAt] = 0x77;
    for (const auto& file : {cut, huge}) {
        // Each file gets a fresh capture, so each one must log its own library error.
        LogCapture log;
        KImage decoded;
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_PNG, file, decoded));
        EXPECT_TRUE(log.Contains("PNG: library error: "));
    }
}

TEST(KImageHandlerPng, EncodesColourTypeByAlphaFlagAndDecodesBack) {
    for (bool alpha : {false, true}) {
        KImage image;
        std::vector<uint32_t> pixels = Pattern(5, 3, alpha);
        SetPixels(image, 5, 3, alpha, pixels);
        std::vector<uint8_t> file = Encode(K_IMAGE_FORMAT_PNG, image);
        ASSERT_GT(file.size(), 26u);
        // Offset 25 is the colour type in IHDR: 8 signature bytes, 8 for length and type, 4 width,
        // 4 height, then 1 depth. Type 6 is RGBA and type 2 is RGB.
        EXPECT_EQ(file[25], alpha ? 6 : 2);  // colour type in IHDR
        KImage decoded;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_PNG, file, decoded));
        EXPECT_EQ(decoded.alpha, alpha);
        // PNG is lossless, so the decoded pixels must match exactly.
        EXPECT_EQ(PixelsOf(decoded), pixels);
    }
}

}  // namespace
