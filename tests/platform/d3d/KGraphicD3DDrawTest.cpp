// What the Direct3D pictures' drawing sends to the recording null device:
// vertices, states through the cache, and what draws nothing.
#include <string>
#include <vector>

#include "platform/d3d/KGraphicD3D.h"
#include "tests/platform/d3d/D3DPictureFixture.h"

namespace {

using testsupport::D3DPictureTest;
using testsupport::PictureVertex;

class KGraphicD3DDrawTest : public D3DPictureTest {
protected:
    void SetUp() override {
        Open();
        // A 100 x 50 white picture with alpha, which the draw tests expect in a 128 x 64 texture.
        // Drawn() empties the vertices recorded while it was built, and Calls.Clear() does the
        // same for the call log, so each test sees only what its own blits send.
        const std::vector<uint32_t> pixels(100 * 50, 0xFFFFFFFF);
        ASSERT_TRUE(Picture.makePictureFromArray(pixels.data(), 100, 50, true, true, false, nullptr));
        Drawn();
        Calls.Clear();
    }
    // Frees the fixture picture after each test so its texture does not stay on the device for the
    // next one.
    void TearDown() override { Picture.freePicture(); }

    // Counts the recorded calls whose text starts with prefix, so a prefix that ends early, such
    // as "SetTexture", matches every argument list.
    size_t Sent(const std::string& prefix) const { return Calls.Starting(prefix).size(); }

    KGraphicD3D9 Picture;
};

TEST_F(KGraphicD3DDrawTest, ARegionLandsHalfAPixelUpLeftInTheYUpSpace) {
    // Worked: x runs from 10 - 0.5 = 9.5 to 10 + 64 - 0.5 = 73.5, and y is negated, from -(20 -
    // 0.5) = -19.5 to -(20 + 32 - 0.5) = -51.5. u ends at 64 / 128 = 0.5 and v at 32 / 64 = 0.5 of
    // the padded texture.
    Picture.blitRegion(0, 0, 64, 32, 10, 20, false, false);
    const std::vector<PictureVertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    const float expected[4][4] = {{9.5f, -19.5f, 0, 0}, {73.5f, -19.5f, 0.5f, 0}, {9.5f, -51.5f, 0, 0.5f},
                                  {73.5f, -51.5f, 0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    }
    // Flipped: the positions change sides, the texture coordinates stay.
    Picture.blitRegion(0, 0, 64, 32, 10, 20, true, false);
    const std::vector<PictureVertex> flipped = Drawn();
    EXPECT_FLOAT_EQ(flipped[0].x, 73.5f);
    EXPECT_FLOAT_EQ(flipped[0].u, 0);
}

TEST_F(KGraphicD3DDrawTest, IntegerDestinationsKeepTheirWholeValue) {
    // Large whole destinations must survive the half-pixel shift exactly: 70000 - 0.5 = 69999.5,
    // and y = -(-40000 - 0.5) = 40000.5.
    Picture.blitRegion(0, 0, 10, 10, 70000, -40000, false, false);
    const std::vector<PictureVertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 69999.5f);
    EXPECT_FLOAT_EQ(v[0].y, 40000.5f);
}

TEST_F(KGraphicD3DDrawTest, ARunOfBlitsFromOneTileSendsItsStatesOnce) {
    Picture.setLinearFiltering(true);
    // The first blended blit binds the texture and sends every sampler, blend and filtering state
    // once.
    Picture.blitRegionBlended(0, 0, 10, 10, 0, 0, false, false);
    EXPECT_EQ(Sent("SetTexture(0, texture)"), 1u);
    EXPECT_EQ(Sent("SetTextureStageState(0, 16, 2)"), 1u);  // magnification
    EXPECT_EQ(Sent("SetTextureStageState(0, 13, 3)"), 1u);  // clamped U
    EXPECT_EQ(Sent("SetRenderState(27, 1)"), 1u);
    EXPECT_EQ(Sent("SetRenderState(19, 5)"), 1u);
    EXPECT_EQ(Sent("SetRenderState(20, 6)"), 1u);
    Calls.Clear();
    // A second blit from the same tile with the same settings finds them all in the cache, so only
    // the draw call goes out.
    Picture.blitRegionBlended(10, 0, 20, 10, 50, 0, false, false);
    EXPECT_EQ(Sent("SetTexture"), 0u);
    EXPECT_EQ(Sent("SetTextureStageState"), 0u);
    EXPECT_EQ(Sent("SetRenderState"), 0u);
    EXPECT_EQ(Sent("DrawPrimitiveUP(5, 2, 24)"), 1u);
    // An opaque blit turns blending off; a rotated one sets the world, and
    // the next plain blit puts the identity back.
    Calls.Clear();
    Picture.blitRegionTransformed(0, 0, 10, 10, 0, 0, 90, 1, false, false, 0, 0);
    Picture.blitRegion(0, 0, 10, 10, 0, 0, false, false);
    Picture.blitRegion(0, 0, 10, 10, 0, 0, false, false);
    // Blending goes off once across the three blits, because the two plain blits are opaque as
    // well.
    EXPECT_EQ(Sent("SetRenderState(27, 0)"), 1u);
    // Two world transforms: the rotation sets one, the first plain blit restores the identity, and
    // the second plain blit finds the identity already cached.
    EXPECT_EQ(Sent("SetTransform(256"), 2u);
}

TEST_F(KGraphicD3DDrawTest, ZoomOpacityAndMissingMasksDrawNothing) {
    KGraphicD3D9 empty;
    // Each call here has a zero or negative zoom, a zero opacity or a null mask, and not even a
    // state call may reach the device.
    Picture.blitRegionTransformed(0, 0, 10, 10, 0, 0, 0, 0, false, false, 0, 0);
    Picture.blitRegionTransformed(0, 0, 10, 10, 0, 0, 0, -1, false, false, 0, 0);
    Picture.blitRegionBlendedTransformed(0, 0, 10, 10, 0, 0, 0, 1, 0, false, false, 0, 0);
    Picture.blitRegionScaledXY(0, 0, 10, 10, 0, 0, 0, 1, 0, 1, false, false, 0, 0);
    Picture.blitRegionMasked(0, 0, 10, 10, nullptr, 0, 0, 10, 10, 0, 0, 10, 10, false, false);
    EXPECT_TRUE(Calls.Calls.empty());
    // A picture that was never made still sends its states, but with no tile there are no vertices
    // to draw.
    empty.blitRegion(0, 0, 10, 10, 0, 0, false, false);  // no texture: states only
    EXPECT_EQ(Sent("DrawPrimitiveUP"), 0u);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(KGraphicD3DDrawTest, RotationTurnsCounterClockwiseAboutThePivot) {
    Picture.blitRegionTransformed(0, 0, 10, 10, 100, 100, 90, 1, false, false, 0, 0);
    // A 90 degree turn in float gives a cosine of about -4.37e-08 and a sine of 1. The translation
    // is the pivot: 100 + 10 / 2 - 0.5 = 104.5, negated for y.
    ASSERT_EQ(Sent("SetTransform(256, [-4.37114e-08 1 0 0 | -1 -4.37114e-08 0 0 | 0 0 1 0 | 104.5 -104.5 0 1])"), 1u);
    // The top-right corner (5, 5 around the pivot) ends above it on screen;
    // the device sends it moved by the world matrix.
    const std::vector<PictureVertex> v = Drawn();
    // The corner at (5, 5) from the pivot turns to (-5, 5), so it lands at x = 104.5 - 5 and y =
    // -104.5 + 5.
    EXPECT_FLOAT_EQ(v[1].x, 104.5f - 5);
    EXPECT_FLOAT_EQ(v[1].y, -104.5f + 5);
}

TEST_F(KGraphicD3DDrawTest, BlendAndFactorCodesMapToDeviceFactors) {
    struct Mode {
        int code, source, destination;
    };
    // Code 9, outside 0..5, gives the same pair as 5, and codes 0 and 4 share a pair too.
    const Mode modes[] = {{0, 5, 2}, {1, 5, 6}, {2, 2, 6}, {3, 1, 6}, {4, 5, 2}, {5, 1, 3}, {9, 1, 3}};
    for (const Mode& m : modes) {
        Picture.setBlendMode(m.code);
        EXPECT_EQ(Picture.sourceBlend(), m.source) << "mode " << m.code;
        EXPECT_EQ(Picture.destinationBlend(), m.destination) << "mode " << m.code;
    }
    // One table, indexed by code, serves both the source factor and the destination factor.
    const int factors[] = {1, 2, 9, 10, 5, 6, 7, 8, 11, 3, 4};
    for (int code = 0; code < 11; ++code) {
        Picture.setBlendFactors(code, code);
        EXPECT_EQ(Picture.sourceBlend(), factors[code]) << code;
        EXPECT_EQ(Picture.destinationBlend(), factors[code]) << code;
    }
    // Out-of-range codes do not keep the previous pair (4, 4 after code 10). They give 5 and 2,
    // the same pair as blend mode 0.
    Picture.setBlendFactors(11, -1);
    EXPECT_EQ(Picture.sourceBlend(), 5);
    EXPECT_EQ(Picture.destinationBlend(), 2);

    Picture.setTextureWrap(1);
    EXPECT_EQ(Picture.addressMode(), 1);
    // With 7 the address mode stays at the 1 set just before.
    Picture.setTextureWrap(7);
    EXPECT_EQ(Picture.addressMode(), 1);
    Picture.setTextureWrap(2);
    EXPECT_EQ(Picture.addressMode(), 2);
}

TEST_F(KGraphicD3DDrawTest, TheModulateColourIsClampedAndTruncatedToBytes) {
    // Each channel is clamped to 0..1: 2 becomes 1 and -1 becomes 0.
    Picture.setModulateColor(2, -1, 0.5f, 1);
    EXPECT_EQ(Picture.modulate()[0], 1);
    EXPECT_EQ(Picture.modulate()[1], 0);
    EXPECT_EQ(Picture.modulate()[2], 0.5f);
    EXPECT_EQ(Picture.modulate()[3], 1);
    Picture.blitRegionBlendedTransformed(0, 0, 10, 10, 0, 0, 0, 1, 0.5f, false, false, 0, 0);
    // Alpha is 0.5 * 255 = 127.5, truncated to 0x7F. Red 1 gives FF, green 0 gives 00 and blue 0.5
    // gives 7F.
    EXPECT_EQ(Drawn()[0].colour, 0x7FFF007Fu);
    // Untextured primitives take their own colour.
    Picture.fillRectangle(0, 0, 10, 10, 0, 1, 0, 1);
    const std::vector<PictureVertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    // Opaque green from the fill's own arguments. The last corner's y is -10 because y points up.
    EXPECT_EQ(v[0].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(v[3].y, -10);
}

TEST_F(KGraphicD3DDrawTest, SplitPicturesWalkTheirSplicesAndBlendedWalksKeepAZeroOpacity) {
    KGraphicD3D9 split;
    const std::vector<uint32_t> pixels(800 * 600, 0xFFFFFFFF);
    ASSERT_TRUE(split.makePictureFromArray(pixels.data(), 800, 600, true, true, true, nullptr));
    // An 800 x 600 split picture must need more than one splice, or the walk would never be
    // tested.
    ASSERT_GT(split.spliceCount(), 1);
    Drawn();
    split.blitRegion(0, 0, 800, 600, 0, 0, false, false);
    float area = 0;
    const std::vector<PictureVertex> v = Drawn();
    ASSERT_EQ(v.size() % 4, 0u);
    // Each quad's width times its height, taken from vertices 0, 1 and 2, is summed. The total
    // must equal the whole picture, so the splices add up to exactly 800 x 600.
    for (size_t i = 0; i < v.size(); i += 4) area += (v[i + 1].x - v[i].x) * (v[i].y - v[i + 2].y);
    EXPECT_FLOAT_EQ(area, 800.0f * 600.0f);
    split.blitSplicedBlendedTransformed(0, 0, 800, 600, 0, 0, 0, 1, 0, false, false, 0, 0);
    // A zero opacity still draws here, with every vertex's alpha byte at zero, instead of skipping
    // the walk.
    for (const PictureVertex& p : Drawn()) ASSERT_EQ(p.colour >> 24, 0u);
    // Drawn through the walk too, where they drew nothing or only tile 0.
    split.blitRegionScaledXY(0, 0, 800, 600, 0, 0, 0, 2, 0.5f, 1, false, false, 0, 0);
    // Scaled and stretched blits must emit as many vertices as the plain walk, one quad per
    // splice.
    EXPECT_EQ(Drawn().size(), v.size());
    split.blitRegionStretched(0, 0, 800, 600, 0, 0, 400, 300, 1, 0, false, false, 0, 0);
    EXPECT_EQ(Drawn().size(), v.size());
}

TEST_F(KGraphicD3DDrawTest, ALostDeviceSuppressesDrawsAndKeepsTheFlag) {
    Window.markDeviceLost();
    Picture.blitRegion(0, 0, 10, 10, 0, 0, false, false);
    Picture.fillRectangle(0, 0, 10, 10, 1, 1, 1, 1);
    // The static, untextured fill is suppressed as well, not only the picture's own methods.
    KGraphicD3D9::fillRectangleAlpha(0, 0, 10, 10, 0, 0, 0, 0.5f);
    EXPECT_EQ(Sent("DrawPrimitiveUP"), 0u);
    // Drawing must not clear the lost flag; only a reset elsewhere may.
    EXPECT_TRUE(Window.isDeviceLost());
}

TEST_F(KGraphicD3DDrawTest, TheMaskedBlitCutsThroughStageOneAndLeavesItOff) {
    KGraphicD3D9 mask;
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
    ASSERT_TRUE(mask.makePictureFromArray(pixels.data(), 32, 32, true, true, false, nullptr));
    Calls.Clear();
    // The mask goes on stage 1, and its region (0, 0)-(16, 16) is sampled against the picture's
    // destination.
    Picture.blitRegionMasked(0, 0, 10, 10, &mask, 0, 0, 16, 16, 5, 5, 15, 15, false, false);
    EXPECT_EQ(Sent("SetTexture(1, texture)"), 1u);
    EXPECT_EQ(Sent("SetTextureStageState(1, 4, 4)"), 1u);  // alpha = mask x current
    // Masked vertices use a stride of 32 rather than the 24 of plain blits.
    EXPECT_EQ(Sent("DrawPrimitiveUP(5, 2, 32)"), 1u);
    // The stage 1 alpha operation going back to 1 must be the very last call, so later blits do
    // not inherit the mask.
    EXPECT_EQ(Calls.Calls.back(), "SetTextureStageState(1, 4, 1)");
    EXPECT_EQ(Sent("SetTexture(1, none)"), 1u);
}

class KGraphicD3D8DrawTest : public D3DPictureTest {};

TEST_F(KGraphicD3D8DrawTest, SamplingIsSetAsStageStates) {
    KWindowD3D eight;
    ASSERT_TRUE(eight.openGameWindow(320, 240, 32, true, "eight", 0));
    KGraphicD3D picture;
    const std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
    ASSERT_TRUE(picture.makePictureFromArray(pixels.data(), 16, 16, true, false, false, nullptr));
    Calls.Clear();
    picture.blitRegion(0, 0, 16, 16, 0, 0, false, false);
    // The Direct3D 8 picture sets filtering through a texture stage state, as the test name says,
    // and declares its vertex format with SetFVF before drawing.
    EXPECT_EQ(Calls.Starting("SetTextureStageState(0, 16, 1)").size(), 1u);
    EXPECT_EQ(Calls.Starting("SetFVF(0x142)").size(), 1u);
    EXPECT_EQ(Calls.Starting("DrawPrimitiveUP(5, 2, 24)").size(), 1u);
}

}  // namespace
