/*
 * Tests OImagePixelData, which loads a picture through OFileSystem and the resource layer and
 * answers whether a pixel is visible. Png encodes a list of pixel words into PNG bytes.
 * ScrambledTar packs one file into a tar archive XORed with a key, so KResource::addArchive can
 * serve a file found only in that archive. The fixture points the home path at a temporary folder
 * whose data directory is "data". It also clears KResource before and after each test, so an
 * archive added in one test is gone in the next.
 */
#include "engine/graphics/OImagePixelData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"
#include "tests/engine/graphics/RecordingLogger.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Red goes in the lowest byte and alpha in the highest, so Rgba(0, 0, 1, 128) is 0x80010000.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// A PNG of the pixels, `width` per row, made by the image encoder.
std::string Png(const std::vector<uint32_t>& pixels, int width) {
    KImage image;
    image.width = width;
    // The height is the pixel count divided by the width: the six test pixels give 3 x 2 at width
    // 3 and 2 x 3 at width 2.
    image.height = static_cast<int32_t>(pixels.size()) / width;
    image.alpha = true;
    image.pixels = KImage::allocatePixels(image.width, image.height);
    std::memcpy(image.pixels, pixels.data(), pixels.size() * sizeof(uint32_t));
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image));
    std::string file(reinterpret_cast<char*>(bytes), size);
    delete[] bytes;
    return file;
}

// A tar archive of one file, every byte XORed with the key as the resource
// layer reads scrambled archives.
std::string ScrambledTar(const std::string& name, const std::string& data, const std::string& key) {
    // Uses the standard 512-byte tar header: the name starts at offset 0, the size goes at offset
    // 124 as eleven octal digits, and the type flag '0' at offset 156 marks a regular file.
    std::string header(512, '\0');
    name.copy(header.data(), name.size());
    std::snprintf(header.data() + 124, 12, "%011o", static_cast<unsigned>(data.size()));
    header[156] = '0';
    // The data is padded to a multiple of 512 bytes and followed by two empty 512-byte blocks; 100
    // data bytes would get 412 bytes of padding.
    std::string tar = header + data + std::string((512 - data.size() % 512) % 512, '\0') + std::string(1024, '\0');
    // The key repeats over the whole archive, header and padding included.
    for (size_t i = 0; i < tar.size(); ++i) tar[i] ^= key[i % key.size()];
    return tar;
}

// A home folder with the data folder "data"; the resource layer starts empty.
class OImagePixelDataTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
    }
    void TearDown() override {
        KResource::cleanup();
        OFileSystem::Reset();
    }

    // Red, opaque black, transparent almost-black, transparent white.
    const std::vector<uint32_t> Pixels = {Rgba(255, 0, 0, 255), Rgba(0, 0, 0, 255), Rgba(1, 0, 0, 0),
                                          Rgba(255, 255, 255, 0), Rgba(0, 0, 1, 128), Rgba(0, 0, 0, 0)};
};

TEST_F(OImagePixelDataTest, VisibilityComesFromColourNotAlpha) {
    Temp.Write("data/maps/hit.png", Png(Pixels, 3));
    OImagePixelData data;
    RecordingLogger logger;
    ASSERT_TRUE(data.Load("maps/hit.png"));
    // A successful load writes exactly one log line, prefixed with 3.
    EXPECT_EQ(logger.lines, std::vector<std::string>{"3 Image (OImagePixelData) loaded: 'maps/hit.png'"});
    EXPECT_STREQ(data.GetFileName(), "maps/hit.png");
    ASSERT_EQ(data.GetWidth(), 3);
    ASSERT_EQ(data.GetHeight(), 2);
    // Only the two all-black pixels are invisible, one opaque and one transparent, so any non-zero
    // colour channel makes a pixel visible whatever its alpha.
    const bool expected[2][3] = {{true, false, true}, {true, true, false}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(data.IsVisiblePixel(x, y), expected[y][x]) << x << ", " << y;
}

TEST_F(OImagePixelDataTest, FileOnlyInsideAnArchiveLoads) {
    const std::string key = "pixel-data-key";
    Temp.Write("packed.pak", ScrambledTar("maps/packed.png", Png(Pixels, 2), key));
    ASSERT_EQ(KResource::addArchive((Temp / "packed.pak").c_str(), key.c_str()), K_RES_OK);
    // The loose file and the archived one have different names and sizes, so the checks below show
    // which picture is held.
    Temp.Write("data/maps/hit.png", Png(Pixels, 3));
    OImagePixelData data;
    ASSERT_TRUE(data.Load("maps/hit.png"));
    ASSERT_TRUE(data.Load("maps/packed.png"));  // replaces the first image
    EXPECT_EQ(data.GetWidth(), 2);
    EXPECT_EQ(data.GetHeight(), 3);
    // Pixel (1, 0) of the width-2 picture is Pixels[1], the opaque black, so it is invisible.
    EXPECT_FALSE(data.IsVisiblePixel(1, 0));
}

TEST_F(OImagePixelDataTest, HeldDataWarnsOnceInItsOwnContext) {
    testsupport::LogCapture log;
    {
        OImagePixelData data;
        // The reference is never released, so the destructor finds a count of 1.
        data.AddRef();
    }
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::StartsWith("# WARNING # OImagePixelData::~OImagePixelData() - RefCount = 1 : "));
}

using OImagePixelDataDeathTest = OImagePixelDataTest;

TEST_F(OImagePixelDataDeathTest, MissingOrBrokenFilesAndOutsidePixelsAreFatal) {
    Temp.Write("data/maps/hit.png", Png(Pixels, 3));
    Temp.Write("data/maps/broken.png", "not a picture");
    // A missing file and a file that is not a picture fail with the same fatal message.
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            OImagePixelData data;
            data.Load("maps/missing.png");
        },
        "Cannot load Image \\(OImagePixelData\\): 'maps/missing.png'");
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            OImagePixelData data;
            data.Load("maps/broken.png");
        },
        "Cannot load Image \\(OImagePixelData\\): 'maps/broken.png'");
    struct Case {
        int x, y;
    };
    // Each case lies one step outside the 3 x 2 picture, past one of its four edges.
    for (const Case& c : {Case{3, 0}, Case{-1, 0}, Case{0, 2}, Case{0, -1}}) {
        EXPECT_PANIC(
            {
                testsupport::LogCapture log;
                OImagePixelData data;
                data.Load("maps/hit.png");
                data.IsVisiblePixel(c.x, c.y);
            },
            "Assertion -> x>=0 && x<GetWidth\\(\\) && y>=0 && y<GetHeight\\(\\) <- failed");
    }
    // Asking for the width before any Load fails the VantikImage assertion.
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            OImagePixelData data;
            data.GetWidth();
        },
        "Assertion -> VantikImage <- failed");
}

}  // namespace
