/*
 * Tests the parts of KImage that do not depend on a format: choosing a format from a file name,
 * refusing unknown formats and images without pixels, four-sample fixed-point resampling, freeing
 * pixels, and guarded pixel allocation.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"

using namespace imagetest;

namespace {

TEST(KImage, FormatFromNameLowerCasesAndNeedsExactExtension) {
    const struct {
        const char* name;
        KImageFormat format;
    } cases[] = {
        {"a.bmp", 0}, {"pics/b.JPG", 1}, {"c.tga", 2}, {"d.Png", 3}, {"e.gif", 4},
        {"f.jpeg", -1}, {"noextension", -1}, {"dir.png/file", -1}, {"a.png.bak", -1}, {"", -1},
    };
    // Matching ignores case but needs the name to end in one of the known extensions, and jpeg is
    // not one of them. Formats 0 to 4 are bmp, jpg, tga, png and gif.
    for (const auto& c : cases) EXPECT_EQ(KImage::getFormatFromName(c.name), c.format) << c.name;
    // Only the first 259 characters of a name count.
    EXPECT_EQ(KImage::getFormatFromName((std::string(255, 'x') + ".png").c_str()), 3);
    // 255 x's plus .png is 259 characters and still matches. One more x makes 260, and the first
    // 259 of those end in .pn.
    EXPECT_EQ(KImage::getFormatFromName((std::string(256, 'x') + ".png").c_str()), -1);
}

TEST(KImage, UnknownFormatFailsAndLeavesImageAlone) {
    KImage image;
    const std::vector<uint8_t> file = {1, 2, 3};
    EXPECT_FALSE(Decode(-1, file, image));
    EXPECT_FALSE(Decode(7, file, image));
    // Neither a negative format nor 7 is decoded, and the image gets no pixels.
    EXPECT_EQ(image.pixels, nullptr);
    SetPixels(image, 1, 1, false, {Rgba(1, 2, 3)});
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(KImage::encodeToMemory(-1, &buffer, &size, &image));
    EXPECT_EQ(buffer, nullptr);
}

TEST(KImage, EncodingAnImageWithoutPixelsFails) {
    KImage empty;
    KImage noRows;
    SetPixels(noRows, 2, 1, false, {1, 2});
    // Pixels are present but there are no rows; every encoder refuses this as it refuses an image
    // with no pixels.
    noRows.height = 0;
    for (KImageFormat format : {K_IMAGE_FORMAT_BMP, K_IMAGE_FORMAT_JPEG, K_IMAGE_FORMAT_TGA, K_IMAGE_FORMAT_PNG}) {
        for (const KImage* image : {&empty, &noRows}) {
            uint8_t* buffer = nullptr;
            int32_t size = 0;
            EXPECT_FALSE(KImage::encodeToMemory(format, &buffer, &size, image)) << format;
            EXPECT_EQ(buffer, nullptr);
        }
    }
}

TEST(KImage, ResampleAveragesFourSamplesInFixedPoint) {
    KImage image;
    std::vector<uint32_t> source;
    // Every channel differs from pixel to pixel and alpha is on, so a wrong sample or a dropped
    // channel changes the result.
    for (uint32_t i = 0; i < 16; ++i) source.push_back(Rgba(i * 16, 255 - i * 8, i, 4 * i + 3));
    SetPixels(image, 4, 4, true, source);
    KImage::resample(&image, 2, 2);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    auto at = [&](int x, int y) { return source[y * 4 + x]; };
    // Averages each 8-bit channel separately and truncates, so channel values 1 + 2 + 2 + 2 = 7
    // give 1.
    auto mean = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8)
            out |= ((((a >> s) & 255) + ((b >> s) & 255) + ((c >> s) & 255) + ((d >> s) & 255)) >> 2) << s;
        return out;
    };
    // (0,0): samples at -1 fall back to source (0,0). (1,0): fx = 163840 gives
    // x1 = 2, x0 = 1; y0 = -1 sends the two top samples to the fallback point
    // (131072 >> 16, 0) = (2,0).
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{
                                   at(0, 0),
                                   mean(at(2, 0), at(2, 0), at(1, 0), at(2, 0)),
                                   mean(at(0, 2), at(0, 1), at(0, 2), at(0, 2)),
                                   mean(at(1, 1), at(2, 1), at(1, 2), at(2, 2)),
                               }));
}

TEST(KImage, ResampleToSameOrZeroSizeChangesNothing) {
    KImage image;
    SetPixels(image, 3, 2, false, Pattern(3, 2, false));
    const uint32_t* before = image.pixels;
    // Same size, or a zero or negative width or height, all return with the pixel block and size
    // untouched.
    for (auto [w, h] : {std::pair{3, 2}, {0, 5}, {5, 0}, {-1, 2}}) {
        KImage::resample(&image, w, h);
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
    }
    KImage::resample(&image, 6, 1);
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 1);
}

TEST(KImage, FreePixelsKeepsTheOtherMembers) {
    KImage image;
    SetPixels(image, 2, 1, true, {1, 2});
    // Only the pixel block goes; the size and the alpha flag remain.
    KImage::freePixels(&image);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 2);
    EXPECT_TRUE(image.alpha);
}

TEST(KImage, AllocationRefusesEmptyAndOverflowingSizes) {
    // 65536 x 65536 is 2^32 pixels and INT32_MAX x 2 is just under 2^32. Both are refused, as zero
    // and negative sizes are.
    for (auto [w, h] : {std::pair<int64_t, int64_t>{0, 1}, {1, 0}, {-1, 5}, {65536, 65536}, {INT32_MAX, 2}})
        EXPECT_EQ(KImage::allocatePixels(w, h), nullptr) << w << "x" << h;
    uint32_t* block = KImage::allocatePixels(3, 2);
    EXPECT_NE(block, nullptr);
    // The block comes from new[], so the caller frees it with delete[].
    delete[] block;
}

}  // namespace
