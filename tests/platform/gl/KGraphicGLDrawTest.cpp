// Drawing OpenGL pictures on the virtual display, checked by reading pixels
// back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gl/KBatchGL.h"
#include "tests/platform/gl/DrawFixture.h"

namespace {

// Shared expected colours, compared with read-back pixels as whole 32-bit values, so any
// difference in any channel counts as a mismatch.
constexpr uint32_t kBlack = Rgba(0, 0, 0), kRed = Rgba(255, 0, 0), kGreen = Rgba(0, 255, 0),
                   kBlue = Rgba(0, 0, 255), kWhite = Rgba(255, 255, 255);

using KGraphicGLDrawTest = DrawFixture;

// Every pixel of the frame against what should be there; reports the first
// few differences only.
template <typename Expected>
void ExpectFrame(const Frame& f, Expected expected, const char* what) {
    // Counts mismatches; both loops stop once five are found, so a wholly wrong frame gives five
    // failures instead of one per pixel. The expected value goes through Opaque before each
    // comparison.
    int wrong = 0;
    for (int y = 0; y < f.height && wrong < 5; ++y)
        for (int x = 0; x < f.width && wrong < 5; ++x)
            if (f.at(x, y) != Opaque(expected(x, y))) {
                ++wrong;
                // std::hex stays on this one failure message's stream, so the x and y printed
                // before it are still decimal.
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << f.at(x, y)
                              << " instead of " << Opaque(expected(x, y));
            }
}

// The spliced picture must draw the same pixels as an unspliced one in every flip, when turned,
// and at half opacity, where pieces drawn twice would show.
TEST_F(KGraphicGLDrawTest, SplicedBlitCoversItsDestinationOnceAndEqualsTheWholePicture) {
    auto whole = Picture(800, 600, Gradient);
    auto spliced = Picture(800, 600, Gradient, true);
    ASSERT_FALSE(whole->isSpliced());
    // Seven pieces for an 800 x 600 gradient is a fixed expectation; a change in how pictures are
    // cut shows up here first.
    ASSERT_EQ(spliced->spliceCount(), 7);
    const int dx = 100, dy = 80;
    struct Case {
        bool flipX, flipY;
    };
    // The four flip combinations: none, X only, Y only, both.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        auto expected = [&](int x, int y) {
            if (x < dx || x >= dx + 800 || y < dy || y >= dy + 600) return kBlack;
            // Maps a screen pixel back to the picture pixel it should show. With flipX,
            // destination column dx lands on picture column 799 and dx + 799 on column 0.
            const int px = c.flipX ? 799 - (x - dx) : x - dx, py = c.flipY ? 599 - (y - dy) : y - dy;
            return Gradient(px, py);
        };
        Clear(0, 0, 0);
        // Both pictures are checked against the same expectation, so any difference between the
        // spliced and the whole drawing fails in one of the two.
        spliced->blitRegionBlended(0, 0, 800, 600, dx, dy, c.flipX, c.flipY);
        ExpectFrame(Read(), expected, "spliced");
        Clear(0, 0, 0);
        whole->blitRegionBlended(0, 0, 800, 600, dx, dy, c.flipX, c.flipY);
        ExpectFrame(Read(), expected, "whole");
    }

    // Turned, the pieces still make up the whole picture.
    Clear(0, 0, 0);
    // A 90-degree turn at full opacity, the same argument order the draw-path table uses for its
    // turned blended path.
    whole->blitRegionBlendedTransformed(0, 0, 800, 600, dx, dy, 90, 1, 1, false, false, 0, 0);
    const Frame turned = Read();
    // Relative to the picture centre (400, 300), destination pixel (350, 399) has its centre at
    // (-49.5, 99.5). Undoing a counter-clockwise quarter turn gives (400 - 99.5, 300 - 49.5) =
    // (300.5, 250.5), which is picture pixel (300, 250).
    EXPECT_EQ(turned.at(dx + 350, dy + 399), Gradient(300, 250));  // x now runs upwards
    Clear(0, 0, 0);
    spliced->blitRegionBlendedTransformed(0, 0, 800, 600, dx, dy, 90, 1, 1, false, false, 0, 0);
    // The spliced turned drawing is compared with the whole picture's frame pixel by pixel, with
    // no formula of its own.
    ExpectFrame(Read(), [&](int x, int y) { return turned.at(x, y); }, "spliced, turned");

    // Overlaps drawn once: at half opacity a second pass would show.
    Clear(0, 0, 0);
    // On black at opacity 0.5 a pixel drawn once gets half its value. A second pass over the same
    // pixel would give 0.5 + 0.5 × 0.5 = 0.75 of it instead.
    spliced->blitSplicedBlendedTransformed(0, 0, 800, 600, dx, dy, 0, 1, 0.5f, false, false, 0, 0);
    Frame f = Read();
    for (int x : {510, 511, 512, 731, 732, 733})
        for (int y : {420, 421, 422, 510, 511, 512}) {
            const uint32_t want = Gradient(x, y);
            const uint32_t got = f.at(dx + x, dy + y);
            // Only the channel in bits 16 to 23 is checked, within 1 to allow for rounding when
            // halving.
            EXPECT_NEAR(got >> 16 & 0xFF, (want >> 16 & 0xFF) / 2.0, 1.0) << x << ", " << y;
        }
}

// Only a whole picture gets mipmap levels; the textures of a spliced picture
// and of a render target must still draw with mipmapping on.
TEST_F(KGraphicGLDrawTest, MipmappingOnTexturesWithoutLevelsStillDraws) {
    // Named for its final state: it first holds a whole picture, then a spliced one. Mipmapping is
    // switched on before any upload.
    auto spliced = std::make_unique<KGraphicGL>();
    spliced->setMipmapping(true);
    std::vector<uint32_t> pixels(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) pixels[size_t(y) * 800 + x] = Gradient(x, y);
    // First a whole picture whose 512 x 512 texture gets levels; the first
    // splice texture then reuses it without them.
    ASSERT_TRUE(spliced->makePictureFromArray(pixels.data(), 300, 300, true, true, false, nullptr));
    ASSERT_TRUE(spliced->tile(0).mipmapped);
    const int32_t texture = spliced->tile(0).texture;
    ASSERT_TRUE(spliced->makePictureFromArray(pixels.data(), 800, 600, true, true, true, nullptr));
    ASSERT_TRUE(spliced->isSpliced());
    EXPECT_EQ(spliced->tile(0).texture, texture);
    EXPECT_FALSE(spliced->tile(0).mipmapped);

    KGraphicGL target;
    target.setMipmapping(true);
    target.setLinearFiltering(true);
    // A 64 x 64 render target with both mipmapping and linear filtering set, filled with opaque
    // green.
    ASSERT_TRUE(target.createRenderTarget(64, 64, 0, true, false));
    target.beginRenderToTarget();
    KGLState::fillRect(0, 0, 64, 64, 0, 1, 0, 1);
    target.endRenderToTarget();

    Clear(0, 0, 0);
    spliced->blitRegionBlended(0, 0, 800, 600, 0, 0, false, false);
    // The target is drawn at x 900, clear of the 800-wide spliced picture, so pixel (930, 30) can
    // only come from it.
    target.blitRegionBlended(0, 0, 64, 64, 900, 0, false, false);
    const Frame f = Read();
    // Points near the four corners of the 800 x 600 area, so they fall in different parts of the
    // spliced picture.
    const int points[][2] = {{10, 10}, {600, 100}, {100, 550}, {790, 590}};
    for (const auto& p : points) EXPECT_EQ(f.at(p[0], p[1]), Opaque(Gradient(p[0], p[1]))) << p[0] << ", " << p[1];
    EXPECT_EQ(f.at(930, 30), kGreen);
}

// A quad whose corners are the source rectangle's own corners, placed on the blit's destination
// rectangle, must match blitRegionBlended pixel for pixel, for a whole picture and for a spliced
// one.
TEST_F(KGraphicGLDrawTest, QuadOntoItsOwnRectangleEqualsTheBlendedBlit) {
    // Alpha varies so that the blending shows too.
    auto pixel = [](int x, int y) { return Rgba(x * 4, y * 5, 200, (x * 7 + y * 3) & 0xFF); };
    for (bool split : {false, true}) {
        // The spliced case repeats the 64 x 48 pattern over 800 x 600. Since w and h come from the
        // picture, the whole 800 x 600 is drawn.
        auto picture = split ? Picture(800, 600, [&](int x, int y) { return pixel(x & 63, y % 48); }, true)
                             : Picture(64, 48, pixel);
        const float w = picture->getWidth(), h = picture->getHeight();
        // A blue background instead of black, so wrongly blended pixels differ from correct ones.
        Clear(0, 0, 1);
        picture->blitRegionBlended(0, 0, w, h, 10, 20, false, false);
        const Frame blit = Read();
        Clear(0, 0, 1);
        // Source corners run (0,0), (w,0), (w,h), (0,h); the destination corners follow the same
        // order, shifted by (10, 20).
        picture->blitQuad(0, 0, w, 0, w, h, 0, h, 10, 20, 10 + w, 20, 10 + w, 20 + h, 10, 20 + h);
        ExpectFrame(Read(), [&](int x, int y) { return blit.at(x, y); }, split ? "spliced quad" : "quad");
    }
}

// An integer x of 70000 keeps only its low 16 bits: 70000 - 65536 = 4464. Shifted left by 4400, it
// lands at 64, so the 16 x 16 picture covers 64..79 by 10..25.
TEST_F(KGraphicGLDrawTest, IntegerDestinationsUseTheirLow16Bits) {
    auto picture = Picture(16, 16, [](int, int) { return kGreen; });
    // Moves the drawing 4400 pixels left, so that 4464 shows at 64.
    Window->setViewTransform(-4400, 0, 0, 1, false);
    picture->blitRegion(0, 0, 16, 16, 70000, 10, false, false);
    // The transform is reset right after the draw so that it does not outlast this test.
    Window->resetViewTransform();
    Frame f = Read();
    EXPECT_EQ(f.at(64, 10), kGreen);
    EXPECT_EQ(f.at(79, 25), kGreen);
    EXPECT_EQ(f.at(63, 10), kBlack);
    EXPECT_EQ(f.at(80, 10), kBlack);
}

// A white picture with alpha 128, drawn through several paths on blue. The low channel, 0 in the
// background, shows how much of the picture got through.
TEST_F(KGraphicGLDrawTest, OpaqueBlitsIgnoreAlphaBlendedOnesUseItAndTheColour) {
    auto half = Picture(16, 16, [](int, int) { return Rgba(255, 255, 255, 128); });
    Clear(0, 0, 1);
    // An opaque blit ignores the alpha and gives full white.
    half->blitRegion(0, 0, 16, 16, 0, 0, false, false);
    half->blitRegionBlended(0, 0, 16, 16, 20, 0, false, false);
    // Alpha 128/255 times opacity 0.5 gives about 64 in the low channel.
    half->blitRegionBlendedTransformed(0, 0, 16, 16, 40, 0, 0, 1, 0.5f, false, false, 0, 0);
    // The destination runs from (60, 0) to (92, 8), so (90, 4) is inside it and (90, 10) is
    // background.
    half->blitRegionStretched(0, 0, 16, 16, 60, 0, 92, 8, 1, 0, false, false, 0, 0);
    half->setModulateColor(1, 0, 0, 1);
    // With a red modulate colour, the opaque blit gives pure red: the colour still applies when
    // alpha does not.
    half->blitRegion(0, 0, 16, 16, 0, 20, false, false);
    // Scale 2 x 1 about the centre of 100..116, which is 108, covers 92..124. The red modulate
    // colour leaves the green channel at 0.
    half->blitRegionScaledXY(0, 0, 16, 16, 100, 0, 0, 2, 1, 1, false, false, 0, 0);
    Frame f = Read();
    EXPECT_EQ(f.at(8, 8), kWhite);
    EXPECT_NEAR(f.at(28, 8) & 0xFF, 128, 2);
    EXPECT_NEAR(f.at(48, 8) & 0xFF, 64, 2);
    EXPECT_NEAR(f.at(90, 4) & 0xFF, 128, 2);   // stretched to 32 x 8
    EXPECT_EQ(f.at(90, 10), kBlue);
    EXPECT_EQ(f.at(8, 28), kRed);
    EXPECT_NEAR(f.at(123, 8) & 0xFF, 128, 2);  // scaled 2 x 1 about its centre: 92..124
    EXPECT_EQ(f.at(123, 8) >> 8 & 0xFF, 0u);
    EXPECT_EQ(f.at(124, 8), kBlue);

    // After a plain blended blit the current colour is white again.
    half->setModulateColor(1, 1, 1, 1);
    // After a blended blit with a white modulate colour, both the GL current colour and
    // KGLState::colorSet should be back to their plain state.
    half->blitRegionBlended(0, 0, 16, 16, 20, 40, false, false);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 1);
    EXPECT_FALSE(KGLState::colorSet);
}

// Fills, lines and points after a textured blit must draw flat, blended colours.
TEST_F(KGraphicGLDrawTest, PrimitivesAreUntexturedAndBlended) {
    auto picture = Picture(16, 16, [](int, int) { return kGreen; });
    // Leaves a texture bound, so the primitives below show whether they switch texturing off.
    picture->blitRegionBlended(0, 0, 16, 16, 0, 0, false, false);  // leaves a texture bound
    // The rectangle from 10 to 20 covers pixel 15 but not pixel 20: its right edge is exclusive.
    picture->fillRectangle(10, 10, 20, 20, 1, 0, 0, 1);
    picture->fillQuad(30, 10, 40, 10, 40, 20, 30, 20, 0, 0, 1, 1);
    // A horizontal line through y = 10.5 fills row 10 only, so row 12 stays black.
    picture->drawLineSegment(50, 10.5f, 60, 10.5f, 1, 1, 1, 1);
    picture->drawPoint(70.5f, 10.5f, 1, 1, 1, 1);
    // White at alpha 0.5 over black gives about 128; alpha 0 leaves black.
    picture->fillRectangle(80, 10, 90, 20, 1, 1, 1, 0.5f);
    picture->fillRectangle(100, 10, 110, 20, 1, 1, 1, 0);  // nothing
    Frame f = Read();
    EXPECT_EQ(f.at(15, 15), kRed);
    EXPECT_EQ(f.at(20, 15), kBlack);
    EXPECT_EQ(f.at(35, 15), kBlue);
    EXPECT_EQ(f.at(55, 10), kWhite);
    EXPECT_EQ(f.at(55, 12), kBlack);
    EXPECT_EQ(f.at(70, 10), kWhite);
    EXPECT_NEAR(f.at(85, 15) & 0xFF, 128, 2);
    EXPECT_EQ(f.at(105, 15), kBlack);
}

TEST_F(KGraphicGLDrawTest, MaskedBlitTakesAlphaFromTheMask) {
    // Masking needs a second texture unit, so without multitexture support the test is skipped
    // instead of failed.
    if (!Window->caps().multitexture) GTEST_SKIP() << "needs two texture units";
    auto picture = Picture(16, 16, [](int, int) { return kRed; });
    // The mask's alpha: opaque left half, transparent right half.
    auto mask = Picture(16, 16, [](int x, int) { return x < 8 ? kWhite : Rgba(255, 255, 255, 0); });
    // A 16 x 16 picture and mask stretched to 32 x 32 at (10, 10): the opaque left half of the
    // mask covers 10..25 and the transparent right half 26..41.
    picture->blitRegionMasked(0, 0, 16, 16, mask.get(), 0, 0, 16, 16, 10, 10, 42, 42, false, false);
    // The same draw at x 50 with flipX swaps the halves, so 50..65 stays black and 66..81 is red.
    picture->blitRegionMasked(0, 0, 16, 16, mask.get(), 0, 0, 16, 16, 50, 10, 82, 42, true, false);
    // A plain fill after the masked draws, to show the GL state they leave behind still draws
    // correctly.
    picture->fillRectangle(100, 10, 110, 20, 0, 1, 0, 1);  // state is sound afterwards
    Frame f = Read();
    EXPECT_EQ(f.at(15, 20), kRed);
    EXPECT_EQ(f.at(38, 20), kBlack);
    EXPECT_EQ(f.at(55, 20), kBlack);  // mirrored
    EXPECT_EQ(f.at(78, 20), kRed);
    EXPECT_EQ(f.at(105, 15), kGreen);
}

// Every draw path of pictures and batches, each flip, with and without a
// modulate colour and at full and half opacity, on a 4 x 2 picture whose
// texels all differ (three of them half transparent). The expected pixel
// comes from the texel a hand-made inverse mapping picks: the turned paths
// turn 90 degrees counter-clockwise, pictures about their offset centre,
// batches about the zoomed rectangle's own centre.
uint32_t Asymmetric(int x, int y) {
    // Every texel of the 4 x 2 picture differs; for example (1, 1) is Rgba(100, 210, 160, 255).
    // Alpha is 128 where (x + y) % 3 == 0, which is texels (0,0), (3,0) and (2,1).
    return Rgba(40 + x * 60, 60 + y * 150, 200 - x * 40, (x + y) % 3 == 0 ? 128 : 255);
}

// One draw path. blended means texel alpha is applied; takesOpacity means the opacity argument is
// passed on; turned means the path draws a quarter turn.
struct DrawPath {
    const char* name;
    bool blended, takesOpacity, turned;
    bool turnsAboutOffsetCentre;  // else about its own centre
    // Draws the 4 x 2 picture at (x, y) through one path. A path that lacks a parameter ignores
    // it.
    std::function<void(KGraphicGL&, KBatchGL&, float x, float y, bool flipX, bool flipY, float opacity)> draw;
};

// Turned picture paths use a centre offset of (2, 0) and so turn about (x + 4, y + 1). The batch's
// turned path turns about (x + 2, y + 1).
const DrawPath kDrawPaths[] = {
    {"blitRegion", false, false, false, false,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float) {
         // Case positions are whole numbers, so the int conversion loses nothing.
         p.blitRegion(0, 0, 4, 2, int(x), int(y), fx, fy);
     }},
    {"blitRegionF", false, false, false, false,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float) { p.blitRegionF(0, 0, 4, 2, x, y, fx, fy); }},
    {"blitRegionTransformed", false, false, true, true,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float) {
         p.blitRegionTransformedF(0, 0, 4, 2, x, y, 90, 1, fx, fy, 2, 0);
     }},
    {"blitRegionBlended", true, false, false, false,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float) {
         p.blitRegionBlended(0, 0, 4, 2, int(x), int(y), fx, fy);
     }},
    {"blitRegionBlendedTransformed", true, true, true, true,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float opacity) {
         p.blitRegionBlendedTransformedF(0, 0, 4, 2, x, y, 90, 1, opacity, fx, fy, 2, 0);
     }},
    {"blitRegionStretched", true, true, false, false,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float opacity) {
         // Stretched to exactly (x + 4, y + 2), its own size, so only flips, colour and opacity
         // are under test.
         p.blitRegionStretched(0, 0, 4, 2, x, y, x + 4, y + 2, opacity, 0, fx, fy, 0, 0);
     }},
    {"blitRegionScaledXY", true, true, false, false,
     [](KGraphicGL& p, KBatchGL&, float x, float y, bool fx, bool fy, float opacity) {
         // No turn and a scale of 1 x 1, so the picture lands where a plain blit would put it.
         p.blitRegionScaledXY(0, 0, 4, 2, x, y, 0, 1, 1, opacity, fx, fy, 0, 0);
     }},
    {"addRegion", true, false, false, false,
     [](KGraphicGL& p, KBatchGL& b, float x, float y, bool fx, bool fy, float) {
         // Each case opens and closes its own batch around one region, so the batch never holds
         // more than one quad.
         b.beginBatch(&p);
         b.addRegion(0, 0, 4, 2, x, y, fx, fy);
         b.endBatch();
     }},
    {"addRegionTransformed", true, true, true, false,
     [](KGraphicGL& p, KBatchGL& b, float x, float y, bool fx, bool fy, float opacity) {
         b.beginBatch(&p);
         b.addRegionTransformed(0, 0, 4, 2, x, y, 90, 1, opacity, fx, fy, 2, 0);
         b.endBatch();
     }},
};

TEST_F(KGraphicGLDrawTest, EveryDrawPathFlipsTintsAndFadesTheRightTexels) {
    auto picture = Picture(4, 2, Asymmetric);
    KBatchGL batch;
    // Room for four quads, more than the single region each batch holds.
    batch.allocateQuads(4);
    // The background in 0..255 units, the same units as the expected values; Clear takes
    // fractions.
    const float background[3] = {30, 90, 150};
    const float tint[4] = {1, 0.6f, 0.3f, 0.7f};
    struct Case {
        bool flipX, flipY, tinted;
        float opacity;
        int x, y;
    };
    for (const DrawPath& path : kDrawPaths) {
        Clear(background[0] / 255, background[1] / 255, background[2] / 255);
        std::vector<Case> cases;
        for (int flips = 0; flips < 4; ++flips)
            for (bool tinted : {false, true})
                for (float opacity : {1.0f, 0.5f}) {
                    // A path without an opacity parameter gets only the opacity-1 cases: 8 cases
                    // instead of 16.
                    if (opacity < 1 && !path.takesOpacity) continue;
                    const int i = static_cast<int>(cases.size());
                    // Bit 0 of flips sets flipX and bit 1 sets flipY. Case i is drawn at x = 20 +
                    // 12i, so the 10-pixel check windows never overlap.
                    cases.push_back({(flips & 1) != 0, (flips & 2) != 0, tinted, opacity, 20 + i * 12, 20});
                }
        for (const Case& c : cases) {
            if (c.tinted)
                picture->setModulateColor(tint[0], tint[1], tint[2], tint[3]);
            else
                picture->setModulateColor(1, 1, 1, 1);
            // Every case is drawn before one Read, so a later draw that spills into an earlier
            // case's window shows up as a failure.
            path.draw(*picture, batch, float(c.x), float(c.y), c.flipX, c.flipY, c.opacity);
        }
        const Frame f = Read();

        for (const Case& c : cases) {
            // The pivot is the rectangle's centre (x + 2, y + 1), moved 2 further right for paths
            // that turn about their offset centre.
            const float pivotX = c.x + (path.turnsAboutOffsetCentre ? 4 : 2), pivotY = c.y + 1;
            // The texel under the centre of pixel (px, py), or none.
            auto texelAt = [&](int px, int py, int* tx, int* ty) {
                // Sampling at the pixel centre (+0.5) keeps texel edges from falling exactly on
                // the point.
                float lx = px + 0.5f - c.x, ly = py + 0.5f - c.y;
                if (path.turned) {
                    // Undo a quarter turn counter-clockwise on screen, y down.
                    const float rx = px + 0.5f - pivotX, ry = py + 0.5f - pivotY;
                    // Inverse of the quarter turn. With pivot (x + 2, y + 1), pixel (x + 1, y + 2)
                    // has rx = -0.5 and ry = 1.5, which gives lx = 2 - 1.5 = 0.5 and ly = 1 - 0.5
                    // = 0.5: texel (0, 0).
                    lx = pivotX - ry - c.x;
                    ly = pivotY + rx - c.y;
                }
                // A point outside the 4 x 2 rectangle expects the background.
                if (lx < 0 || lx >= 4 || ly < 0 || ly >= 2) return false;
                *tx = c.flipX ? 3 - int(lx) : int(lx);
                *ty = c.flipY ? 1 - int(ly) : int(ly);
                return true;
            };
            const std::string what = std::string(path.name) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : "") +
                                     (c.tinted ? " tinted" : "") + " opacity " + std::to_string(c.opacity);
            int wrong = 0;
            // Checks from 2 pixels left to 7 right and 3 above to 6 below the case position, which
            // covers every turned footprint plus a margin that must stay background.
            for (int py = c.y - 3; py < c.y + 7; ++py)
                for (int px = c.x - 2; px < c.x + 8; ++px) {
                    float want[3] = {background[0], background[1], background[2]};
                    int tx = 0, ty = 0;
                    if (texelAt(px, py, &tx, &ty)) {
                        const uint32_t texel = Asymmetric(tx, ty);
                        const float modulate[4] = {c.tinted ? tint[0] : 1, c.tinted ? tint[1] : 1,
                                                   c.tinted ? tint[2] : 1, c.tinted ? tint[3] : 1};
                        // Opaque paths use alpha 1 but still apply the tint colour. For texel (0,
                        // 0), tinted, at opacity 0.5: 128/255 × 0.7 × 0.5 ≈ 0.18.
                        const float alpha = path.blended ? (texel >> 24) / 255.0f * modulate[3] * c.opacity : 1;
                        for (int k = 0; k < 3; ++k)
                            want[k] = float(texel >> (8 * k) & 0xFF) * modulate[k] * alpha + want[k] * (1 - alpha);
                    }
                    const uint32_t got = f.at(px, py);
                    for (int k = 0; k < 3; ++k)
                        if (std::abs(float(got >> (8 * k) & 0xFF) - want[k]) > 3 && ++wrong <= 3)
                            ADD_FAILURE() << what << ": pixel (" << px - c.x << ", " << py - c.y << ") channel " << k
                                          << " is " << (got >> (8 * k) & 0xFF) << " instead of " << want[k];
                }
        }
    }
}

}  // namespace
