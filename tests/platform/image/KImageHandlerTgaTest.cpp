/*
 * Checks the TGA reader and writer of KImage by building TGA files in memory from a small header
 * struct and a payload, running them through Decode or Encode, and comparing pixels as Rgba
 * values. The cases cover how descriptor bits order rows and columns, run-length packets, 32- and
 * 16-bit pixels, colour-mapped files, the message logged for each malformed file, and the
 * uncompressed bottom-up layout that encoding writes.
 */
#include <gtest/gtest.h>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/LogCapture.h"

using namespace imagetest;
using testsupport::LogCapture;

namespace {

// Header fields the tests vary. The defaults give an uncompressed type 2 truecolour file at 24
// bits with no ID or colour map, and a 0x0 size that every test overrides.
struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 2;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};

// Writes the 18 header bytes in file order, then appends rest as ID, colour map and pixels. The
// two zeros after imageType are the first map index, and Put32 fills both origin words, so depth
// lands at byte 16 and the descriptor at byte 17, the offsets the encoding test reads.
std::vector<uint8_t> Tga(const TgaHeader& h, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> file = {h.idLength, h.mapType, h.imageType, 0, 0};
    Put16(file, h.mapLength);
    file.push_back(h.mapEntryBits);
    Put32(file, 0);  // origin
    Put16(file, h.width);
    Put16(file, h.height);
    file.push_back(h.depth);
    file.push_back(h.descriptor);
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// Two rows of two 24-bit pixels, blue-green-red, in file order.
const std::vector<uint8_t> kTwoByTwo = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
// With blue-green-red order the first triple 3, 2, 1 is A, so the file holds A B in its first row
// and C D in its second.
const uint32_t A = Rgba(1, 2, 3), B = Rgba(4, 5, 6), C = Rgba(7, 8, 9), D = Rgba(10, 11, 12);

TEST(KImageHandlerTga, DescriptorBitsPlaceRowsAndColumns) {
    const struct {
        uint8_t descriptor;
        std::vector<uint32_t> expected;
    } cases[] = {
        {0x00, {C, D, A, B}},  // bottom-left origin: the first file row is the last image row
        {0x20, {A, B, C, D}},
        {0x10, {D, C, B, A}},
        {0x30, {B, A, D, C}},
    };
    // Bit 0x20 keeps the first file row on top and bit 0x10 reads each row right to left, so 0x10
    // alone turns A B / C D into D C / B A.
    for (const auto& c : cases) {
        KImage image;
        TgaHeader h;
        h.width = h.height = 2;
        h.descriptor = c.descriptor;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_TGA, Tga(h, kTwoByTwo), image));
        EXPECT_FALSE(image.alpha);
        EXPECT_EQ(PixelsOf(image), c.expected) << int(c.descriptor);
    }
}

TEST(KImageHandlerTga, RunLengthPacketsAndDepths) {
    KImage image;
    TgaHeader h;
    h.imageType = 10;
    h.width = 3;
    h.height = 2;
    h.depth = 32;
    h.descriptor = 0x20;
    // Row 0: a run of 2 then one raw pixel; row 1: three raw pixels.
    std::vector<uint8_t> data = {0x81, 3, 2, 1, 128, 0x00, 6, 5, 4, 0, 0x02, 9, 8, 7, 1, 12, 11, 10, 2, 15, 14, 13, 3};
    // A packet byte with its high bit set is a run whose count is the low seven bits plus one, so
    // 0x81 repeats one pixel twice and 0x02 starts three raw pixels. At 32 bits each pixel reads
    // as blue, green, red, alpha, so 3, 2, 1, 128 becomes Rgba(1, 2, 3, 128).
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_TGA, Tga(h, data), image));
    EXPECT_TRUE(image.alpha);
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(1, 2, 3, 128), Rgba(1, 2, 3, 128), Rgba(4, 5, 6, 0),
                                                      Rgba(7, 8, 9, 1), Rgba(10, 11, 12, 2), Rgba(13, 14, 15, 3)}));

    // 16 bits: 5-5-5 with blue lowest; bit 15 is ignored.
    h = TgaHeader{};
    h.width = 2;
    h.height = 1;
    h.depth = 16;
    // Pairs are read low byte first. 0x801F has blue 31, scaled to 248, and 0x7CE0 has red 31 and
    // green 7, giving 248 and 56.
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_TGA, Tga(h, {0x1F, 0x80, 0xE0, 0x7C}), image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(0, 0, 248), Rgba(248, 56, 0)}));
}

TEST(KImageHandlerTga, ColourTableIsFreshForEachFile) {
    KImage image;
    TgaHeader mapped;
    mapped.mapType = 1;
    mapped.imageType = 1;
    mapped.mapLength = 2;
    mapped.mapEntryBits = 24;
    mapped.width = 2;
    mapped.height = 1;
    mapped.depth = 8;
    // Map entries are blue-green-red, so entry 0 is (10, 20, 30) and entry 1 is (40, 50, 60). The
    // pixel indices 1, 0 pick them in that order.
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_TGA, Tga(mapped, {30, 20, 10, 60, 50, 40, 1, 0}), image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(40, 50, 60), Rgba(10, 20, 30)}));

    // An 8-bit file without a map reads an empty table, not the last file's.
    TgaHeader unmapped = mapped;
    unmapped.mapType = 0;
    unmapped.mapLength = 0;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_TGA, Tga(unmapped, {1, 0}), image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0, 0}));
}

// Sizes sit just short of what the header asks for: 17 bytes against an 18-byte header, 30 ID
// bytes against 40, 6 map bytes against 9, and 11 pixel bytes against 12. The 257-entry map is
// refused even though enough bytes follow it.
TEST(KImageHandlerTga, BadFilesFailWithTheirMessage) {
    TgaHeader twoByTwo;
    twoByTwo.width = twoByTwo.height = 2;
    TgaHeader rle = twoByTwo;
    rle.imageType = 10;
    TgaHeader withId = twoByTwo;
    withId.idLength = 40;
    TgaHeader map16 = twoByTwo;
    map16.mapType = 1;
    map16.mapEntryBits = 16;
    TgaHeader longMap = twoByTwo;
    longMap.mapType = 1;
    longMap.mapEntryBits = 24;
    longMap.mapLength = 257;
    TgaHeader shortMap = longMap;
    shortMap.mapLength = 3;
    TgaHeader depth12 = twoByTwo;
    depth12.depth = 12;
    TgaHeader empty = twoByTwo;
    empty.width = 0;

    const struct {
        std::vector<uint8_t> file;
        const char* message;
    } cases[] = {
        {std::vector<uint8_t>(17, 0), "TGA: file is too short"},
        {Tga(withId, std::vector<uint8_t>(30, 0)), "TGA: file is too short"},
        {Tga(map16, kTwoByTwo), "TGA: unsupported color map entry size of 16 bits"},
        {Tga(longMap, std::vector<uint8_t>(257 * 3 + 12, 0)), "TGA: unsupported color map length of 257 entries"},
        {Tga(shortMap, {1, 2, 3, 4, 5, 6}), "TGA: file is too short"},
        {Tga(depth12, kTwoByTwo), "TGA: unsupported pixel depth of 12"},
        {Tga(twoByTwo, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), "TGA: file is too short"},
        {Tga(empty, kTwoByTwo), "TGA: unsupported image size 0x2"},
        // A run of 3 starting at x = 0 of a row 2 wide.
        {Tga(rle, {0x82, 1, 2, 3}), "TGA: decompressing past the end of the current scanline at 0,0; length was 3"},
        // Row 1 starts at x = 0; a raw packet of 3 from x = 1 would pass its end.
        {Tga(rle, {0x81, 1, 2, 3, 0x00, 1, 2, 3, 0x02}),
         "TGA: decompressing past the end of the current scanline at 1,1; length was 3"},
        {Tga(rle, {0x81, 1, 2, 3, 0x00, 1, 2}), "TGA: end of file met while decompressing"},
        {Tga(rle, {0x81, 1, 2, 3}), "TGA: end of file met while decompressing"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        KImage image;
        // A 1x1 picture set beforehand must still be there after each failure, so a refused file
        // leaves the target image as it was.
        SetPixels(image, 1, 1, false, {7});
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_TGA, c.file, image)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>{7});
    }
}

TEST(KImageHandlerTga, EncodesBottomUpWithoutCompression) {
    KImage image;
    // Memory rows C D over A B come out as file rows A B then C D, which descriptor 0, with its
    // bottom-left origin, reads back as this image.
    SetPixels(image, 2, 2, false, {C, D, A, B});
    std::vector<uint8_t> file = Encode(K_IMAGE_FORMAT_TGA, image);
    TgaHeader h;
    h.width = h.height = 2;
    EXPECT_EQ(file, Tga(h, kTwoByTwo));

    image.alpha = true;
    file = Encode(K_IMAGE_FORMAT_TGA, image);
    // With alpha each pixel takes four bytes, 16 for the 2x2 picture, the depth byte becomes 32
    // and the descriptor stays 0.
    ASSERT_EQ(file.size(), 18u + 16u);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 0);
}

}  // namespace
