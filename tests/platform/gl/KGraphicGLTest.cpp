// OpenGL pictures on a real context (run under Xvfb with Mesa's software
// renderer): what reaches the textures is read back with glGetTexImage.
#include "platform/gl/KGraphicGL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/gl/KGLState.h"
#include "platform/image/KImage.h"
#include "platform/gl/KWindowGL.h"
#include "platform/os/VideoMemory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Red in the low byte and alpha in the high byte. Read as 32-bit words on a little-endian host,
// GL_RGBA / GL_UNSIGNED_BYTE texels compare equal to these values.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// A pattern with every channel varying, alpha too when asked.
std::vector<uint32_t> Pattern(int width, int height, bool alpha) {
    // Alpha is 1 + (x*y) % 255, so it stays between 1 and 255 and is never 0. No pixel is
    // transparent, none borrows a neighbour's colour, and uploads can be compared exactly.
    std::vector<uint32_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * width + x] =
                Rgba((x * 7 + y) & 0xFF, (y * 5) & 0xFF, (x + y * 3) & 0xFF, alpha ? 1 + (x * y) % 255 : 255);
    return out;
}

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height, bool alpha) {
    // Copies the pixels into a fresh KImage and encodes it as PNG.
    KImage image;
    image.pixels = KImage::allocatePixels(width, height);
    std::copy(pixels.begin(), pixels.end(), image.pixels);
    image.width = width;
    image.height = height;
    image.alpha = alpha;
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    // On failure this marks the test failed but carries on; bytes stays null with size 0, so the
    // result is an empty vector.
    EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image));
    std::vector<uint8_t> out(bytes, bytes + size);
    // The encoder's buffer is released with delete[] once it has been copied into the vector.
    delete[] bytes;
    return out;
}

// The whole texture of a tile, rows in upload order.
std::vector<uint32_t> TileTexels(const KGraphicGL& picture, int index) {
    // Reads level 0 of the tile's whole texture, including any padding beyond the picture.
    const KGraphicGL::Tile& t = picture.tile(index);
    std::vector<uint32_t> out(size_t(t.width) * size_t(t.height));
    glBindTexture(t.target, static_cast<GLuint>(t.texture));
    // A pack alignment of 4 matches the 4-byte pixels, so rows come back unpadded.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // The binding is undone through KGLState instead of raw GL.
    KGLState::unbindTexture();
    return out;
}

// The picture's area of tile 0.
std::vector<uint32_t> PictureTexels(KGraphicGL& picture) {
    // Cuts the picture out of tile 0, using the texture width as row stride. For a 70 x 50 picture
    // in a 128-wide texture, row y starts at texel y × 128.
    const std::vector<uint32_t> all = TileTexels(picture, 0);
    const int w = static_cast<int>(picture.getWidth()), h = static_cast<int>(picture.getHeight());
    const int tw = static_cast<int>(picture.tile(0).width);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(all[size_t(y) * tw + x]);
    return out;
}

// Reads one GL level parameter of a tile's texture, used to check each mipmap level's size.
GLint TextureParameter(const KGraphicGL::Tile& t, int level, GLenum name) {
    glBindTexture(t.target, static_cast<GLuint>(t.texture));
    GLint value = 0;
    glGetTexLevelParameteriv(t.target, level, name, &value);
    KGLState::unbindTexture();
    return value;
}

class KGraphicGLTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // Set before the window opens, along with the OpenGL renderer kind, so that openGameWindow
        // creates a GL window.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        Window = std::make_unique<KWindowGL>();
        // Opens a 320 x 240 window and fails fast with a hint when there is no display.
        ASSERT_TRUE(Window->openGameWindow(320, 240, -1, true, "Pictures", 0)) << "needs a display: run under xvfb-run";
    }

    // The window's frame just drawn, at game (x, y).
    uint32_t BackBufferPixel(int x, int y) {
        unsigned char p[4] = {};
        glReadBuffer(GL_BACK);
        // glReadPixels counts rows from the bottom, so game row y is read from row height - 1 - y.
        // Alpha is dropped and returned as 255.
        glReadPixels(x, Window->getGameHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Rgba(p[0], p[1], p[2]);
    }

    // Captures log output so tests can check for messages with Contains.
    testsupport::LogCapture Log;
    std::unique_ptr<KWindowGL> Window;
};

}  // namespace

// Loading in stage 1 (decode and keep) then stage 2 (upload the kept image) must give the same
// texture as a one-step stage 0 load.
TEST_F(KGraphicGLTest, StagedLoadEqualsOneStepLoad) {
    const std::vector<uint32_t> pixels = Pattern(70, 50, true);
    const std::vector<uint8_t> png = EncodePng(pixels, 70, 50, true);
    const int size = static_cast<int>(png.size());

    KGraphicGL once, staged;
    ASSERT_TRUE(once.loadPictureFromPtr("a.png", png.data(), size, true, true, false, 0, nullptr));
    ASSERT_TRUE(staged.loadPictureFromPtr("a.png", png.data(), size, true, true, false, 1, nullptr));
    // After stage 1 there are no tiles yet, only the kept decoded image, though the width is
    // already known.
    EXPECT_EQ(staged.tileCount(), 0);  // decoded only
    EXPECT_NE(staged.keptPicture().pixels, nullptr);
    EXPECT_EQ(staged.getWidth(), 70);
    // Stage 2 gets no data and different flags; it uploads what stage 1 kept and then drops it.
    ASSERT_TRUE(staged.loadPictureFromPtr("a.png", nullptr, 0, false, false, false, 2, nullptr));
    EXPECT_EQ(staged.keptPicture().pixels, nullptr);

    ASSERT_EQ(staged.tileCount(), 1);
    EXPECT_EQ(staged.tile(0).format, GL_RGBA8);  // the settings of stage 1
    EXPECT_EQ(TileTexels(staged, 0), TileTexels(once, 0));
    // Exact equality is possible because the pattern has no alpha-0 pixels for colour bleeding to
    // change.
    EXPECT_EQ(PictureTexels(once), pixels);

    // Nothing kept: a second stage 2 fails and leaves the textures alone.
    const int32_t texture = staged.tile(0).texture;
    // A second stage 2 has nothing kept and must fail without touching the existing texture.
    EXPECT_FALSE(staged.loadPictureFromPtr("a.png", nullptr, 0, true, true, false, 2, nullptr));
    EXPECT_EQ(staged.tile(0).texture, texture);
}

// Each failure here (stage 3, a PNG cut to 20 bytes, a missing file, a missing mask) must leave no
// tiles and no kept image.
TEST_F(KGraphicGLTest, LoadFailures) {
    const std::vector<uint8_t> png = EncodePng(Pattern(8, 8, false), 8, 8, false);
    KGraphicGL picture;
    EXPECT_FALSE(picture.loadPictureFromPtr("a.png", png.data(), static_cast<int>(png.size()), true, true, false, 3,
                                            nullptr));
    EXPECT_FALSE(picture.loadPictureFromPtr("a.png", png.data(), 20, true, true, false, 0, nullptr));  // cut short
    EXPECT_FALSE(picture.loadPicture((Temp / "missing.png").c_str(), true, true, false, 0, nullptr));
    // The picture file is written first, so this load can only fail on its missing mask.
    EXPECT_FALSE(picture.loadPictureWithMask(Temp.Write("p.png", std::string(png.begin(), png.end())).c_str(),
                                             (Temp / "missing.png").c_str(), true, false, 0, nullptr));
    EXPECT_EQ(picture.tileCount(), 0);
    EXPECT_EQ(picture.keptPicture().pixels, nullptr);

    // From a file, both stages.
    ASSERT_TRUE(picture.loadPicture((Temp / "p.png").c_str(), false, true, false, 1, nullptr));
    ASSERT_TRUE(picture.loadPicture((Temp / "p.png").c_str(), false, true, false, 2, nullptr));
    EXPECT_EQ(picture.tileCount(), 1);
}

TEST_F(KGraphicGLTest, AlphaOnlyWithAnAlphaChannelOrColourKey) {
    const std::vector<uint8_t> opaque = EncodePng(Pattern(16, 16, false), 16, 16, false);
    const int size = static_cast<int>(opaque.size());
    KGraphicGL picture;
    ASSERT_TRUE(picture.loadPictureFromPtr("o.png", opaque.data(), size, false, true, false, 0, nullptr));
    // An opaque PNG is uploaded as GL_RGB; a colour key set afterwards makes the next load of the
    // same data use GL_RGBA.
    EXPECT_EQ(picture.tile(0).format, GL_RGB);
    picture.setColorKey(true, 1, 2, 3);
    ASSERT_TRUE(picture.loadPictureFromPtr("o.png", opaque.data(), size, false, true, false, 0, nullptr));
    EXPECT_EQ(picture.tile(0).format, GL_RGBA);
}

// A transparent pixel takes the colour of the first opaque neighbour in the
// order: below, above, above-left, above-right, below-left, below-right,
// left, right; its alpha stays 0.
TEST_F(KGraphicGLTest, TransparentPixelsTakeTheColourOfANeighbour) {
    // Indices into the 3 x 3 grid in row order; Right = 5 skips the centre at index 4.
    enum { AboveLeft, Above, AboveRight, Left, Right = 5, BelowLeft, Below, BelowRight };
    // Each neighbour's red value is (index + 1) × 10, so the colour the centre takes shows which
    // neighbour it borrowed from.
    const uint32_t colours[9] = {Rgba(10, 0, 0), Rgba(20, 0, 0), Rgba(30, 0, 0), Rgba(40, 0, 0), 0,
                                 Rgba(60, 0, 0), Rgba(70, 0, 0), Rgba(80, 0, 0), Rgba(90, 0, 0)};
    struct Case {
        std::vector<int> opaque;
        int winner;  // -1: keeps its own value
    };
    // Each case lists the opaque neighbours; the winner is the first of them in the priority
    // order, for example Below over Above and Left.
    const Case cases[] = {
        {{Below, Above, Left}, Below},  {{Above, AboveLeft, BelowLeft}, Above},
        {{AboveLeft, AboveRight}, AboveLeft}, {{AboveRight, BelowLeft}, AboveRight},
        {{BelowLeft, BelowRight, Left}, BelowLeft}, {{BelowRight, Left, Right}, BelowRight},
        {{Left, Right}, Left},          {{Right}, Right},
        {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(9);
        // Each neighbour starts transparent but keeps its colour, so only those listed in the case
        // are opaque enough to be borrowed from.
        for (int i = 0; i < 9; ++i) pixels[i] = colours[i] & 0xFFFFFF;  // transparent, coloured
        for (int i : c.opaque) pixels[i] = colours[i];
        // The centre is transparent with a colour of its own, which it keeps when no neighbour is
        // opaque.
        pixels[4] = Rgba(1, 2, 3, 0);
        KGraphicGL picture;
        ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 3, 3, true, true, false, nullptr));
        const uint32_t centre = PictureTexels(picture)[4];
        // The winner's colour comes through with alpha 0, as 0x00RRGGBB.
        EXPECT_EQ(centre, c.winner < 0 ? Rgba(1, 2, 3, 0) : colours[c.winner] & 0xFFFFFF)
            << "winner " << c.winner << " got " << std::hex << centre;
    }
}

TEST_F(KGraphicGLTest, ColourKeyComparesRedWithRed) {
    // Laid out 2 x 2: red, blue on the top row; red, green on the bottom row.
    const std::vector<uint32_t> pixels = {Rgba(255, 0, 0), Rgba(0, 0, 255), Rgba(255, 0, 0), Rgba(0, 255, 0)};
    KGraphicGL picture;
    picture.setColorKey(true, 255, 0, 0);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 2, 2, true, true, false, nullptr));
    const std::vector<uint32_t> got = PictureTexels(picture);
    // Keyed pixels lose only their alpha; the neighbours they bleed from are
    // judged before keying, so they keep red.
    EXPECT_EQ(got[0], Rgba(255, 0, 0, 0));
    EXPECT_EQ(got[1], Rgba(0, 0, 255));
    EXPECT_EQ(got[2], Rgba(255, 0, 0, 0));
    EXPECT_EQ(got[3], Rgba(0, 255, 0));
}

TEST_F(KGraphicGLTest, MaskGreenBecomesAlpha) {
    const std::vector<uint32_t> pixels = {Rgba(200, 10, 10), Rgba(10, 200, 10), Rgba(10, 10, 200), Rgba(50, 60, 70)};
    // The mask's green becomes the picture's alpha: 128, 128, 0 and 255. The mask's red, blue and
    // its own alpha (0 in the second entry) are ignored.
    const std::vector<uint32_t> mask = {Rgba(7, 128, 200), Rgba(255, 128, 0, 0), Rgba(0, 0, 0), Rgba(0, 255, 0)};
    const std::vector<uint8_t> file = EncodePng(pixels, 2, 2, false), maskFile = EncodePng(mask, 2, 2, true);
    KGraphicGL picture;
    ASSERT_TRUE(picture.loadPictureWithMaskFromPtr("p.png", file.data(), static_cast<int>(file.size()), "m.png",
                                                   maskFile.data(), static_cast<int>(maskFile.size()), true, false,
                                                   0, nullptr));
    EXPECT_TRUE(picture.hasAlpha());
    const std::vector<uint32_t> got = PictureTexels(picture);
    EXPECT_EQ(got[0], Rgba(200, 10, 10, 128));
    EXPECT_EQ(got[1], Rgba(10, 200, 10, 128));
    // Pixel 2 gets alpha 0 from the mask and takes the colour of pixel 0 above it.
    EXPECT_EQ(got[2], Rgba(200, 10, 10, 0));  // transparent: bleeds from above
    EXPECT_EQ(got[3], Rgba(50, 60, 70, 255));

    // A smaller mask leaves the rest of the picture transparent instead of
    // being read past its end.
    const std::vector<uint8_t> small = EncodePng({Rgba(0, 255, 0)}, 1, 1, false);
    ASSERT_TRUE(picture.loadPictureWithMaskFromPtr("p.png", file.data(), static_cast<int>(file.size()), "m.png",
                                                   small.data(), static_cast<int>(small.size()), true, false, 0,
                                                   nullptr));
    const std::vector<uint32_t> cut = PictureTexels(picture);
    EXPECT_EQ(cut[0] >> 24, 255u);
    EXPECT_EQ(cut[3] >> 24, 0u);

    // A mask that cannot be decoded fails the load and keeps nothing.
    EXPECT_FALSE(picture.loadPictureWithMaskFromPtr("p.png", file.data(), static_cast<int>(file.size()), "m.png",
                                                    small.data(), 10, true, false, 1, nullptr));
    EXPECT_EQ(picture.keptPicture().pixels, nullptr);
}

TEST_F(KGraphicGLTest, ArrayUpdatesTilesInPlaceAndKeepsItsOwnCopy) {
    const std::vector<uint32_t> first = Pattern(100, 60, false);
    // The same size with different content, to show the upload reuses the texture and really
    // replaces its texels.
    std::vector<uint32_t> second(first.rbegin(), first.rend());
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromArray(first.data(), 100, 60, true, false, false, nullptr));
    const int32_t texture = picture.tile(0).texture;
    ASSERT_TRUE(picture.makePictureFromArray(second.data(), 100, 60, true, false, false, nullptr));
    EXPECT_EQ(picture.tile(0).texture, texture);
    EXPECT_EQ(PictureTexels(picture), second);

    // The caller reuses its array; a reload still brings back what was given.
    const std::vector<uint32_t> given = second;
    // The caller's array is cleared after upload; the reload below must still bring back the
    // earlier content from the picture's own copy.
    std::fill(second.begin(), second.end(), 0u);
    picture.freePicture();
    EXPECT_EQ(picture.tileCount(), 0);
    picture.reloadPicture();
    ASSERT_EQ(picture.tileCount(), 1);
    EXPECT_EQ(PictureTexels(picture), given);

    // Another size makes a new texture.
    const std::vector<uint32_t> bigger = Pattern(200, 60, false);
    // A width of 200 does not fit the old texture; it rounds up to a 256-wide one.
    ASSERT_TRUE(picture.makePictureFromArray(bigger.data(), 200, 60, true, false, false, nullptr));
    EXPECT_EQ(picture.getTextureWidth(), 256);
    EXPECT_EQ(PictureTexels(picture), bigger);
}

TEST_F(KGraphicGLTest, GameSizedPictureInOneTexture) {
    // The test depends on rectangle textures; without them it fails here instead of later with a
    // misleading size.
    ASSERT_TRUE(Window->caps().rectangleTextures);
    const std::vector<uint32_t> pixels = Pattern(1366, 854, false);
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 1366, 854, true, false, false, nullptr));
    EXPECT_EQ(picture.tileCount(), 1);
    EXPECT_EQ(picture.tile(0).target, GLenum(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(picture.getTextureWidth(), 2048);
    EXPECT_EQ(picture.getTextureHeight(), 1024);
    // Rectangle textures take texture coordinates in pixels, so the divisor is 1.
    EXPECT_EQ(picture.getTexCoordDivisorU(), 1);  // addressed in pixels
    EXPECT_FALSE(picture.isSpliced());
}

TEST_F(KGraphicGLTest, MipmappedPictureHasLevelsDownToOnePixel) {
    const std::vector<uint32_t> pixels(100 * 100, Rgba(40, 80, 120));
    KGraphicGL picture;
    picture.setMipmapping(true);
    picture.setLinearFiltering(true);
    // With mipmapping and linear filtering on, the filter is GL_LINEAR_MIPMAP_LINEAR; switching
    // mipmapping off afterwards gives plain GL_LINEAR.
    EXPECT_EQ(picture.filter(), GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 100, 100, true, false, false, nullptr));
    const KGraphicGL::Tile& t = picture.tile(0);
    EXPECT_EQ(t.target, GLenum(GL_TEXTURE_2D));
    EXPECT_EQ(t.width, 128);
    EXPECT_TRUE(t.mipmapped);
    // The side halves from 128 down to 1: levels 0 through 7, each square.
    for (int level = 0, side = 128; side >= 1; ++level, side /= 2) {
        EXPECT_EQ(TextureParameter(t, level, GL_TEXTURE_WIDTH), side) << level;
        EXPECT_EQ(TextureParameter(t, level, GL_TEXTURE_HEIGHT), side) << level;
    }
    picture.setMipmapping(false);
    EXPECT_EQ(picture.filter(), GL_LINEAR);
}

// Split pictures come back whole through savePicture, which reassembles the
// splices from their textures.
TEST_F(KGraphicGLTest, SplitPicturesSaveBackWhole) {
    struct Case {
        int width, height, tiles;
    };
    // Expected tile counts: 1366 x 854 gives 6, 640 x 480 and 800 x 600 give 2 each, all in
    // textures 512 wide.
    for (const Case& c : {Case{1366, 854, 6}, Case{640, 480, 2}, Case{800, 600, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<uint32_t> pixels = Pattern(c.width, c.height, true);
        KGraphicGL picture;
        ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), c.width, c.height, true, true, true, nullptr));
        EXPECT_TRUE(picture.isSpliced());
        EXPECT_EQ(picture.tileCount(), c.tiles);
        EXPECT_EQ(picture.getTextureWidth(), 512);
        const std::string file = Temp / "split.png";
        ASSERT_TRUE(picture.savePicture(file.c_str(), K_IMAGE_FORMAT_PNG));
        const std::string bytes = testsupport::ReadFile(file);
        KImage back;
        ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(bytes.data()),
                                             static_cast<uint32_t>(bytes.size()), &back));
        ASSERT_EQ(back.width, c.width);
        ASSERT_EQ(back.height, c.height);
        // Exact equality holds because the pattern has no alpha-0 pixels for colour bleeding to
        // change.
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), back.pixels));
    }
}

TEST_F(KGraphicGLTest, CallerSplicesAndTheirLimits) {
    const std::vector<uint32_t> pixels = Pattern(100, 40, false);
    KSplice splices[3];
    splices[0] = KSplice{0, 0, 60, 40, 0, 0, 0};
    // The second record covers columns 60..99 in texture 1. Its last two values, 4 and 4, match
    // where pixel (60, 0) turns up: texel (4, 4) of a texture 64 wide.
    splices[1] = KSplice{60, 0, 100, 40, 1, 4, 4};
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 100, 40, true, false, true, splices));
    ASSERT_EQ(picture.spliceCount(), 2);
    EXPECT_EQ(picture.tileCount(), 2);
    const std::vector<uint32_t> second = TileTexels(picture, 1);
    EXPECT_EQ(second[4 * 64 + 4], pixels[60]);

    // A record naming a texture out of range ends the list.
    splices[1].texture = 40;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 100, 40, true, false, true, splices));
    EXPECT_EQ(picture.spliceCount(), 1);
    EXPECT_EQ(picture.tileCount(), 1);
    // An empty list uploads the picture whole.
    splices[0] = KSplice{};
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 100, 40, true, false, true, splices));
    EXPECT_FALSE(picture.isSpliced());
}

TEST_F(KGraphicGLTest, SavePictureFailures) {
    const std::vector<uint32_t> pixels = Pattern(8, 8, false);
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 8, 8, true, false, false, nullptr));
    // A missing folder and an unknown format number (99) must both make savePicture fail; only the
    // unknown format is checked in the log.
    EXPECT_FALSE(picture.savePicture((Temp / "no/such/folder/p.png").c_str(), K_IMAGE_FORMAT_PNG));
    EXPECT_FALSE(picture.savePicture((Temp / "p.xyz").c_str(), 99));
    EXPECT_TRUE(Log.Contains("OpenGL: failed to encode image in format 99 for savePicture"));
}

TEST_F(KGraphicGLTest, RenderTargetReceivesDrawingTopRowFirst) {
    KGraphicGL target;
    // A 100 x 50 target rounds up to a 128 x 64 texture.
    ASSERT_TRUE(target.createRenderTarget(100, 50, 1, true, false));
    EXPECT_TRUE(target.isRenderTarget());
    EXPECT_EQ(target.getWidth(), 100);
    EXPECT_EQ(target.getTextureWidth(), 128);
    EXPECT_EQ(target.getTextureHeight(), 64);

    target.beginRenderToTarget();
    EXPECT_TRUE(Window->isRenderingToTarget());
    // While drawing into a target, KGLState::flipHeight is 0.
    EXPECT_EQ(KGLState::flipHeight, 0);
    // A red 10 x 5 fill at the top-left lands in texel rows 0 to 4 of row 0 first, so texel (9, 4)
    // is red and (9, 5) and (10, 4) are still clear.
    KGLState::fillRect(0, 0, 10, 5, 1, 0, 0, 1);
    target.endRenderToTarget();
    EXPECT_FALSE(Window->isRenderingToTarget());
    EXPECT_EQ(KGLState::targetDepth(), 0);

    const std::vector<uint32_t> texels = TileTexels(target, 0);
    const int tw = 128;
    EXPECT_EQ(texels[0], Rgba(255, 0, 0));
    EXPECT_EQ(texels[4 * tw + 9], Rgba(255, 0, 0));
    EXPECT_EQ(texels[5 * tw + 9], 0u);   // cleared to transparent black
    EXPECT_EQ(texels[4 * tw + 10], 0u);

    // The next begin keeps the content unless a clear is requested.
    target.beginRenderToTarget();
    target.endRenderToTarget();
    EXPECT_EQ(TileTexels(target, 0)[0], Rgba(255, 0, 0));
    // Clearing happens only on request: the plain begin above kept the red, while this begin
    // clears to 0.
    target.requestTargetClear();
    target.beginRenderToTarget();
    target.endRenderToTarget();
    EXPECT_EQ(TileTexels(target, 0)[0], 0u);
    EXPECT_FALSE(target.wasTargetLost());
}

TEST_F(KGraphicGLTest, FiveNestedTargetsForgetTheFirst) {
    KGraphicGL targets[5];
    for (KGraphicGL& t : targets) ASSERT_TRUE(t.createRenderTarget(64, 64, 1, true, false));
    for (KGraphicGL& t : targets) t.beginRenderToTarget();
    // Five begins leave a depth of 4, with the newest target at index 0, so the first target is no
    // longer on the stack.
    EXPECT_EQ(KGLState::targetDepth(), 4);
    EXPECT_EQ(KGLState::targetStack[0], &targets[4]);

    // Each end goes back to the target below, drawing into it again.
    for (int i = 4; i >= 2; --i) {
        targets[i].endRenderToTarget();
        EXPECT_EQ(KGLState::targetStack[0], &targets[i - 1]);
        EXPECT_TRUE(Window->isRenderingToTarget());
    }
    // Three ends leave targets[1] current, so this fill lands in its texture.
    KGLState::fillRect(0, 0, 4, 4, 0, 1, 0, 1);
    EXPECT_EQ(TileTexels(targets[1], 0)[0], Rgba(0, 255, 0));

    // The last end returns to the window, not to the first target.
    targets[1].endRenderToTarget();
    EXPECT_EQ(KGLState::targetDepth(), 0);
    EXPECT_FALSE(Window->isRenderingToTarget());
    // Clearing the window's back buffer first makes the blue fill's arrival there visible; the
    // first target must still hold only zeros.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    KGLState::fillRect(0, 0, 4, 4, 0, 0, 1, 1);
    EXPECT_EQ(BackBufferPixel(1, 1), Rgba(0, 0, 255));
    EXPECT_EQ(TileTexels(targets[0], 0)[0], 0u);
}

TEST_F(KGraphicGLTest, DeletedOpenTargetLeavesTheStack) {
    KGraphicGL outer;
    ASSERT_TRUE(outer.createRenderTarget(64, 64, 1, true, false));
    outer.beginRenderToTarget();
    {
        KGraphicGL inner;
        // The inner target is destroyed while still open; its destructor must take it off the
        // stack and make the outer target current again.
        ASSERT_TRUE(inner.createRenderTarget(64, 64, 1, false, true));
        inner.beginRenderToTarget();
    }
    EXPECT_EQ(KGLState::targetDepth(), 1);
    EXPECT_EQ(KGLState::targetStack[0], &outer);
    EXPECT_TRUE(Window->isRenderingToTarget());
    outer.endRenderToTarget();
    EXPECT_FALSE(Window->isRenderingToTarget());
}

TEST_F(KGraphicGLTest, GrabBackBufferPassesPixelsThroughTheCallback) {
    // The scissor test is off so glClear covers the whole back buffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    KGLState::fillRect(0, 0, 10, 10, 1, 0, 0, 1);
    // Static because the callback is a lambda with no captures, so the counter has to live outside
    // it.
    static int calls;
    calls = 0;
    KGraphicGL picture;
    ASSERT_TRUE(picture.grabBackBuffer(
        [](int, int, int* r, int* g, int* b) {
            ++calls;
            std::swap(*r, *b);
            *g = 0x1234;  // only the low byte counts
        },
        false, nullptr));
    // One callback per pixel of the 320 x 240 back buffer: 76800 calls.
    EXPECT_EQ(calls, 320 * 240);
    EXPECT_EQ(picture.getWidth(), 320);
    EXPECT_EQ(picture.getHeight(), 240);
    EXPECT_FALSE(picture.hasAlpha());
    const std::vector<uint32_t> texels = PictureTexels(picture);
    // The callback swapped red and blue and set green to 0x1234, of which only 0x34 is kept, so
    // the red square reads as blue and the blue background as red.
    EXPECT_EQ(texels[0], Rgba(0, 0x34, 255));           // top-left: the red square
    EXPECT_EQ(texels[239 * 320 + 319], Rgba(255, 0x34, 0));  // the blue background
}

TEST_F(KGraphicGLTest, WindowDeletionFreesPicturesWhichLoadAgain) {
    const std::vector<uint32_t> pixels = Pattern(16, 16, false);
    KGraphic* picture = KDuvo::createKGraphic();
    ASSERT_NE(picture, nullptr);
    auto* gl = dynamic_cast<KGraphicGL*>(picture);
    ASSERT_NE(gl, nullptr);
    // A new picture from createKGraphic is a KGraphicGL, added at the end of the class's list.
    EXPECT_EQ(KGraphicGL::list().last, gl);
    ASSERT_TRUE(picture->makePictureFromArray(pixels.data(), 16, 16, true, false, false, nullptr));
    // Destroying the window frees the picture's textures: no tiles are left and tile 0's texture
    // id is -1.
    Window.reset();
    EXPECT_EQ(gl->tileCount(), 0);
    EXPECT_EQ(gl->tile(0).texture, -1);
    // With no GL context, the available video memory reads as 0.
    EXPECT_EQ(os::QueryAvailableVram(), 0);  // no context: unknown

    Window = std::make_unique<KWindowGL>();
    ASSERT_TRUE(Window->openGameWindow(320, 240, -1, true, "Pictures", 0));
    EXPECT_GE(KWindow::queryAvailableVram(), 0);
    // reloadPicture rebuilds the texture from the picture's own copy once a new window exists.
    picture->reloadPicture();
    EXPECT_EQ(PictureTexels(*gl), pixels);
    const int32_t count = KGraphicGL::list().count;
    delete picture;
    // Deleting the picture removes it from the list.
    EXPECT_EQ(KGraphicGL::list().count, count - 1);
}
