#include <gtest/gtest.h>

#include "platform/image/KImage.h"
#include "tests/platform/image/GifBuilder.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/LogCapture.h"

using namespace imagetest;
using testsupport::LogCapture;

namespace {

// Four colours: black, red, green, blue.
const std::vector<uint8_t> kTable = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
const uint32_t kColours[4] = {Rgba(0, 0, 0), Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255)};

std::vector<uint8_t> Indices(size_t count) {
    std::vector<uint8_t> indices;
    // Runs and repeats, so the decoder meets long strings and the code that
    // is defined by its own use.
    for (size_t i = 0; i < count; ++i) indices.push_back(uint8_t((i / 7 + i * i / 13) % 4));
    return indices;
}

std::vector<uint32_t> ColoursOf(const std::vector<uint8_t>& indices) {
    std::vector<uint32_t> pixels;
    for (uint8_t index : indices) pixels.push_back(kColours[index]);
    return pixels;
}

TEST(KImageHandlerGif, DecodesFrameThroughGrowingCodeWidths) {
    GifFrame frame;
    frame.width = 60;
    frame.height = 50;
    frame.indices = Indices(3000);
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, Gif(60, 50, kTable, 0, {frame}), image));
    EXPECT_FALSE(image.alpha);
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(image.height, 50);
    EXPECT_EQ(PixelsOf(image), ColoursOf(frame.indices));
}

TEST(KImageHandlerGif, CanvasGrowsPastTheScreenAndIsFilledWithBackground) {
    GifFrame frame;
    frame.left = 10;
    frame.top = 5;
    frame.width = frame.height = 20;
    frame.indices = std::vector<uint8_t>(400, 1);
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, Gif(16, 16, kTable, 3, {frame}), image));
    ASSERT_EQ(image.width, 30);
    ASSERT_EQ(image.height, 25);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 30; ++x) {
            bool inFrame = x >= 10 && y >= 5;
            ASSERT_EQ(image.pixels[y * 30 + x], inFrame ? kColours[1] : kColours[3]) << x << "," << y;
        }
}

TEST(KImageHandlerGif, InterlacedRowsArriveInFourPasses) {
    GifFrame frame;
    frame.width = 1;
    frame.height = 10;
    frame.interlaced = true;
    frame.minimumCodeSize = 4;
    for (uint8_t i = 0; i < 10; ++i) frame.indices.push_back(i);
    std::vector<uint8_t> table;
    for (int i = 0; i < 16; ++i) table.insert(table.end(), {uint8_t(i), 0, 0});
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, Gif(1, 10, table, 0, {frame}), image));
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(image.pixels[order[k]], Rgba(k, 0, 0)) << "row " << order[k];
}

TEST(KImageHandlerGif, OnlyTheFirstFrameCountsAndTransparencyIsIgnored) {
    GifFrame first, second;
    first.width = second.width = 4;
    first.height = second.height = 2;
    first.indices = {0, 1, 2, 3, 3, 2, 1, 0};
    second.indices = std::vector<uint8_t>(8, 2);
    // A graphic control naming index 0 transparent, then a comment.
    const std::vector<uint8_t> extensions = {0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x21, 0xFE, 3, 'h', 'i', '!', 0};
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, Gif(4, 2, kTable, 0, {first, second}, extensions), image));
    EXPECT_FALSE(image.alpha);
    EXPECT_EQ(PixelsOf(image), ColoursOf(first.indices));
}

TEST(KImageHandlerGif, LocalTableOverridesGlobalEntries) {
    GifFrame frame;
    frame.width = 4;
    frame.height = 1;
    frame.localTable = {9, 9, 9, 8, 8, 8};
    frame.indices = {0, 1, 2, 3};
    // Padding after the frame: the decoder wants 13 bytes past a local table.
    std::vector<uint8_t> file = Gif(4, 1, kTable, 0, {frame});
    file.insert(file.end(), 13, 0);
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, file, image));
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Rgba(9, 9, 9), Rgba(8, 8, 8), kColours[2], kColours[3]}));
}

TEST(KImageHandlerGif, DamagedImageDataKeepsThePixelsDecodedSoFar) {
    // An 8 x 1 frame on a blue background whose image data is given raw:
    // the minimum code size, then one sub-block.
    auto frameWithData = [](uint8_t minimumCodeSize, const std::vector<uint8_t>& codes) {
        std::vector<uint8_t> file = Gif(8, 1, kTable, 3, {});
        file.pop_back();
        file.insert(file.end(), {0x2C, 0, 0, 0, 0, 8, 0, 1, 0, 0, minimumCodeSize, uint8_t(codes.size())});
        file.insert(file.end(), codes.begin(), codes.end());
        file.insert(file.end(), {0, 0x3B});
        return file;
    };
    const uint32_t blue = kColours[3];
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* message;
        std::vector<uint32_t> expected;
    } cases[] = {
        // 3-bit codes, least significant bit first: clear (4), 1, then 7
        // while the next free code is 6.
        {"code above the next free one", frameWithData(2, {0xCC, 0x01}), "GIF: invalid LZW code",
         {kColours[1], blue, blue, blue, blue, blue, blue, blue}},
        // Clear, then 6 as a first code, 6 defined as itself, and 6 again:
        // the string of code 6 now leads back to itself without end.
        {"string that never ends", frameWithData(2, {0xB4, 0x0D}), "GIF: stack overflow",
         {Rgba(6, 6, 6), kColours[0], kColours[0], Rgba(6, 6, 6), blue, blue, blue, blue}},
        // 13-bit codes would index past the 4096-entry tables: clear (4096),
        // 8000 as a first code, then 4098, the next free code.
        {"codes wider than 12 bits", frameWithData(12, {0x00, 0x10, 0xE8, 0x0B, 0x40}), "GIF: invalid LZW code",
         std::vector<uint32_t>(8, blue)},
    };
    for (const auto& c : cases) {
        LogCapture log;
        KImage image;
        ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, c.file, image)) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        EXPECT_EQ(PixelsOf(image), c.expected) << c.name;
    }

    // Cut inside the image data: what arrived stays, the rest is background.
    GifFrame frame;
    frame.width = 8;
    frame.height = 1;
    frame.indices = {1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<uint8_t> good = Gif(8, 1, kTable, 3, {frame});
    std::vector<uint8_t> cut(good.begin(), good.end() - 4);
    KImage image;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_GIF, cut, image));
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.pixels[0], kColours[1]);
}

TEST(KImageHandlerGif, StructuralDamageFails) {
    GifFrame frame;
    frame.width = frame.height = 1;
    frame.indices = {1};
    std::vector<uint8_t> good = Gif(1, 1, kTable, 0, {frame});
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'J';
    std::vector<uint8_t> noFrame = Gif(1, 1, kTable, 0, {});
    std::vector<uint8_t> openExtension = Gif(1, 1, kTable, 0, {});
    openExtension.pop_back();
    openExtension.insert(openExtension.end(), {0x21, 0xFE, 5, 'a'});
    const std::vector<std::vector<uint8_t>> files = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 12),
        badSignature,
        std::vector<uint8_t>(good.begin(), good.begin() + 20),  // global table cut off
        noFrame,
        openExtension,
        std::vector<uint8_t>(good.begin(), good.begin() + 13 + 12 + 5),  // descriptor cut off
    };
    for (size_t i = 0; i < files.size(); ++i) {
        KImage image;
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_GIF, files[i], image)) << i;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(KImageHandlerGif, EncodingIsRefused) {
    LogCapture log;
    KImage image;
    SetPixels(image, 1, 1, false, {Rgba(1, 2, 3)});
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(KImage::encodeToMemory(K_IMAGE_FORMAT_GIF, &buffer, &size, &image));
    EXPECT_TRUE(log.Contains("GIF: encoding isn't supported"));
}

}  // namespace
