// The Direct3D pictures' textures on the recording null device: sizes,
// formats, conversion, staged loads, rebuilding and the wait for a lost
// device.
#include <cstring>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/d3d/KGraphicD3D.h"
#include "platform/image/KImage.h"
#include "tests/platform/d3d/D3DPictureFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::D3DPictureTest;

std::vector<uint32_t> Filled(int width, int height, uint32_t pixel) {
    // The count is computed in size_t, so that width times height does not overflow int for large
    // pictures.
    return std::vector<uint32_t>(size_t(width) * height, pixel);
}

// A picture file of the given pixels in a format chosen by the name.
std::string Encoded(const char* name, const std::vector<uint32_t>& pixels, int width, int height, bool alpha) {
    KImage image;
    image.width = width;
    image.height = height;
    image.alpha = alpha;
    image.pixels = KImage::allocatePixels(width, height);
    // Copies width * height 32-bit pixels, so pixels must hold at least that many.
    std::memcpy(image.pixels, pixels.data(), pixels.size() * 4);
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    // A failed encode is reported, but the function still returns whatever encodeToMemory left in
    // bytes and size.
    EXPECT_TRUE(KImage::encodeToMemory(KImage::getFormatFromName(name), &bytes, &size, &image));
    // The encoder's buffer is copied into the string and then freed with delete[], so the caller
    // owns only the string.
    std::string out(reinterpret_cast<char*>(bytes), size_t(size));
    delete[] bytes;
    return out;
}

// Counts texture creations in the log, which tells a new tile apart from one that was reused or
// left alone.
int CreatedTextures(const testsupport::D3DCalls& calls) { return int(calls.Starting("CreateTexture").size()); }

class KGraphicD3DLoadTest : public D3DPictureTest {};

TEST_F(KGraphicD3DLoadTest, SingleTexturesArePowersOfTwoAndMipmappedOnesSquare) {
    Open();
    struct Case {
        int width, height;
        bool mipmapping;
        int textureWidth, textureHeight, levels;
    };
    // Without mipmaps each side is rounded up to a power of two (300 x 200 gives 512 x 256). With
    // mipmaps the texture is square on the longer side (512 x 512, or 256 x 256 for 5 x 129). The
    // level counts are 4 and 3, and 10 x 10 keeps one level.
    const Case cases[] = {{10, 10, false, 16, 16, 1}, {10, 10, true, 16, 16, 1}, {300, 200, false, 512, 256, 1},
                          {300, 200, true, 512, 512, 4}, {5, 129, true, 256, 256, 3}};
    for (const Case& c : cases) {
        KGraphicD3D9 picture;
        picture.setMipmapping(c.mipmapping);
        const std::vector<uint32_t> pixels = Filled(c.width, c.height, 0xFFFFFFFF);
        ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), c.width, c.height, true, false, false, nullptr));
        EXPECT_EQ(picture.getTextureWidth(), c.textureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(picture.getTextureHeight(), c.textureHeight) << c.width << "x" << c.height;
        EXPECT_EQ(picture.tile(0)->GetLevelCount(), uint32_t(c.levels)) << c.width << "x" << c.height;
    }
}

TEST_F(KGraphicD3DLoadTest, EachMipLevelHoldsThePictureHalvedOnceMore) {
    Open();
    KGraphicD3D9 picture;
    picture.setMipmapping(true);
    const std::vector<uint32_t> pixels = Filled(300, 200, 0xFF808080);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 300, 200, true, false, false, nullptr));
    // Each level halves the previous one, dropping the fraction: 75 / 2 gives 37.
    const int sizes[4][2] = {{300, 200}, {150, 100}, {75, 50}, {37, 25}};
    for (int level = 0; level < 4; ++level) {
        int32_t pitch = 0;
        const std::vector<uint8_t> bytes = Bytes(picture.tile(0), level, &pitch);
        const int w = sizes[level][0], h = sizes[level][1];
        // The last texel of the picture at this level is filled. The texels just right of it and
        // just below it stay zero, so no level spills past its halved size.
        EXPECT_NE(Word(bytes, pitch, w - 1, h - 1), 0u) << "level " << level;
        EXPECT_EQ(Word(bytes, pitch, w, 0), 0u) << "level " << level;
        EXPECT_EQ(Word(bytes, pitch, 0, h), 0u) << "level " << level;
    }
}

// Tiles 0 and 1 need 700 x 300 and 100 x 20.
const KSplice kTwoTiles[] = {{0, 0, 700, 300, 0, 0, 0}, {700, 0, 800, 20, 1, 0, 0}, {}};

TEST_F(KGraphicD3DLoadTest, SplitTilesArePowersOfTwoOfAtLeast64) {
    Open();
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels = Filled(800, 300, 0xFFFFFFFF);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 800, 300, true, false, true, kTwoTiles));
    ASSERT_EQ(picture.tileCount(), 2);
    EXPECT_EQ(picture.spliceCount(), 2);
    // 700 and 300 round up to 1024 and 512. 100 rounds up to 128, and 20 is raised to the 64
    // minimum.
    EXPECT_EQ(picture.tileWidth(0), 1024);
    EXPECT_EQ(picture.tileHeight(0), 512);
    EXPECT_EQ(picture.tileWidth(1), 128);
    EXPECT_EQ(picture.tileHeight(1), 64);
    // The second tile holds columns 700..799 of rows 0..19 at its corner.
    int32_t pitch = 0;
    const std::vector<uint8_t> bytes = Bytes(picture.tile(1), 0, &pitch);
    // Texel (99, 19) is the last picture pixel in tile 1; (100, 0) and (0, 20) lie outside it.
    EXPECT_NE(Word(bytes, pitch, 99, 19), 0u);
    EXPECT_EQ(Word(bytes, pitch, 100, 0), 0u);
    EXPECT_EQ(Word(bytes, pitch, 0, 20), 0u);
}

TEST_F(KGraphicD3DLoadTest, SplitTilesAreSquareWithoutNonSquareTextures) {
    Open(d3d::CapsProfile::SquareOnly);
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels = Filled(800, 300, 0xFFFFFFFF);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 800, 300, true, false, true, kTwoTiles));
    // Without non-square support each tile takes its longer side for both: 1024 x 1024 and 128 x
    // 128.
    EXPECT_EQ(picture.tileWidth(0), 1024);
    EXPECT_EQ(picture.tileHeight(0), 1024);
    EXPECT_EQ(picture.tileWidth(1), 128);
    EXPECT_EQ(picture.tileHeight(1), 128);
}

TEST_F(KGraphicD3DLoadTest, ASpliceOnTheLastTileGetsItsTexture) {
    Open();
    KGraphicD3D9 picture;
    // The second splice names tile 31, so the picture needs 32 tiles, and the last one must still
    // get a texture.
    const KSplice splices[] = {{0, 0, 8, 8, 0, 0, 0}, {8, 0, 16, 8, 31, 0, 0}, {}};
    const std::vector<uint32_t> pixels = Filled(16, 8, 0xFFFFFFFF);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 16, 8, true, false, true, splices));
    EXPECT_EQ(picture.tileCount(), 32);
    EXPECT_NE(picture.tile(31), nullptr);
}

TEST_F(KGraphicD3DLoadTest, FormatsFollowTheWantedDepthAlphaAndSupport) {
    Open();
    struct Case {
        bool trueColor, alpha, oneBit;
        d3d::DWORD format;
    };
    // The default adapter offers no three-byte textures.
    const Case cases[] = {{true, false, false, d3d::FMT_X8R8G8B8}, {true, true, false, d3d::FMT_A8R8G8B8},
                          {false, true, false, d3d::FMT_A4R4G4B4}, {false, true, true, d3d::FMT_A1R5G5B5},
                          {false, false, false, d3d::FMT_R5G6B5}};
    for (const Case& c : cases) {
        KGraphicD3D9 picture;
        // For 16-bit colour with alpha, this preference picks one-bit alpha (A1R5G5B5) over
        // four-bit alpha (A4R4G4B4).
        picture.setPreferOneBitAlpha(c.oneBit);
        const std::vector<uint32_t> pixels = Filled(4, 4, 0xFFFFFFFF);
        ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 4, 4, c.trueColor, c.alpha, false, nullptr));
        EXPECT_EQ(picture.tileFormat(0), int(c.format)) << c.trueColor << c.alpha << c.oneBit;
    }
}

TEST_F(KGraphicD3DLoadTest, ThreeByteTilesKeepTheirRowsWithinThePitch) {
    Open(d3d::CapsProfile::Packed24);
    KGraphicD3D9 picture;
    // Pixels keep red in the low byte, so 0xFF332211 is red 11, green 22 and blue 33.
    const std::vector<uint32_t> pixels = Filled(16, 2, 0xFF332211);  // red 11, green 22, blue 33
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 16, 2, true, false, false, nullptr));
    ASSERT_EQ(picture.tileFormat(0), int(d3d::FMT_R8G8B8));
    int32_t pitch = 0;
    const std::vector<uint8_t> bytes = Bytes(picture.tile(0), 0, &pitch);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The three-byte texels are stored blue first: 33, 22, 11.
            const uint8_t* p = bytes.data() + size_t(y) * pitch + x * 3;
            EXPECT_EQ(p[0], 0x33);
            EXPECT_EQ(p[1], 0x22);
            EXPECT_EQ(p[2], 0x11);
        }
        // Past the 16 * 3 = 48 bytes of pixels, the rest of each row up to the pitch must be zero.
        for (int at = 16 * 3; at < pitch; ++at) ASSERT_EQ(bytes[size_t(y) * pitch + at], 0) << "row " << y;
    }
}

// ---- conversion

// Converts a picture into one texture of the format and answers its first
// row as words of the format's size.
std::vector<uint32_t> Converted(KGraphicD3D9& picture, d3d::Device9* device, d3d::DWORD format,
                                const std::vector<uint32_t>& pixels, int width, int height,
                                const std::vector<uint32_t>* mask = nullptr, int row = 0) {
    d3d::Texture* texture = nullptr;
    // An 8 x 8 single-level texture, large enough for every case below, and created straight on
    // the device without going through a picture.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, format, d3d::POOL_MANAGED, &texture, nullptr), d3d::OK);
    // With a mask the masked converter runs, otherwise the plain one, and both write at the
    // texture's top-left corner.
    if (mask)
        KGraphicD3D9::preparePixelsWithMask(&picture, pixels.data(), mask->data(), width, height, texture, 0, 0,
                                            width, height, 0, 0, 0);
    else
        KGraphicD3D9::preparePixels(&picture, pixels.data(), width, height, texture, 0, 0, width, height, 0, 0, 0);
    d3d::LockedRect locked;
    texture->LockRect(0, &locked, nullptr, d3d::LOCK_READONLY);
    const int bytes = d3d::BytesPerPixel(format);
    std::vector<uint32_t> out;
    for (int x = 0; x < width; ++x) {
        uint32_t word = 0;
        // Only the format's own byte count is copied into a zeroed word, so a two-byte texel reads
        // as a 16-bit value on a little-endian host.
        std::memcpy(&word, static_cast<uint8_t*>(locked.bits) + size_t(row) * locked.pitch + x * bytes, bytes);
        out.push_back(word);
    }
    texture->UnlockRect(0);
    texture->Release();
    return out;
}

TEST_F(KGraphicD3DLoadTest, EachFormatPacksTheChannelsAndTheKeyMatchesBlue) {
    Open();
    KGraphicD3D9 picture;
    // Key c1 = 0x30 is compared with blue: the first pixel (red 10, green
    // 20, blue 30) is keyed and takes the colour of its right neighbour.
    picture.setColorKey(true, 0x30, 0x20, 0x10);
    const std::vector<uint32_t> pixels = {0xFF302010, 0x80C08040};
    struct Case {
        d3d::DWORD format;
        uint32_t keyed, plain;
    };
    // The plain pixel 0x80C08040 is alpha 80, red 40, green 80, blue C0. A8R8G8B8 gives the keyed
    // pixel that colour with alpha 0. The formats without alpha keep the keyed pixel's own 10, 20,
    // 30. A1R5G5B5 sets the top bit only for the plain pixel. A4R4G4B4 packs it as 8, 4, 8, C.
    const Case cases[] = {
        {d3d::FMT_A8R8G8B8, 0x004080C0, 0x804080C0},
        {d3d::FMT_X8R8G8B8, 0x00102030, 0x804080C0},  // keyed, not bled
        {d3d::FMT_R5G6B5, (0x10 >> 3) << 11 | (0x20 >> 2) << 5 | 0x30 >> 3, (0x40 >> 3) << 11 | (0x80 >> 2) << 5 | 0xC0 >> 3},
        {d3d::FMT_X1R5G5B5, (0x10 >> 3) << 10 | (0x20 >> 3) << 5 | 0x30 >> 3, (0x40 >> 3) << 10 | (0x80 >> 3) << 5 | 0xC0 >> 3},
        {d3d::FMT_A1R5G5B5, (0x40 >> 3) << 10 | (0x80 >> 3) << 5 | 0xC0 >> 3,
         0x8000 | (0x40 >> 3) << 10 | (0x80 >> 3) << 5 | 0xC0 >> 3},
        {d3d::FMT_A4R4G4B4, 0x048C, 0x848C},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> row = Converted(picture, Window.device(), c.format, pixels, 2, 1);
        EXPECT_EQ(row[0], c.keyed) << "format " << c.format;
        EXPECT_EQ(row[1], c.plain) << "format " << c.format;
    }
}

TEST_F(KGraphicD3DLoadTest, TransparentPixelsTakeTheirNeighboursColourInOrder) {
    Open();
    KGraphicD3D9 picture;
    constexpr uint32_t kClear = 0x00000000, kBelow = 0xFF0000AA, kAbove = 0xFF00BB00, kAboveLeft = 0xFFCC0000,
                       kLeft = 0xFF00DDDD;
    // Row 1, column 1: below is visible, so it wins over above.
    const std::vector<uint32_t> middle = {kClear, kAbove, kClear, kClear, kClear, kClear, kClear, kBelow, kClear};
    // Red AA of kBelow lands in the red byte with alpha 0. A visible pixel below is taken before
    // one above.
    EXPECT_EQ(Converted(picture, Window.device(), d3d::FMT_A8R8G8B8, middle, 3, 3, nullptr, 1)[1], 0x00AA0000u);
    // The last row: above-left comes before left.
    const std::vector<uint32_t> last = {kAboveLeft, kClear, kLeft, kClear};
    EXPECT_EQ(Converted(picture, Window.device(), d3d::FMT_A8R8G8B8, last, 2, 2, nullptr, 1)[1], 0x000000CCu);
    // Nothing visible around: the pixel keeps its own colour.
    const std::vector<uint32_t> alone = {0x00123456};
    // With no visible neighbour the colour stays, only reordered: red 56, green 34, blue 12, alpha
    // 0.
    EXPECT_EQ(Converted(picture, Window.device(), d3d::FMT_A8R8G8B8, alone, 1, 1)[0], 0x00563412u);
}

TEST_F(KGraphicD3DLoadTest, TheMasksGreenByteIsTheAlpha) {
    Open();
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels = {0xFF112233, 0xFF445566};
    // Only the mask's green byte matters. The second mask pixel has FF in its top byte, yet it
    // hides the pixel.
    const std::vector<uint32_t> mask = {0x0000FF00, 0xFF000000};  // green FF, then green 0
    const std::vector<uint32_t> row = Converted(picture, Window.device(), d3d::FMT_A8R8G8B8, pixels, 2, 1, &mask);
    EXPECT_EQ(row[0], 0xFF332211u);
    // The hidden pixel takes its visible neighbour's 33, 22, 11, not its own 66, 55, 44.
    EXPECT_EQ(row[1], 0x00332211u);  // hidden: bled from its visible neighbour
    // The masked converter refuses a 16-bit target: the texel stays zero and an error is logged.
    EXPECT_EQ(Converted(picture, Window.device(), d3d::FMT_R5G6B5, pixels, 2, 1, &mask)[0], 0u);
    EXPECT_TRUE(Log.Contains("D3D9: unsupported texture format 23 for preparePixelsWithMask, ERROR"));
}

// ---- loading

TEST_F(KGraphicD3DLoadTest, StagedLoadsEqualOneLoadAndStageThreeFails) {
    Open();
    std::vector<uint32_t> pixels = Filled(20, 10, 0xFF204060);
    // One transparent pixel, so the bleeding also has to match between the two ways of loading.
    pixels[3] = 0x00000000;
    const std::string png = Encoded("a.png", pixels, 20, 10, true);
    KGraphicD3D9 once, staged;
    ASSERT_TRUE(once.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 0, nullptr));
    // Stage 1 only decodes: the size is known but no tile exists yet.
    ASSERT_TRUE(staged.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 1, nullptr));
    EXPECT_EQ(staged.tileCount(), 0);
    EXPECT_EQ(staged.getWidth(), 20);
    // Stage 2 passes no data and false flags, yet its format matches the one-step load. It
    // therefore builds from what stage 1 kept, not from these arguments.
    ASSERT_TRUE(staged.loadPictureFromPtr("a.png", nullptr, 0, false, false, false, 2, nullptr));
    EXPECT_EQ(staged.tileFormat(0), once.tileFormat(0));
    EXPECT_EQ(Bytes(staged.tile(0), 0), Bytes(once.tile(0), 0));
    // Stage 3 is refused by both the memory loader and the file loader, and the tile from stage 2
    // stays.
    EXPECT_FALSE(staged.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 3, nullptr));
    EXPECT_FALSE(staged.loadPicture("a.png", true, true, false, 3, nullptr));
    EXPECT_EQ(staged.tileCount(), 1);
}

TEST_F(KGraphicD3DLoadTest, APictureWithoutAlphaIsUploadedOpaque) {
    Open();
    const std::string png = Encoded("a.png", Filled(4, 4, 0xFF00FF00), 4, 4, false);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 0, nullptr));
    // Alpha was asked for, but the file has none, so the texture is opaque.
    EXPECT_FALSE(picture.hasAlpha());
    EXPECT_EQ(picture.tileFormat(0), int(d3d::FMT_X8R8G8B8));
    // A colour key keeps the alpha.
    KGraphicD3D9 keyed;
    keyed.setColorKey(true, 0, 0xFF, 0);
    ASSERT_TRUE(keyed.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 0, nullptr));
    // With a colour key set, the keyed pixels need alpha, so the alpha format is kept even though
    // the file has none.
    EXPECT_EQ(keyed.tileFormat(0), int(d3d::FMT_A8R8G8B8));
}

TEST_F(KGraphicD3DLoadTest, AMaskOfAnotherSizeIsRefused) {
    Open();
    const std::string png = Encoded("a.png", Filled(4, 4, 0xFFFFFFFF), 4, 4, false);
    const std::string smaller = Encoded("m.png", Filled(2, 2, 0xFFFFFFFF), 2, 2, false);
    KGraphicD3D9 picture;
    EXPECT_FALSE(picture.loadPictureWithMaskFromPtr("a.png", png.data(), int(png.size()), "m.png", smaller.data(),
                                                    int(smaller.size()), true, false, 0, nullptr));
    EXPECT_TRUE(Log.Contains("D3D9: mask size 2x2 differs from picture size 4x4, ERROR"));
    // The refused load builds no tile.
    EXPECT_EQ(picture.tileCount(), 0);
    // The picture itself, used as a same-sized mask, is accepted and gives an alpha format.
    EXPECT_TRUE(picture.loadPictureWithMaskFromPtr("a.png", png.data(), int(png.size()), "m.png", png.data(),
                                                   int(png.size()), true, false, 0, nullptr));
    EXPECT_EQ(picture.tileFormat(0), int(d3d::FMT_A8R8G8B8));
}

TEST_F(KGraphicD3DLoadTest, ArraysOfTheSameSizeReuseTheirTilesAndReloadCopiesTheCallersPixels) {
    Open();
    KGraphicD3D9 picture;
    std::vector<uint32_t> frame = Filled(100, 50, 0xFF000010);
    ASSERT_TRUE(picture.makePictureFromArray(frame.data(), 100, 50, true, false, false, nullptr));
    const uint32_t* kept = picture.keptPixels();
    Calls.Clear();
    frame[0] = 0xFF000020;
    ASSERT_TRUE(picture.makePictureFromArray(frame.data(), 100, 50, true, false, false, nullptr));
    EXPECT_EQ(CreatedTextures(Calls), 0);
    EXPECT_EQ(picture.keptPixels(), kept);
    frame[0] = 0xFF000030;
    picture.reloadPicture();
    EXPECT_EQ(CreatedTextures(Calls), 0);
    // Reload reads the caller's array again, so the change made after the second make shows up.
    // Byte 2 is red in the texel, and the pixel word keeps red in its low byte.
    EXPECT_EQ(Bytes(picture.tile(0), 0)[2], 0x30);
    // Another size makes a new copy and a new texture.
    const std::vector<uint32_t> larger = Filled(200, 50, 0xFF000040);
    ASSERT_TRUE(picture.makePictureFromArray(larger.data(), 200, 50, true, false, false, nullptr));
    // A new size frees nothing it can reuse, so exactly one texture is created.
    EXPECT_EQ(CreatedTextures(Calls), 1);
}

// Counts the texture levels sent to the renderer.
class UploadCountingBackend : public testsupport::KeepingBackend {
public:
    static std::unique_ptr<d3d::Backend> Make() { return std::make_unique<UploadCountingBackend>(); }
    void uploadTexture(uint32_t, uint32_t, const d3d::TextureImage&) override { ++Uploads; }
    // Static, so the count is shared by every instance the factory makes. The test resets it
    // itself.
    static inline int Uploads = 0;
};

// A new tile is zeroed by its first fill, so its texture reaches the
// renderer once, not a second time for the zeros.
TEST_F(KGraphicD3DLoadTest, ANewTileReachesTheRendererOnceWithZerosBeyondThePicture) {
    // The factory must be set before Open so that the window's device gets this backend.
    d3d::SetBackendFactory(UploadCountingBackend::Make);
    Open();
    // Reset after Open, so that only the picture's uploads are counted.
    UploadCountingBackend::Uploads = 0;
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels = Filled(100, 50, 0xFF336699);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 100, 50, true, true, false, nullptr));
    EXPECT_EQ(UploadCountingBackend::Uploads, 1);
    int32_t pitch = 0;
    const std::vector<uint8_t> bytes = Bytes(picture.tile(0), 0, &pitch);
    EXPECT_NE(Word(bytes, pitch, 99, 49), 0u);
    // The texels past the 100 x 50 picture are zero, though only one upload happened.
    EXPECT_EQ(Word(bytes, pitch, 100, 0), 0u);
    EXPECT_EQ(Word(bytes, pitch, 0, 50), 0u);
}

TEST_F(KGraphicD3DLoadTest, ReloadOfAFilePictureDoesNothing) {
    Open();
    testsupport::TempDir dir;
    const std::string file = dir.Write("a.png", Encoded("a.png", Filled(4, 4, 0xFFFFFFFF), 4, 4, false));
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.loadPicture(file.c_str(), true, false, false, 0, nullptr));
    Calls.Clear();
    picture.reloadPicture();
    // A picture loaded from a file sends nothing on reload.
    EXPECT_TRUE(Calls.Calls.empty());
}

TEST_F(KGraphicD3DLoadTest, RestoreRebuildsFromKeptPixelsOrTheFileAndLeavesOthers) {
    Open();
    testsupport::TempDir dir;
    const std::string name = "pictures/a";
    const std::string file = dir.Write(name + ".png", Encoded("a.png", Filled(4, 4, 0xFF123456), 4, 4, false));
    const std::vector<uint32_t> pixels = Filled(800, 300, 0xFF654321);
    const std::string png = Encoded("a.png", Filled(4, 4, 0xFFFFFFFF), 4, 4, false);
    KGraphicD3D9 fromArray, fromFile, fromMemory;
    ASSERT_TRUE(fromArray.makePictureFromArray(pixels.data(), 800, 300, true, false, true, kTwoTiles));
    ASSERT_TRUE(fromFile.loadPicture(file.c_str(), true, false, false, 0, nullptr));
    ASSERT_TRUE(fromMemory.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, false, false, 0, nullptr));
    EXPECT_EQ(fromFile.fileName(), file);
    // The file is rewritten before the restores, so a rebuilt texture with the new colour proves
    // that it was read again.
    dir.Write(name + ".png", Encoded("a.png", Filled(4, 4, 0xFF000077), 4, 4, false));
    Calls.Clear();

    KGraphicD3D9::restorePicture(&fromArray);
    // The split array picture rebuilds both of its tiles from its kept pixels and keeps its two
    // splices.
    EXPECT_EQ(CreatedTextures(Calls), 2);
    EXPECT_EQ(fromArray.spliceCount(), 2);
    KGraphicD3D9::restorePicture(&fromFile);
    EXPECT_EQ(CreatedTextures(Calls), 3);
    // Byte 2 is red, and 0x77 is the red of the rewritten file.
    EXPECT_EQ(Bytes(fromFile.tile(0), 0)[2], 0x77);  // read again from the file
    KGraphicD3D9::restorePicture(&fromMemory);
    // The picture loaded from memory is not rebuilt: no texture is created and its tile stays.
    EXPECT_EQ(CreatedTextures(Calls), 3);
    EXPECT_EQ(fromMemory.tileCount(), 1);
    // Stage 0 is unbound three times over the three restores.
    EXPECT_EQ(Calls.Starting("SetTexture(0, none)").size(), 3u);

    // A picture loaded with a mask and then without one is rebuilt without.
    const std::string mask = dir.Write("mask.png", Encoded("a.png", Filled(4, 4, 0xFF000000), 4, 4, false));
    ASSERT_TRUE(fromFile.loadPictureWithMask(file.c_str(), mask.c_str(), true, false, 0, nullptr));
    ASSERT_TRUE(fromFile.loadPicture(file.c_str(), true, false, false, 0, nullptr));
    KGraphicD3D9::restorePicture(&fromFile);
    // The restore follows the last load, which had no mask, so the texture is opaque.
    EXPECT_EQ(fromFile.tileFormat(0), int(d3d::FMT_X8R8G8B8));
}

// A window whose flip resets the device once it may be reset, counting the
// passes.
class ResettingWindow : public KWindowD3D9 {
public:
    // Each flip is counted, then presented. The device is reset only when the cooperative level
    // says it can be.
    void flipBackBuffer(bool wait) override {
        ++Flips;
        KWindowD3D9::flipBackBuffer(wait);
        // presentParameters must be the window's own, so that the reset restores the mode the
        // window was opened with.
        if (device()->TestCooperativeLevel() == d3d::ERR_DEVICENOTRESET) device()->Reset(&presentParameters);
    }
    int Flips = 0;
};

TEST_F(KGraphicD3DLoadTest, ALoadDuringALossWaitsForTheReset) {
    d3d::FaultPlan plan;
    // The first Present loses the device, which then stays lost for two cooperative-level checks.
    plan.loseAtPresent = 1;
    plan.lostCalls = 2;
    testsupport::D3DFaults faults(plan);
    ResettingWindow window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "loss test", 0));
    // The base class is called directly, bypassing the override, so this flip is neither counted
    // nor followed by a reset.
    window.KWindowD3D9::flipBackBuffer(false);  // the first Present loses the device
    ASSERT_NE(window.device()->TestCooperativeLevel(), d3d::OK);
    const std::string png = Encoded("a.png", Filled(4, 4, 0xFFFFFFFF), 4, 4, false);
    KGraphicD3D9 picture;
    // The load succeeds only after the device is usable again, flipping through the window while
    // it waits.
    ASSERT_TRUE(picture.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, false, false, 0, nullptr));
    EXPECT_EQ(picture.tileCount(), 1);
    EXPECT_EQ(window.device()->TestCooperativeLevel(), d3d::OK);
    int lines = 0;
    for (const std::string& line : Log.Lines())
        if (line.find("D3D9: device lost, waiting for reset") != std::string::npos) ++lines;
    // Every wait flip logs one line, so the lines and the counted flips must match.
    EXPECT_EQ(lines, window.Flips);
    EXPECT_GE(window.Flips, 1);
}

TEST_F(KGraphicD3DLoadTest, TheDirect3D8PicturesLogWithTheirPrefix) {
    KWindowD3D window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "eight", 0));
    KGraphicD3D picture;
    const std::string png = Encoded("a.png", Filled(4, 4, 0xFFFFFFFF), 4, 4, false);
    const std::string smaller = Encoded("m.png", Filled(2, 2, 0xFFFFFFFF), 2, 2, false);
    EXPECT_FALSE(picture.loadPictureWithMaskFromPtr("a.png", png.data(), int(png.size()), "m.png", smaller.data(),
                                                    int(smaller.size()), true, false, 0, nullptr));
    EXPECT_TRUE(Log.Contains("D3D8: mask size 2x2 differs from picture size 4x4, ERROR"));
    ASSERT_TRUE(picture.loadPictureFromPtr("a.png", png.data(), int(png.size()), true, false, false, 0, nullptr));
    EXPECT_EQ(picture.tileWidth(0), 4);
    // One picture object, refused once and then loaded, leaves count at 1.
    EXPECT_EQ(KGraphicD3D::count(), 1);
}

TEST_F(KGraphicD3DLoadTest, ATileWithoutTextureFailsTheLoadAndIsNotFilled) {
    // The minimum requirements are lowered so that the window opens on a device limited to 256 x
    // 256 textures.
    Window.setMinimumRequirements(256, 4 * 1024 * 1024, 0);
    Open(d3d::CapsProfile::SmallTextures);  // at most 256 x 256
    KGraphicD3D9 picture;
    const std::vector<uint32_t> pixels = Filled(300, 200, 0xFFFFFFFF);
    EXPECT_FALSE(picture.makePictureFromArray(pixels.data(), 300, 200, true, false, false, nullptr));
    EXPECT_EQ(picture.tile(0), nullptr);
    // 300 x 200 needs a 512 x 256 tile, too large for this device, so the make fails and tile 0
    // stays null.
    EXPECT_TRUE(Log.Contains("D3D9: cannot create a 512x256 texture for tile 0, ERROR"));
    // A picture that failed to build must draw nothing, not use its missing texture.
    picture.blitRegion(0, 0, 300, 200, 0, 0, false, false);  // draws nothing
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(KGraphicD3DLoadTest, TheWindowsCleanUpFreesEveryPicture) {
    KGraphicD3D9 picture;
    {
        KWindowD3D9 window;
        ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "short", 0));
        const std::vector<uint32_t> pixels = Filled(8, 8, 0xFFFFFFFF);
        ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 8, 8, true, false, false, nullptr));
    }
    // Closing the window freed the picture's tiles and cleared the cache's device, even though the
    // picture object still exists.
    EXPECT_EQ(picture.tileCount(), 0);
    EXPECT_EQ(KGraphicD3D9::cache().device, nullptr);
    // With no device the blit must return without touching anything.
    picture.blitRegion(0, 0, 8, 8, 0, 0, false, false);  // no device: nothing
}

TEST_F(KGraphicD3DLoadTest, TheFactoryMakesThemOnlyForTheOpenDirect3DWindow) {
    // rendererKind is shared static state, so it is saved here and restored at the end.
    const int32_t saved = KDuvo::rendererKind;
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    // Before any window is open, the factory makes nothing even for the right kind.
    EXPECT_EQ(KDuvo::createKGraphic(), nullptr);
    Open();
    KGraphic* picture = KDuvo::createKGraphic();
    EXPECT_NE(dynamic_cast<KGraphicD3D9*>(picture), nullptr);
    delete picture;
    KDuvo::rendererKind = K_RENDERER_DIRECT3D8;  // its window is not open
    // Only the Direct3D 9 window is open, so the Direct3D 8 kind makes nothing.
    EXPECT_EQ(KDuvo::createKGraphic(), nullptr);
    KDuvo::rendererKind = saved;
}

}  // namespace
