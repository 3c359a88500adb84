/*
 * Checks JPEG handling through KImage with pictures built in memory or written by an external
 * converter. A smooth picture is encoded and decoded back, and it must come back opaque and close
 * to the input. A file cut in half must still decode its top row. Bad input must fail without
 * touching the target image. An oversized encode must return false, and a CMYK file must be
 * refused. Smooth builds the test picture and ExpectNear measures the worst error of any byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace imagetest;
using testsupport::LogCapture;

namespace {

// A smooth picture that survives lossy coding almost unchanged.
std::vector<uint32_t> Smooth(int32_t width, int32_t height, uint32_t alpha = 255) {
    // Red rises with x and green with y, with blue fixed at 128. For example, at width 32, x = 16
    // gives 16 * 255 / 32 = 127.
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(Rgba(x * 255 / width, y * 255 / height, 128, alpha));
    return pixels;
}

// Compares each of the four 8-bit lanes of every pixel, including the lane that carries alpha, and
// fails only if the single largest difference exceeds the tolerance.
void ExpectNear(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((actual[i] >> shift) & 255) - int((expected[i] >> shift) & 255)));
    EXPECT_LE(worst, tolerance);
}

TEST(KImageHandlerJpg, EncodingDropsAlphaAndDecodesBackClose) {
    KImage image;
    // Alpha is 40 here, but the expected result at the end uses alpha 255, because the JPEG stores
    // no alpha and decodes opaque.
    SetPixels(image, 32, 24, true, Smooth(32, 24, 40));
    std::vector<uint8_t> file = Encode(K_IMAGE_FORMAT_JPEG, image);
    ASSERT_GT(file.size(), 2u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    KImage decoded;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_JPEG, file, decoded));
    EXPECT_FALSE(decoded.alpha);
    EXPECT_EQ(decoded.width, 32);
    EXPECT_EQ(decoded.height, 24);
    ExpectNear(PixelsOf(decoded), Smooth(32, 24, 255), 8);
}

TEST(KImageHandlerJpg, CutOffFileDecodesWhatItHolds) {
    KImage image;
    // Busy pixels, so that the first half of the file is mostly image data.
    SetPixels(image, 64, 64, false, Pattern(64, 64, false));
    std::vector<uint8_t> file = Encode(K_IMAGE_FORMAT_JPEG, image);
    KImage full, cut;
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_JPEG, file, full));
    // Halving the file removes the end of the entropy-coded data, yet the decode must still
    // succeed at full size.
    file.resize(file.size() / 2);
    ASSERT_TRUE(Decode(K_IMAGE_FORMAT_JPEG, file, cut));
    ASSERT_EQ(cut.width, 64);
    ASSERT_EQ(cut.height, 64);
    std::vector<uint32_t> fullPixels = PixelsOf(full), cutPixels = PixelsOf(cut);
    // Only the first 64 pixels, the top row, are compared, since only the data at the start of the
    // file is sure to survive the cut.
    EXPECT_TRUE(std::equal(fullPixels.begin(), fullPixels.begin() + 64, cutPixels.begin()));
}

TEST(KImageHandlerJpg, GarbageFailsAndLeavesImageUntouched) {
    LogCapture log;
    KImage image;
    SetPixels(image, 1, 1, false, {Rgba(1, 2, 3)});
    // The third input is a start-of-image marker followed by a frame header that is cut short.
    for (const auto& file : {std::vector<uint8_t>{}, Bytes("not a jpeg at all"), Bytes("\xFF\xD8\xFF\xC0\x00\x02")}) {
        EXPECT_FALSE(Decode(K_IMAGE_FORMAT_JPEG, file, image));
        EXPECT_EQ(image.width, 1);
        EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>{Rgba(1, 2, 3)});
    }
    // The message only needs to appear once across the three failed decodes.
    EXPECT_TRUE(log.Contains("Jpeg: JPEG code has signaled an error"));
}

TEST(KImageHandlerJpg, EncodingErrorReturnsFalseInsteadOfEndingTheProcess) {
    // Wider than the format allows: the library raises an error.
    KImage image;
    SetPixels(image, 65501, 1, false, std::vector<uint32_t>(65501, Rgba(9, 9, 9)));
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(KImage::encodeToMemory(K_IMAGE_FORMAT_JPEG, &buffer, &size, &image));
    // On failure no output buffer is handed back, so there is nothing to free.
    EXPECT_EQ(buffer, nullptr);
}

class KImageHandlerJpgConverter : public testsupport::TempDirTest {};

TEST_F(KImageHandlerJpgConverter, CmykIsRefused) {
    LogCapture log;
    std::string path = Temp / "cmyk.jpg";
    WriteWithConverter(path, 8, 8, Smooth(8, 8), "-colorspace CMYK");
    KImage image;
    EXPECT_FALSE(Decode(K_IMAGE_FORMAT_JPEG, ReadBytes(path), image));
    // Four components are rejected, and the image gets no pixel buffer.
    EXPECT_TRUE(log.Contains("Jpeg: unsupported number of color components (4)"));
    EXPECT_EQ(image.pixels, nullptr);
}

}  // namespace
