#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"
#include "tests/support/TempDir.h"

using namespace imagetest;

namespace {

// A smooth picture that survives lossy coding almost unchanged.
std::vector<uint32_t> Smooth(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) pixels.push_back(Rgba(x * 255 / width, y * 255 / height, 128));
    return pixels;
}

// Black, red, green and blue in runs and repeats, so a dictionary coder
// meets long strings and codes defined by their own use.
std::vector<uint32_t> FourColours(int32_t width, int32_t height) {
    const uint32_t colours[4] = {Rgba(0, 0, 0), Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255)};
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < size_t(width) * height; ++i) pixels.push_back(colours[(i / 7 + i * i / 13) % 4]);
    return pixels;
}

// The largest difference of any channel of any pixel.
int WorstChannelDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected) {
    if (actual.size() != expected.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((actual[i] >> shift) & 255) - int((expected[i] >> shift) & 255)));
    return worst;
}

// How the reference picture is known: the sample itself for lossless coders
// that keep every colour, or what the converter reads back from its own file
// where it quantised to a palette or coded lossily.
enum class Reference { Sample, ConverterReading };

struct RoundTrip {
    const char* name;
    KImageFormat format;
    const char* file;
    const char* coder;
    std::string options;
    int32_t width;
    int32_t height;
    std::vector<uint32_t> sample;
    bool alpha;  // of the decoded picture
    Reference reference;
    int tolerance;        // of our decode against the reference
    int encodeTolerance;  // of the converter reading our file; below 0 when we cannot encode
};

class KImageCodecRoundTrip : public testsupport::TempDirTest {};

// The converter writes a file, we decode it; we encode that picture, the
// converter reads ours back.
TEST_F(KImageCodecRoundTrip, DecodesAnotherCodersFilesAndWritesFilesItReads) {
    const RoundTrip kCases[] = {
        {"png rgb", K_IMAGE_FORMAT_PNG, "theirs.png", "PNG24:", "-alpha off", 7, 5, Pattern(7, 5, false), false,
         Reference::Sample, 0, 0},
        {"png rgba", K_IMAGE_FORMAT_PNG, "theirs.png", "PNG32:", "", 7, 5, Pattern(7, 5, true), true,
         Reference::Sample, 0, 0},
        {"bmp 24-bit", K_IMAGE_FORMAT_BMP, "theirs.bmp", "BMP3:", "-alpha off", 12, 6, Pattern(12, 6, false), false,
         Reference::Sample, 0, 0},
        {"bmp 32-bit", K_IMAGE_FORMAT_BMP, "theirs.bmp", "BMP:", "", 12, 6, Pattern(12, 6, true), true,
         Reference::Sample, 0, 0},
        {"bmp palette", K_IMAGE_FORMAT_BMP, "theirs.bmp", "BMP3:", "-alpha off -type Palette -compress None", 12, 6,
         Pattern(12, 6, false), false, Reference::ConverterReading, 0, 0},
        {"bmp palette rle", K_IMAGE_FORMAT_BMP, "theirs.bmp", "BMP3:", "-alpha off -type Palette -compress RLE", 12,
         6, Pattern(12, 6, false), false, Reference::ConverterReading, 0, 0},
        // The converter keeps TGA rows in file order and records the origin
        // apart; asking for a top-left origin makes its file standard.
        {"tga rgb", K_IMAGE_FORMAT_TGA, "theirs.tga", "", "-compress None -orient TopLeft -alpha off", 9, 4,
         Pattern(9, 4, false), false, Reference::Sample, 0, 0},
        {"tga rgb rle", K_IMAGE_FORMAT_TGA, "theirs.tga", "", "-compress RLE -orient TopLeft -alpha off", 9, 4,
         Pattern(9, 4, false), false, Reference::Sample, 0, 0},
        {"tga rgba", K_IMAGE_FORMAT_TGA, "theirs.tga", "", "-compress None -orient TopLeft", 9, 4,
         Pattern(9, 4, true), true, Reference::Sample, 0, 0},
        {"tga rgba rle", K_IMAGE_FORMAT_TGA, "theirs.tga", "", "-compress RLE -orient TopLeft", 9, 4,
         Pattern(9, 4, true), true, Reference::Sample, 0, 0},
        {"jpeg", K_IMAGE_FORMAT_JPEG, "theirs.jpg", "", "-quality 95", 40, 30, Smooth(40, 30), false,
         Reference::ConverterReading, 2, 8},
        {"jpeg grey", K_IMAGE_FORMAT_JPEG, "theirs.jpg", "", "-colorspace Gray", 40, 30, Smooth(40, 30), false,
         Reference::ConverterReading, 2, 8},
        {"gif", K_IMAGE_FORMAT_GIF, "theirs.gif", "", "", 33, 21, FourColours(33, 21), false, Reference::Sample, 0,
         -1},
        {"gif interlaced", K_IMAGE_FORMAT_GIF, "theirs.gif", "", "-interlace GIF", 33, 21, FourColours(33, 21), false,
         Reference::Sample, 0, -1},
    };
    for (const RoundTrip& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string theirs = Temp / c.file;
        WriteWithConverter(theirs, c.width, c.height, c.sample, c.options, c.coder);
        const std::vector<uint32_t> reference =
            c.reference == Reference::Sample ? c.sample : ReadWithConverter(theirs, c.width, c.height);
        KImage image;
        ASSERT_TRUE(Decode(c.format, ReadBytes(theirs), image));
        EXPECT_EQ(image.alpha, c.alpha);
        if (c.tolerance == 0)
            EXPECT_EQ(PixelsOf(image), reference);
        else
            EXPECT_LE(WorstChannelDifference(PixelsOf(image), reference), c.tolerance);
        if (c.encodeTolerance < 0) continue;

        const std::string ours = Temp / (std::string("ours.") + (std::strrchr(c.file, '.') + 1));
        WriteBytes(ours, Encode(c.format, image));
        EXPECT_LE(WorstChannelDifference(ReadWithConverter(ours, c.width, c.height), reference), c.encodeTolerance);
    }
}

}  // namespace
