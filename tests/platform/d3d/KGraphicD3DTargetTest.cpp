// The Direct3D pictures as render targets on the recording null device:
// sizes, the first clear, the stack of targets, the flip closing what was
// left open, the loss and the flush of a full video memory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d/KGraphicD3D.h"
#include "platform/image/KImage.h"
#include "tests/platform/d3d/D3DPictureFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::D3DPictureTest;

// Fixture over the shared picture test base. Its three helpers read the recorded device calls and
// the captured log: counts and the latest match by text prefix, and log lines that contain a text.
class KGraphicD3DTargetTest : public D3DPictureTest {
protected:
    // The size is narrowed to int so that it compares directly with int literals and ternaries in
    // EXPECT_EQ.
    int Count(const std::string& prefix) const { return int(Calls.Starting(prefix).size()); }
    // Gives an empty string when nothing matches, so a comparison just fails instead of calling
    // back() on an empty list.
    std::string Last(const std::string& prefix) const {
        const auto calls = Calls.Starting(prefix);
        return calls.empty() ? std::string() : calls.back();
    }
    // Counts every log line that contains the text anywhere, so a message logged twice counts as
    // 2.
    int Lines(const std::string& text) const {
        int lines = 0;
        for (const std::string& line : Log.Lines())
            if (line.find(text) != std::string::npos) ++lines;
        return lines;
    }
};

// The logical size stays as asked while the texture grows to powers of two. Full gives 300 x 200
// on a 512 x 256 texture. SquareOnly takes the larger side for both: 300 x 100 becomes 512 x 512,
// and 20 x 10 comes out 64 x 64.
TEST_F(KGraphicD3DTargetTest, SizesFollowTheTextureRules) {
    struct Case {
        d3d::CapsProfile profile;
        int width, height;
        float textureWidth, textureHeight;
    };
    const Case cases[] = {
        {d3d::CapsProfile::Full, 300, 200, 512, 256},
        {d3d::CapsProfile::SquareOnly, 20, 10, 64, 64},
        {d3d::CapsProfile::SquareOnly, 300, 100, 512, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        KWindowD3D9 window;
        d3d::FaultPlan plan;
        plan.profile = c.profile;
        // The fault plan is built before openGameWindow so the device it makes uses this case's
        // profile; it ends with each loop pass.
        testsupport::D3DFaults faults(plan);
        ASSERT_TRUE(window.openGameWindow(640, 480, 32, true, "target sizes", 0));
        KGraphicD3D9 target;
        ASSERT_TRUE(target.createRenderTarget(c.width, c.height, true, true, false));
        EXPECT_EQ(target.getWidth(), float(c.width));
        EXPECT_EQ(target.getHeight(), float(c.height));
        EXPECT_EQ(target.getTextureWidth(), c.textureWidth);
        EXPECT_EQ(target.getTextureHeight(), c.textureHeight);
        EXPECT_FALSE(target.isSpliced());
        EXPECT_EQ(target.tileCount(), 1);
        EXPECT_NE(target.targetSurface(), nullptr);
        // The texture format is checked only under the Full profile.
        if (c.profile == d3d::CapsProfile::Full) {
            EXPECT_EQ(target.tileFormat(0), int(d3d::FMT_A8R8G8B8));
        }
    }
}

// A depth surface of the texture's size, in the smallest depth format, only
// for a target that asks for one on a window that keeps a depth buffer; the
// target's begin selects it and the end gives the window's back.
TEST_F(KGraphicD3DTargetTest, ADepthSurfaceComesWithTheTargetOnlyWhenAskedAndTheWindowKeepsOne) {
    for (bool windowDepth : {false, true}) {
        SCOPED_TRACE(windowDepth);
        KWindowD3D9 window;
        window.setDepthBufferWanted(windowDepth);
        ASSERT_TRUE(window.openGameWindow(640, 480, 32, true, "target depth", 0));
        KGraphicD3D9 plain, deep;
        Calls.Clear();
        ASSERT_TRUE(plain.createRenderTarget(100, 100, true, true, false));
        EXPECT_EQ(Count("CreateDepthStencilSurface"), 0);
        ASSERT_TRUE(deep.createRenderTarget(300, 200, true, true, true));
        EXPECT_EQ(Count("CreateDepthStencilSurface"), windowDepth ? 1 : 0);
        if (windowDepth) {
            // The depth surface takes the 512 x 256 texture size of the 300 x 200 target, not its
            // logical size.
            EXPECT_EQ(Last("CreateDepthStencilSurface"), "CreateDepthStencilSurface(512, 256, 80)");
        }
        Calls.Clear();
        deep.beginRenderToTarget();
        EXPECT_EQ(Count("SetDepthStencilSurface"), windowDepth ? 1 : 0);
        deep.endRenderToTarget();
        // Two calls in all: the begin selects the target's depth surface and the end selects the
        // window's again.
        EXPECT_EQ(Count("SetDepthStencilSurface"), windowDepth ? 2 : 0);
    }
}

TEST_F(KGraphicD3DTargetTest, TheFirstBeginClearsAndLaterOnesOnlyWhenAsked) {
    Open();
    KGraphicD3D9 target, ordinary;
    ASSERT_TRUE(target.createRenderTarget(300, 200, true, true, false));
    // The prefix matches a one-rectangle clear to transparent black; the remaining arguments are
    // not compared.
    const std::string clear = "Clear(1, 0x00000000";
    Calls.Clear();
    target.beginRenderToTarget();
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(texture)");
    // The viewport is the logical 300 x 200, not the 512 x 256 texture behind it.
    EXPECT_EQ(Last("SetViewport"), "SetViewport(0, 0, 300, 200, 0, 1)");
    EXPECT_EQ(Count(clear), 1);
    target.endRenderToTarget();
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(back buffer)");
    EXPECT_EQ(Last("SetViewport"), "SetViewport(0, 0, 640, 480, 0, 1)");
    target.beginRenderToTarget();
    target.endRenderToTarget();
    // A second begin without a request adds no clear, so the count stays 1.
    EXPECT_EQ(Count(clear), 1);
    // This arms one more clear for the next begin only, which brings the count to 2.
    target.requestTargetClear();
    target.beginRenderToTarget();
    target.endRenderToTarget();
    EXPECT_EQ(Count(clear), 2);

    // An ordinary picture is no target.
    Calls.Clear();
    // A picture never made a target records no device calls at all on begin and end, and it raises
    // no lost flag.
    ordinary.beginRenderToTarget();
    ordinary.endRenderToTarget();
    EXPECT_TRUE(Calls.Calls.empty());
    EXPECT_FALSE(ordinary.wasTargetLost());
}

TEST_F(KGraphicD3DTargetTest, EndingAnInnerTargetGoesBackToTheOuterWithoutAClear) {
    Open();
    KGraphicD3D9 outer, inner;
    ASSERT_TRUE(outer.createRenderTarget(100, 50, true, true, false));
    ASSERT_TRUE(inner.createRenderTarget(30, 20, true, true, false));
    outer.beginRenderToTarget();
    inner.beginRenderToTarget();
    Calls.Clear();
    inner.endRenderToTarget();
    // Ending the inner target selects the outer's texture and its 100 x 50 viewport again. No
    // clear is done, because the outer one was already begun.
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(texture)");
    EXPECT_EQ(Last("SetViewport"), "SetViewport(0, 0, 100, 50, 0, 1)");
    EXPECT_EQ(Count("Clear("), 0);
    // targets[0] is the top of the target stack; after the inner end it holds the outer picture
    // again.
    EXPECT_EQ(KGraphicD3D9::cache().targets[0], &outer);
    EXPECT_FALSE(KGraphicD3D9::cache().letterbox.on);
    outer.endRenderToTarget();
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(back buffer)");
    EXPECT_EQ(KGraphicD3D9::cache().targets[0], nullptr);
}

// Five begins go onto four stack slots. stack[0] is the newest (targets[4]), stack[3] holds
// targets[1], and targets[0] has fallen off.
TEST_F(KGraphicD3DTargetTest, AFifthNestedTargetDropsTheOldest) {
    Open();
    KGraphicD3D9 targets[5];
    for (KGraphicD3D9& t : targets) {
        ASSERT_TRUE(t.createRenderTarget(64, 64, true, true, false));
        t.beginRenderToTarget();
    }
    const auto& stack = KGraphicD3D9::cache().targets;
    EXPECT_EQ(stack[0], &targets[4]);
    EXPECT_EQ(stack[3], &targets[1]);
    // Ending the four remembered targets newest first empties the stack. The last end goes to the
    // back buffer rather than to targets[0]'s texture.
    for (int i = 4; i >= 1; --i) targets[i].endRenderToTarget();
    EXPECT_EQ(stack[0], nullptr) << "the oldest is forgotten";
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(back buffer)");
}

TEST_F(KGraphicD3DTargetTest, TheFlipClosesTargetsLeftOpenWithOneLineEach) {
    Open();
    KGraphicD3D9 a, b;
    ASSERT_TRUE(a.createRenderTarget(64, 64, true, true, false));
    ASSERT_TRUE(b.createRenderTarget(64, 64, true, true, false));
    a.beginRenderToTarget();
    b.beginRenderToTarget();
    Calls.Clear();
    Window.flipBackBuffer(false);
    // There is one log line for each of the two targets left open.
    EXPECT_EQ(Lines("D3D9: missing endRenderToTarget"), 2);
    // b ends into a, a ends into the back buffer.
    EXPECT_EQ(Calls.Starting("SetRenderTarget"),
              (std::vector<std::string>{"SetRenderTarget(back buffer)", "SetRenderTarget(texture)",
                                        "SetRenderTarget(back buffer)"}));
    EXPECT_EQ(KGraphicD3D9::cache().targets[0], nullptr);
    // The next frame draws to the back buffer with the window's view.
    Calls.Clear();
    Window.flipBackBuffer(false);
    // Lines reads the whole log, so the count stays 2: this flip closes nothing and selects no
    // target.
    EXPECT_EQ(Lines("D3D9: missing endRenderToTarget"), 2);
    EXPECT_EQ(Count("SetRenderTarget"), 0);
}

TEST_F(KGraphicD3DTargetTest, ALossRebuildsTargetsAndReportsItOnce) {
    d3d::FaultPlan plan;
    // With lostCalls at 1, the four flips below run past the lost present and the reset that
    // follows it.
    plan.loseAtPresent = 3;  // the window's opening presents twice
    plan.lostCalls = 1;
    testsupport::D3DFaults faults(plan);
    // With a depth surface of its own, which the reset must not find alive.
    Window.setDepthBufferWanted(true);
    ASSERT_TRUE(Window.openGameWindow(320, 240, 32, true, "target loss", 0));
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(100, 100, true, true, true));
    EXPECT_FALSE(target.wasTargetLost());
    for (int i = 0; i < 4; ++i) Window.flipBackBuffer(false);
    ASSERT_EQ(Window.device()->TestCooperativeLevel(), d3d::OK);
    // Reading the flag clears it: true once, then false.
    EXPECT_TRUE(target.wasTargetLost()) << Log.Text();
    EXPECT_FALSE(target.wasTargetLost());
    EXPECT_EQ(target.tileCount(), 1);
    EXPECT_NE(target.targetSurface(), nullptr);
    Calls.Clear();
    target.beginRenderToTarget();
    // The rebuilt target counts as new, so its first begin clears it again.
    EXPECT_EQ(Count("Clear(1, 0x00000000"), 1) << "rebuilt empty";
    EXPECT_EQ(Count("SetDepthStencilSurface(surface)"), 1) << "rebuilt with its depth";
    target.endRenderToTarget();
}

// Encodes a width x height PNG with alpha switched off and all four bytes of every pixel set to
// fill; the default of 0xFF gives white. The encoder's buffer is copied into a string and freed
// with delete[].
std::string Png(int width, int height, uint8_t fill = 0xFF) {
    KImage image;
    image.width = width;
    image.height = height;
    image.alpha = false;
    image.pixels = KImage::allocatePixels(width, height);
    std::memset(image.pixels, fill, size_t(width) * height * 4);
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(KImage::getFormatFromName("a.png"), &bytes, &size, &image));
    std::string out(reinterpret_cast<char*>(bytes), size_t(size));
    delete[] bytes;
    return out;
}

TEST_F(KGraphicD3DTargetTest, AFullVideoMemoryFlushesFilePicturesOldestFirst) {
    testsupport::TempDir dir;
    // One file on disk backs all three pictures.
    const std::string file = dir.Write("a.png", Png(256, 256));
    struct Case {
        int targetWidth;
        bool made;
    };
    // Three 256 KiB pictures in 1000 KiB: a 512 KiB target fits once two
    // are gone, a 2 MiB one never.
    const Case cases[] = {{512, true}, {2048, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetWidth);
        d3d::FaultPlan plan;
        plan.videoMemoryBytes = 1000u * 1024u;
        testsupport::D3DFaults faults(plan);
        KWindowD3D9 window;
        window.setMinimumRequirements(64, 0, 0);
        ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "full memory", 0));
        KGraphicD3D9 pictures[3];
        // Pictures are loaded in array order, so pictures[0] is the oldest and pictures[2] the
        // newest.
        for (KGraphicD3D9& p : pictures) p.loadPicture(file.c_str(), true, true, false, 0, nullptr);
        KGraphicD3D9 target;
        EXPECT_EQ(target.createRenderTarget(c.targetWidth, 256, true, true, false), c.made);
        // The expected message is rebuilt with the same size and pixel-format text that the log is
        // searched for.
        const std::string size = "size " + std::to_string(c.targetWidth) + "x256, pixel format 21";
        EXPECT_TRUE(Log.Contains("D3D9: out of VRAM for render target, " + size + ", flushing"));
        if (c.made) {
            // Worked example: three pictures take 768 KiB and the 512 x 256 target needs 512 KiB.
            // That is 1280 KiB, above 1000. Flushing one leaves 1024 KiB, still above. Flushing
            // two leaves 768 KiB, which fits, so 2 are flushed.
            EXPECT_TRUE(Log.Contains("D3D9: render target created after flushing 2 textures")) << Log.Text();
            EXPECT_EQ(target.tileCount(), 1);
            EXPECT_EQ(pictures[2].tileCount(), 1) << "the newest is kept";
        } else {
            // The 2048 x 256 target alone needs 2 MiB, more than the 1000 KiB, so it fails even
            // after flushing and logs exactly one error line.
            EXPECT_EQ(Lines("after flushing managed textures, " + size + ", ERROR"), 1)
                << Log.Text();
            EXPECT_EQ(target.tileCount(), 0);
            EXPECT_EQ(target.targetSurface(), nullptr);
        }
    }
}

// Pictures made from pixels decoded ahead keep their file as loaded ones do:
// they outlive a loss, and a full video memory flushes them for a target and
// reads them again from their files.
TEST_F(KGraphicD3DTargetTest, PicturesFromDecodedPixelsOutliveALossAndAreFlushedAndReadAgainLikeFilePictures) {
    d3d::FaultPlan plan;
    plan.loseAtPresent = 3;  // the window's opening presents twice
    plan.lostCalls = 1;
    plan.videoMemoryBytes = 1000u * 1024u;
    testsupport::D3DFaults faults(plan);
    KWindowD3D9 window;
    window.setMinimumRequirements(64, 0, 0);
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "decoded pictures", 0));
    // A small picture, then three of 256 KiB in 1000 KiB: a 512 KiB target
    // fits once the oldest three are gone, and then the small one fits back.
    const int sides[] = {64, 256, 256, 256};
    testsupport::TempDir dir;
    std::vector<std::string> names;
    KGraphicD3D9 pictures[4];
    for (int i = 0; i < 4; ++i) {
        const std::string png = Png(sides[i], sides[i]);
        names.push_back("p" + std::to_string(i) + ".png");
        const std::string file = dir.Write(names[i], png);
        KImage decoded;
        // The image is decoded under the file's own name, which the picture then keeps as the
        // place to read from again.
        ASSERT_TRUE(KImage::decodeNamedFromMemory(file.c_str(), png.data(), int(png.size()), &decoded));
        ASSERT_TRUE(pictures[i].loadPictureFromImage(file.c_str(), &decoded, true, true, false, nullptr));
    }
    // Four flips go past the lost third present and the reset after it.
    for (int i = 0; i < 4; ++i) window.flipBackBuffer(false);
    ASSERT_EQ(window.device()->TestCooperativeLevel(), d3d::OK);
    ASSERT_TRUE(Log.Contains("D3D9: device lost, resetting")) << Log.Text();
    for (KGraphicD3D9& p : pictures) {
        ASSERT_EQ(p.tileCount(), 1);
        EXPECT_EQ(Bytes(p.tile(0), 0)[0], 0xFF) << "kept through the loss";
    }

    // Changed files show what is read again.
    for (int i = 0; i < 4; ++i) dir.Write(names[i], Png(sides[i], sides[i], 0x77));
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(512, 256, true, true, false)) << Log.Text();
    EXPECT_TRUE(Log.Contains("D3D9: render target created after flushing 3 textures")) << Log.Text();
    ASSERT_EQ(pictures[0].tileCount(), 1);
    EXPECT_EQ(Bytes(pictures[0].tile(0), 0)[0], 0x77) << "read again from its file";
    EXPECT_EQ(Bytes(pictures[3].tile(0), 0)[0], 0xFF) << "the newest is kept";
}

TEST_F(KGraphicD3DTargetTest, Direct3D8SelectsTargetAndDepthInOneCall) {
    KWindowD3D window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "eight", 0));
    KGraphicD3D target;
    ASSERT_TRUE(target.createRenderTarget(64, 64, true, true, false));
    Calls.Clear();
    target.beginRenderToTarget();
    // In Direct3D 8 the target begin ends on a depth selection of none, since this target asked
    // for no depth surface.
    EXPECT_EQ(Calls.Starting("SetDepthStencilSurface").back(), "SetDepthStencilSurface(none)");
    target.endRenderToTarget();
    EXPECT_EQ(Last("SetRenderTarget"), "SetRenderTarget(back buffer)");
    target.beginRenderToTarget();
    window.flipBackBuffer(false);
    // A target left open at the flip is reported with the Direct3D 8 prefix.
    EXPECT_TRUE(Log.Contains("D3D8: missing endRenderToTarget"));
}

}  // namespace

namespace {

class KGraphicD3DSaveTest : public D3DPictureTest {
protected:
    // The pixels of an image file.
    static std::vector<uint32_t> Decoded(const std::string& file, int* width, int* height) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        std::vector<uint8_t> bytes;
        if (in != nullptr) {
            int c;
            while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
            std::fclose(in);
        }
        KImage image;
        if (!KImage::decodeFromMemory(KImage::getFormatFromName(file.c_str()), bytes.data(),
                                      static_cast<uint32_t>(bytes.size()), &image))
            return {};
        *width = image.width;
        *height = image.height;
        std::vector<uint32_t> out(image.pixels, image.pixels + size_t(image.width) * image.height);
        KImage::freePixels(&image);
        return out;
    }
};

TEST_F(KGraphicD3DSaveTest, ASplitPictureIsSavedFromItsTilesExactly) {
    Open();
    // Alpha runs from 1 to 255 and is never 0, and the colour changes from pixel to pixel. Any
    // tile put in the wrong place or trimmed therefore shows in the exact comparison.
    std::vector<uint32_t> pixels(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels[size_t(y) * 800 + x] = uint32_t(1 + (x + y) % 255) << 24 | (uint32_t(x * 7 ^ y * 13) & 0xFFFFFF);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 800, 600, true, true, true, nullptr));
    ASSERT_GT(picture.tileCount(), 1);
    testsupport::TempDir dir;
    const std::string file = (dir.Path() / "saved.png").string();
    ASSERT_TRUE(picture.savePicture(file.c_str(), KImage::getFormatFromName("a.png")));
    int width = 0, height = 0;
    const std::vector<uint32_t> saved = Decoded(file, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(saved == pixels);

    // The directory "missing" is never created, so opening the file fails.
    const std::string unwritable = (dir.Path() / "missing/saved.png").string();
    EXPECT_FALSE(picture.savePicture(unwritable.c_str(), KImage::getFormatFromName("a.png")))
        << "a file that cannot be opened fails the save";
}

TEST_F(KGraphicD3DSaveTest, AnUnreadableFormatGivesATransparentImageAndALinePerTile) {
    Open();
    const std::vector<uint32_t> pixels(800 * 300, 0xFF8040C0u);
    // Two splices of 700 and 100 pixels wide, ended by an empty entry, give two tiles. Each tile
    // fails to read on its own.
    const KSplice twoTiles[] = {{0, 0, 700, 300, 0, 0, 0}, {700, 0, 800, 300, 1, 0, 0}, {}};
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 800, 300, false, true, true, twoTiles));
    ASSERT_EQ(picture.tileFormat(0), int(d3d::FMT_A4R4G4B4));
    testsupport::TempDir dir;
    const std::string file = (dir.Path() / "faint.png").string();
    ASSERT_TRUE(picture.savePicture(file.c_str(), KImage::getFormatFromName("a.png")));
    int width = 0, height = 0;
    const std::vector<uint32_t> saved = Decoded(file, &width, &height);
    ASSERT_EQ(saved.size(), pixels.size());
    // Every pixel of tiles that cannot be read comes out as 0, and the save still succeeds.
    EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](uint32_t p) { return p == 0; }));
    int lines = 0;
    for (const std::string& line : Log.Lines())
        if (line.find("D3D9: unsupported texture format 0x1A in getPixels, ERROR") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 2);
}

TEST_F(KGraphicD3DSaveTest, ATargetIsReadThroughASystemMemoryCopy) {
    Open();
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(100, 50, true, true, false));
    testsupport::TempDir dir;
    Calls.Clear();
    const std::string file = (dir.Path() / "target.png").string();
    ASSERT_TRUE(target.savePicture(file.c_str(), KImage::getFormatFromName("a.png")));
    EXPECT_EQ(Calls.Starting("GetRenderTargetData").size(), 1u);
    // The 100 x 50 target is copied through a 128 x 64 texture, its size rounded up to powers of
    // two.
    EXPECT_EQ(Calls.Starting("CreateTexture(128, 64, 1, 0, 21, 2)").size(), 1u);
    EXPECT_FALSE(Log.Contains("for getPixels, ERROR")) << Log.Text();
}

// Counts calls to Invert so the test can check once-per-pixel.
int gCalls = 0;
// Ignores the coordinates and inverts each colour channel in place.
void Invert(int, int, int* r, int* g, int* b) {
    ++gCalls;
    *r = 255 - *r;
    *g = 255 - *g;
    *b = 255 - *b;
}

TEST_F(KGraphicD3DSaveTest, GrabbingKeepsTheNewestPixelsAndAppliesTheCallbackOnce) {
    Open();
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.grabBackBuffer(nullptr, false, nullptr));
    EXPECT_EQ(picture.getWidth(), 640);
    EXPECT_EQ(picture.getHeight(), 480);
    ASSERT_NE(picture.keptPixels(), nullptr);
    const uint32_t first = picture.keptPixels()[0];
    gCalls = 0;
    ASSERT_TRUE(picture.grabBackBuffer(Invert, false, nullptr));
    // The callback runs once per grabbed pixel: 640 x 480 = 307200 calls.
    EXPECT_EQ(gCalls, 640 * 480);
    // The kept pixels are replaced by the second grab, so the low 24 bits are the inverse of the
    // first grab's pixel. There is still a single tile.
    EXPECT_EQ(picture.keptPixels()[0] & 0xFFFFFF, ~first & 0xFFFFFF);
    EXPECT_EQ(picture.tileCount(), 1);
}

}  // namespace
