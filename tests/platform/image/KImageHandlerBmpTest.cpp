#include <gtest/gtest.h>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace imagetest;
using testsupport::LogCapture;

namespace {

struct BmpSpec {
    int32_t width = 0, height = 0;
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::vector<uint8_t> table;          // 4 bytes per entry
    std::vector<uint32_t> masks;         // red, green, blue
    std::vector<uint8_t> pixels;         // as stored
};

std::vector<uint8_t> Bmp(const BmpSpec& s) {
    std::vector<uint8_t> file = {'B', 'M'};
    const uint32_t offset = 54 + uint32_t(s.masks.size() * 4 + s.table.size());
    Put32(file, offset + uint32_t(s.pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    Put32(file, 40);
    Put32(file, uint32_t(s.width));
    Put32(file, uint32_t(s.height));
    Put16(file, 1);
    Put16(file, s.bits);
    Put32(file, s.compression);
    for (int i = 0; i < 5; ++i) Put32(file, 0);
    for (uint32_t mask : s.masks) Put32(file, mask);
    file.insert(file.end(), s.table.begin(), s.table.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

// Entries blue, green, red, unused: 0 black, 1 red, 2 green, 3 blue.
const std::vector<uint8_t> kTable = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
const uint32_t K = Rgba(0, 0, 0), R = Rgba(255, 0, 0), G = Rgba(0, 255, 0), B = Rgba(0, 0, 255);

TEST(KImageHandlerBmp, UncompressedDepths) {
    const struct {
        const char* name;
        BmpSpec spec;
        bool alpha;
        std::vector<uint32_t> expected;
    } cases[] = {
        // Width 3: the top three bits of each row's first byte; rows bottom up.
        {"1 bit", {3, 2, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, {}, {0b10100000, 0, 0, 0, 0b01011111, 0, 0, 0}},
         false, {K, Rgba(255, 255, 255), K, Rgba(255, 255, 255), K, Rgba(255, 255, 255)}},
        {"4 bits", {3, 1, 4, 0, kTable, {}, {0x12, 0x30, 0, 0}}, false, {R, G, B}},
        {"8 bits, top down", {2, -2, 8, 0, kTable, {}, {3, 2, 0, 0, 1, 0, 0, 0}}, false, {B, G, R, K}},
        {"16 bits", {2, 1, 16, 0, {}, {}, {0x1F, 0x80, 0xE0, 0x7C}}, false, {Rgba(0, 0, 248), Rgba(248, 56, 0)}},
        {"24 bits", {1, 2, 24, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}}, false, {Rgba(6, 5, 4), Rgba(3, 2, 1)}},
        // The fourth byte is alpha even when it is 0 everywhere.
        {"32 bits", {2, 1, 32, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}}, true, {Rgba(3, 2, 1, 0), Rgba(6, 5, 4, 0)}},
        {"565", {1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xFF, 0xFF, 0, 0}}, false, {Rgba(248, 252, 248)}},
        {"555 fields", {1, 1, 16, 3, {}, {0x7C00, 0x03E0, 0x001F}, {0x1F, 0x80, 0, 0}}, false, {Rgba(0, 0, 248)}},
        {"32 fields high", {1, 1, 32, 3, {}, {0xFF000000, 0xFF0000, 0xFF00}, {9, 1, 2, 3}}, false, {Rgba(3, 2, 1)}},
        {"32 fields low", {1, 1, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF}, {1, 2, 3, 4}}, true, {Rgba(3, 2, 1, 4)}},
    };
    for (const auto& c : cases) {
        KImage image;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, Bmp(c.spec), image)) << c.name;
        EXPECT_EQ(image.width, c.spec.width) << c.name;
        EXPECT_EQ(image.height, std::abs(c.spec.height)) << c.name;
        EXPECT_EQ(image.alpha, c.alpha) << c.name;
        EXPECT_EQ(PixelsOf(image), c.expected) << c.name;
    }
}

TEST(KImageHandlerBmp, CoreHeaderWithThreeByteTable) {
    std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};
    file.insert(file.end(), {0, 0, 255, 255, 0, 0, 0b01000000, 0, 0, 0});
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, file, image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{R, B}));
}

TEST(KImageHandlerBmp, ColourTableIsFreshForEachFile) {
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, Bmp({2, 1, 8, 0, kTable, {}, {1, 3, 0, 0}}), image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{R, B}));
    // No table before the pixels, which double as entry 0: entry 3 is empty,
    // not the blue of the last file.
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, Bmp({2, 1, 8, 0, {}, {}, {3, 3, 0, 0}}), image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0, 0}));
}

TEST(KImageHandlerBmp, RunLengthData) {
    const struct {
        const char* name;
        int32_t width, height;
        uint32_t compression;
        std::vector<uint8_t> data;
        std::vector<uint32_t> expected;
    } cases[] = {
        // End of bitmap after the first row: the rest stays entry 0.
        {"RLE8 ends early", 3, 2, 1, {3, 1, 0, 1}, {K, K, K, R, R, R}},
        // A literal of 3 with its padding byte, end of line, delta (1, 0), run.
        {"RLE8 escapes", 3, 2, 1, {0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 2}, {K, G, K, R, G, B}},
        // What passes the row's end is dropped; the next row starts at the
        // end-of-line code. A delta past the end drops the rest of the row.
        {"RLE8 run past the row", 2, 2, 1, {5, 3, 0, 0, 1, 1}, {R, K, B, B}},
        {"RLE8 literal past the row", 3, 2, 1, {0, 5, 1, 2, 3, 1, 2, 0, 0, 0, 1, 2}, {G, K, K, R, G, B}},
        {"RLE8 delta past the row", 2, 2, 1, {0, 2, 5, 0, 1, 1, 0, 0, 2, 3}, {B, B, K, K}},
        {"RLE4 run past the row", 3, 2, 2, {5, 0x12, 0, 0, 2, 0x33}, {B, B, K, R, G, R}},
        {"RLE8 data ends", 2, 1, 1, {1, 2, 0}, {G, K}},
        {"RLE4 run and literal", 4, 1, 2, {3, 0x12, 0, 1}, {R, G, R, K}},
        {"RLE4 literal", 3, 1, 2, {0, 3, 0x31, 0x20, 0, 1}, {B, R, G}},
    };
    for (const auto& c : cases) {
        BmpSpec spec{c.width, c.height, uint16_t(c.compression == 1 ? 8 : 4), c.compression, kTable, {}, c.data};
        // The table is read for 256 or 16 entries; pad it so the data follows.
        spec.table.resize((c.compression == 1 ? 256 : 16) * 4, 0);
        KImage image;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, Bmp(spec), image)) << c.name;
        EXPECT_FALSE(image.alpha);
        EXPECT_EQ(PixelsOf(image), c.expected) << c.name;
    }
}

TEST(KImageHandlerBmp, UnsupportedFilesFailWithTheirMessage) {
    const struct {
        BmpSpec spec;
        const char* message;
    } cases[] = {
        {{1, 1, 2, 0, {}, {}, {0, 0, 0, 0}}, "BMP: unsupported bit depth of 2 for uncompressed data"},
        {{1, 1, 4, 1, {}, {}, {0, 1}}, "BMP: unsupported bit depth of 4 for RLE8 method"},
        {{1, 1, 8, 2, {}, {}, {0, 1}}, "BMP: unsupported bit depth of 8 for RLE4 method"},
        {{1, 1, 24, 3, {}, {0xFF, 0xFF00, 0xFF0000}, {0, 0, 0, 0}}, "BMP: unsupported bit depth of 24 for bitfields method"},
        {{1, 1, 16, 3, {}, {0xF, 0xF0, 0xF00}, {0, 0, 0, 0}}, "BMP: unsupported bit masks for bitfields method"},
        {{1, 1, 24, 4, {}, {}, {0, 0, 0, 0}}, "BMP: unsupported compression method 4"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        KImage image;
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_BMP, Bmp(c.spec), image)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(KImageHandlerBmp, DamagedFilesFailQuietly) {
    std::vector<uint8_t> good = Bmp({2, 2, 24, 0, {}, {}, std::vector<uint8_t>(16, 7)});
    std::vector<uint8_t> notBm = good;
    notBm[1] = 'X';
    std::vector<uint8_t> smallHeader = good;
    smallHeader[14] = 20;
    std::vector<uint8_t> farOffset = good;
    farOffset[10] = 200;
    std::vector<std::vector<uint8_t>> files = {
        {}, std::vector<uint8_t>(good.begin(), good.begin() + 13), notBm, smallHeader, farOffset,
        std::vector<uint8_t>(good.begin(), good.end() - 3),  // last row short of its pixels
        Bmp({0, 2, 24, 0, {}, {}, std::vector<uint8_t>(8, 0)}),
        Bmp({2, 0, 24, 0, {}, {}, {}}),
        Bmp({-2, 1, 24, 0, {}, {}, std::vector<uint8_t>(8, 0)}),
        Bmp({1, INT32_MIN, 24, 0, {}, {}, std::vector<uint8_t>(8, 0)}),
        Bmp({70000, 70000, 24, 0, {}, {}, std::vector<uint8_t>(8, 0)}),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        KImage image;
        SetPixels(image, 1, 1, false, {5});
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_BMP, files[i], image)) << i;
        EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>{5}) << i;
    }
    // Only the last row may lack its padding.
    KImage image;
    EXPECT_TRUE(Decode(K_IMAGE_FORMAT_BMP, std::vector<uint8_t>(good.begin(), good.end() - 2), image));
}

TEST(KImageHandlerBmp, EncodesBottomUpWithPaddedRows) {
    KImage image;
    SetPixels(image, 3, 1, false, {Rgba(1, 2, 3), Rgba(4, 5, 6), Rgba(7, 8, 9)});
    std::vector<uint8_t> file = Encode(K_IMAGE_FORMAT_BMP, image);
    std::vector<uint8_t> expected = Bmp({3, 1, 24, 0, {}, {}, {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}});
    // The writer also fills in the planes field and the resolution.
    expected[38] = expected[42] = 0x13;
    expected[39] = expected[43] = 0x0B;
    ASSERT_EQ(file.size(), 66u);
    EXPECT_EQ(file, expected);

    SetPixels(image, 1, 2, true, {Rgba(1, 2, 3, 4), Rgba(5, 6, 7, 8)});
    file = Encode(K_IMAGE_FORMAT_BMP, image);
    ASSERT_EQ(file.size(), 62u);
    EXPECT_EQ(file[28], 32);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), (std::vector<uint8_t>{7, 6, 5, 8, 3, 2, 1, 4}));
}

class KImageHandlerBmpConverter : public testsupport::TempDirTest {};

// Run-length rows of odd widths come padded past the row's end, then end
// with their end-of-line code. The converter writes run-length files with 8
// bits only, so the 4-bit file is built here in the same shape and checked
// against what the converter reads from it.
TEST_F(KImageHandlerBmpConverter, OddWidthRunLengthRowsEndAtTheirEndOfLine) {
    for (int32_t width : {13, 7}) {
        std::vector<uint32_t> pixels = Pattern(width, 5, false);
        std::string theirs = Temp / "odd.bmp";
        WriteWithConverter(theirs, width, 5, pixels, "-alpha off -type Palette -compress RLE", "BMP3:");
        std::vector<uint8_t> file = ReadBytes(theirs);
        ASSERT_GE(file.size(), 54u);
        ASSERT_EQ(file[30], 1) << "RLE8";
        KImage image;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, file, image)) << width;
        EXPECT_EQ(PixelsOf(image), ReadWithConverter(theirs, width, 5)) << width;
    }

    // Width 5, rows bottom up: a run of six (one past the end), a literal of
    // six, a run of four then a run of two; each row then its end-of-line.
    const std::vector<uint8_t> data = {6, 0x12, 0, 0,                       // R G R G R (G)
                                       0, 6, 0x31, 0x23, 0x12, 0, 0, 0,     // B R G B R (G)
                                       4, 0x33, 2, 0x21, 0, 0, 0, 1};       // B B B B G (R)
    std::vector<uint8_t> table = kTable;
    table.resize(16 * 4, 0);
    std::string ours = Temp / "rle4.bmp";
    WriteBytes(ours, Bmp({5, 3, 4, 2, table, {}, data}));
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_BMP, ReadBytes(ours), image));
    const std::vector<uint32_t> expected = {B, B, B, B, G, B, R, G, B, R, R, G, R, G, R};
    EXPECT_EQ(PixelsOf(image), expected);
    EXPECT_EQ(ReadWithConverter(ours, 5, 3), expected);
}

}  // namespace
