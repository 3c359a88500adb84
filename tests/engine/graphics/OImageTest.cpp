/*
 * Tests OImage: loading pictures, making images for drawing, culling against a 1366 x 854 screen,
 * batching through the graphics engine's shared batch, blend factor handling, and fatal misuse.
 * SetUp registers FakeGraphic as the OpenGL picture maker and installs a FakeBatch as
 * OGraphicsEngine's Batch before the image is built. TearDown undoes both and resets the load
 * failure switch so each test starts from the same state. Loaded and ForDrawing store in
 * SetUpCalls how many calls setting up the picture made, so Draws() returns only the calls made by
 * drawing afterwards.
 */
#include "engine/graphics/OImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/OGraphicsEngine.h"
#include "platform/KDuvo.h"
#include "tests/engine/graphics/RecordingLogger.h"
#include "tests/support/Death.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

using testsupport::FakeBatch;
using testsupport::FakeGraphic;
using Strings = std::vector<std::string>;
using Parameters = IImage::sBlitExParameters;

namespace {

constexpr int kScreenWidth = 1366, kScreenHeight = 854;

// An image over the recording picture, on a 1366 x 854 screen, with the
// recording batch as the graphics engine's shared batch.
class OImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        // Only a picture maker is registered; the batch maker is left null because the batch is
        // installed directly on the engine.
        KDuvo::setMakers(K_RENDERER_OPENGL, [] { return static_cast<KGraphic*>(new FakeGraphic); }, nullptr);
        OGraphicsEngine::New()->Batch = Batch = new FakeBatch;
        // The screen size given here is the area that the culling tests measure against.
        Image = std::make_unique<OImage>(kScreenWidth, kScreenHeight);
    }
    void TearDown() override {
        // The image is destroyed first, while the engine it was made under still exists.
        Image.reset();
        OGraphicsEngine::Delete();
        KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
        FakeGraphic::loadPictureFails = false;
    }

    FakeGraphic& Graphic() { return *static_cast<FakeGraphic*>(Image->GetKGraphic()); }
    // The draw calls of the picture, without its set-up.
    Strings Draws() { return Strings(Graphic().calls.begin() + SetUpCalls, Graphic().calls.end()); }

    void Loaded() {
        ASSERT_TRUE(Image->Load("pictures/sky.png"));
        SetUpCalls = Graphic().calls.size();
    }
    void ForDrawing() {
        ASSERT_TRUE(Image->CreateImageForDrawing());
        SetUpCalls = Graphic().calls.size();
    }

    testsupport::LogCapture Log;
    FakeBatch* Batch = nullptr;
    std::unique_ptr<OImage> Image;
    size_t SetUpCalls = 0;
};

TEST_F(OImageTest, LoadMakesALinearPictureOfTheFile) {
    ASSERT_TRUE(Image->Load("pictures/sky.png"));
    // Linear filtering is set on the picture before the file is loaded.
    EXPECT_EQ(Graphic().calls, (Strings{"setLinearFiltering 1", "loadPicture pictures/sky.png 1 1 0 0 null"}));
    EXPECT_STREQ(Image->GetFileName(), "pictures/sky.png");
    float width = 0, height = 0;
    Image->GetSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 23);

    // Loading again replaces the picture.
    const int live = FakeGraphic::liveCount;
    ASSERT_TRUE(Image->Load("pictures/sea.png"));
    // Loading a second file frees the old picture, so the number of live pictures stays the same.
    EXPECT_EQ(FakeGraphic::liveCount, live);
}

TEST_F(OImageTest, FailedLoadIsSilentAndKeepsNoPicture) {
    FakeGraphic::loadPictureFails = true;
    const int live = FakeGraphic::liveCount;
    {
        RecordingLogger logger;
        EXPECT_FALSE(Image->Load("pictures/missing.png"));
        EXPECT_EQ(logger.lines, Strings{});
    }
    // A failed load frees its picture and logs nothing, but keeps the file name. GetSize then
    // leaves its outputs untouched.
    EXPECT_EQ(FakeGraphic::liveCount, live);
    EXPECT_EQ(Image->GetKGraphic(), nullptr);
    EXPECT_STREQ(Image->GetFileName(), "pictures/missing.png");
    float width = -1, height = -2;
    Image->GetSize(width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -2);
}

TEST_F(OImageTest, ImageForDrawingHasNoFileName) {
    ASSERT_TRUE(Image->Load("pictures/sky.png"));
    ASSERT_TRUE(Image->CreateImageForDrawing());
    // Creating for drawing replaces the loaded picture with a new one, which clears the file name
    // and leaves only the filtering call.
    EXPECT_STREQ(Image->GetFileName(), "");
    EXPECT_EQ(Graphic().calls, Strings{"setLinearFiltering 1"});
}

TEST_F(OImageTest, RegionsWhollyOffScreenAreSkipped) {
    Loaded();
    struct Case {
        OVector2 at;
        bool drawn;
    };
    // A 100 x 50 region: touching an edge still draws.
    const Case cases[] = {{{-100.5f, 0}, false}, {{-100, 0}, true},    {{1366, 0}, true},  {{1366.5f, 0}, false},
                          {{0, -50.5f}, false},  {{0, -50}, true},     {{0, 854}, true},   {{0, 854.5f}, false}};
    const ORect region(0, 0, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const size_t before = Graphic().calls.size();
        Image->Blit(region, c.at);
        Image->BlitEx(region, c.at, Parameters());
        // A visible region gives two calls, one from Blit and one from BlitEx.
        EXPECT_EQ(Graphic().calls.size() - before, c.drawn ? 2u : 0u);
    }
}

TEST_F(OImageTest, TransformedRegionsAreNeverCulled) {
    Loaded();
    Parameters turned;
    turned.Angle = 10;
    Parameters zoomed;
    zoomed.Zoom = 2;
    // Both positions are far off screen, yet a non-zero angle or a zoom other than 1 is enough to
    // draw. The angle is recorded negated, so 10 becomes -10 and 0 becomes -0.
    Image->BlitEx(ORect(0, 0, 100, 50), {-500, -500}, turned);
    Image->BlitEx(ORect(0, 0, 100, 50), {-500, -500}, zoomed);
    EXPECT_EQ(Draws(), (Strings{"blitRegionBlendedTransformedF 0 0 100 50 -500 -500 -10 1 1 0 0 0 0",
                                "blitRegionBlendedTransformedF 0 0 100 50 -500 -500 -0 2 1 0 0 0 0"}));
}

TEST_F(OImageTest, QuadsAreSkippedOnlyWhenAllCornersLieBeyondOneEdge) {
    Loaded();
    const OVector2 s1(0, 0), s2(10, 0), s3(10, 10), s4(0, 10);
    // A quad is culled only when all four corners lie past the same edge. The third quad has one
    // corner exactly on x 0, and the fourth has corners past opposite edges, so both are drawn.
    Image->BlitArbitraryQuad(s1, s2, s3, s4, {-1, 5}, {-9, 5}, {-9, 15}, {-1, 15});          // left
    Image->BlitArbitraryQuad(s1, s2, s3, s4, {5, 855}, {9, 855}, {9, 900}, {5, 900});        // below
    Image->BlitArbitraryQuad(s1, s2, s3, s4, {-1, 5}, {-9, 5}, {-9, 15}, {0, 15});           // one corner on the edge
    Image->BlitArbitraryQuad(s1, s2, s3, s4, {-50, -50}, {2000, -50}, {2000, 900}, {-50, 900});  // spans the screen
    EXPECT_EQ(Draws(), (Strings{"blitQuad 0 0 10 0 10 10 0 10 -1 5 -9 5 -9 15 0 15",
                                "blitQuad 0 0 10 0 10 10 0 10 -50 -50 2000 -50 2000 900 -50 900"}));
}

TEST_F(OImageTest, ExtendedBlitTakesItsPathByScaleAndBatching) {
    // No angle, zoom or scale, so only opacity, the flip and the offset differ from defaults.
    Parameters identity;  // with opacity, a flip and a centre offset
    identity.Alpha = 0.5f;
    identity.FlipX = true;
    identity.CenterPosDelta = {3, 4};
    Parameters turned = identity;
    turned.Angle = 30;
    turned.Zoom = 2;
    Parameters scaled = identity;
    scaled.ScaleX = 2;
    scaled.Zoom = 3;
    struct Case {
        const Parameters& parameters;
        bool batched;
        std::string call;
    };
    // Any ScaleX other than 1 takes blitRegionScaledXY, whose call carries scales 2 and 1 and
    // drops the zoom of 3. Otherwise the region goes to blitRegionBlendedTransformedF, or to
    // addRegionTransformed while batching. Scaled batching is absent because it is fatal.
    const Case cases[] = {
        {identity, false, "blitRegionBlendedTransformedF 0 0 100 50 10 20 -0 1 0.5 1 0 3 4"},
        {identity, true, "addRegionTransformed 0 0 100 50 10 20 -0 1 0.5 1 0 3 4"},
        {turned, false, "blitRegionBlendedTransformedF 0 0 100 50 10 20 -30 2 0.5 1 0 3 4"},
        {turned, true, "addRegionTransformed 0 0 100 50 10 20 -30 2 0.5 1 0 3 4"},
        {scaled, false, "blitRegionScaledXY 0 0 100 50 10 20 -0 2 1 0.5 1 0 3 4"},  // no zoom on this path
    };
    Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Cuts the picture's calls back to the set-up so each case sees only its own draw.
        Graphic().calls.resize(SetUpCalls);
        Batch->calls.clear();
        if (c.batched) Image->BeginBatching();
        Image->BlitEx(ORect(0, 0, 100, 50), {10, 20}, c.parameters);
        if (c.batched) {
            Image->EndBatching();
            EXPECT_EQ(Batch->calls, (Strings{"beginBatch", c.call, "endBatch"}));
            EXPECT_EQ(Draws(), Strings{});
        } else {
            EXPECT_EQ(Draws(), Strings{c.call});
            EXPECT_EQ(Batch->calls, Strings{});
        }
    }
}

TEST_F(OImageTest, BatchedDrawsGoToTheSharedBatchBoundToThePicture) {
    ForDrawing();
    Image->BeginBatching();
    // Beginning a batch binds this image's picture to the shared batch.
    EXPECT_EQ(Batch->bound, Image->GetKGraphic());
    Image->Blit(ORect(1, 2, 3, 4), {5, 6});
    Image->Blit(ORect(0, 0, 10, 10), {-20, 0});  // culled
    Image->BlitArbitraryQuad({0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 5}, {6, 6}, {5, 6});
    Image->DrawRect(1, 2, 3, 4, sColor(0.25f, 0.5f, 0.75f, 0.5f), 0.5f);
    Image->EndBatching();
    EXPECT_EQ(Batch->calls, (Strings{"beginBatch", "addRegion 1 2 3 4 5 6 0 0", "addQuad 0 0 1 0 1 1 0 1 5 5 6 5 6 6 5 6",
                                     "addColoredRect 1 2 3 4 0.25 0.5 0.75 0.25", "endBatch"}));
    EXPECT_EQ(Draws(), Strings{});

    Image->Blit(ORect(1, 2, 3, 4), {5, 6});
    // After EndBatching, blits go straight to the picture again.
    EXPECT_EQ(Draws(), Strings{"blitRegionBlendedF 1 2 3 4 5 6 0 0"});
}

TEST_F(OImageTest, ShapesOnADrawingImageAreCulledByTheirExtent) {
    ForDrawing();
    const sColor red(1, 0, 0, 0.5f);
    Image->DrawRect(-10, 0, -0.5f, 10, red, 1);    // right edge left of the screen
    Image->DrawRect(1366.5f, 0, 1400, 10, red, 1);  // left edge right of it
    Image->DrawRect(-10, -10, 0, 0, red, 0.5f);     // touches the corner
    Image->DrawLine(-1, 5, -2, 900, red, 1);        // both ends left
    Image->DrawLine(5, 855, 900, 860, red, 1);      // both ends below
    Image->DrawLine(-1, 5, 2000, 5, red, 1);        // crosses the screen
    // Shapes are culled only when wholly past one edge; a shape touching the screen corner is
    // drawn. The drawn alphas are 0.5 × 0.5 = 0.25 and 0.5 × 1 = 0.5.
    EXPECT_EQ(Draws(), (Strings{"fillRectangle -10 -10 0 0 1 0 0 0.25", "drawLineSegment -1 5 2000 5 1 0 0 0.5"}));
}

TEST_F(OImageTest, BlendFactorsOutsideTheCodesBecomeSourceAlphaAndOne) {
    Loaded();
    struct Case {
        int source, destination;
        std::string call;
    };
    // Codes 0 and 10 pass through, while -1 and 11 are replaced, and each side is handled on its
    // own. An out-of-range source becomes 4, an out-of-range destination becomes 1.
    const Case cases[] = {{11, 11, "setBlendFactors 4 1"},  {0, 10, "setBlendFactors 0 10"},
                          {-1, 5, "setBlendFactors 4 5"},   {10, -1, "setBlendFactors 10 1"}};
    for (const Case& c : cases) {
        Image->SetBlendFactors(c.source, c.destination);
        EXPECT_EQ(Graphic().calls.back(), c.call);
    }
    Image->SetBlitColor(sColor(0.25f, 0.5f, 0.75f, 1));
    // The blit colour is passed on as the picture's modulate colour.
    EXPECT_EQ(Graphic().calls.back(), "setModulateColor 0.25 0.5 0.75 1");
}

// Only blends that weigh the picture by its alpha and keep the destination
// under alpha 0 let drawing skip transparent pixels.
TEST_F(OImageTest, TransparentPixelsChangeNothingOnlyInTheAlphaBlends) {
    Loaded();
    EXPECT_TRUE(Image->IgnoresTransparentPixels()) << "the picture's first blend";
    struct Case {
        int source, destination;
        bool ignores;
    };
    const Case cases[] = {{K_BLEND_SRC_ALPHA, K_BLEND_ONE, true},
                          {K_BLEND_ONE, K_BLEND_ONE_MINUS_SRC_ALPHA, false},
                          {K_BLEND_DST_COLOR, K_BLEND_ZERO, false},
                          {K_BLEND_SRC_ALPHA, K_BLEND_ZERO, false},
                          {-1, -1, true},  // read as source alpha and one
                          {K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA, true}};
    for (const Case& c : cases) {
        Image->SetBlendFactors(c.source, c.destination);
        EXPECT_EQ(Image->IgnoresTransparentPixels(), c.ignores) << c.source << " " << c.destination;
    }
}

TEST_F(OImageTest, HeldImageWarnsOnceInItsOwnContext) {
    // Two references are left unreleased, so destroying the image logs one warning with a count of
    // 2.
    Image->AddRef();
    Image->AddRef();
    Image.reset();
    const Strings lines = Log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::StartsWith("# WARNING # OImage::~OImage() - RefCount = 2 : "));
}

using OImageDeathTest = OImageTest;

TEST_F(OImageDeathTest, MisuseIsFatal) {
    Parameters scaled;
    scaled.ScaleX = 1.5f;
    // While batching, BlitEx accepts no scale other than 1.
    EXPECT_PANIC(
        {
            Loaded();
            Image->BeginBatching();
            Image->BlitEx(ORect(0, 0, 1, 1), {0, 0}, scaled);
        },
        "Assertion -> parameters.ScaleX == 1.0f && parameters.ScaleY == 1.0f <- failed");
    // Beginning twice and ending without a begin are both fatal.
    EXPECT_PANIC(
        {
            Loaded();
            Image->BeginBatching();
            Image->BeginBatching();
        },
        "OImage::BeginBatching\\(\\) - Assertion -> !BatchingMode <- failed");
    EXPECT_PANIC(
        {
            Loaded();
            Image->EndBatching();
        },
        "OImage::EndBatching\\(\\) - Assertion -> BatchingMode <- failed");
    // Lines cannot be drawn while batching, even on an image made for drawing.
    EXPECT_PANIC(
        {
            ForDrawing();
            Image->BeginBatching();
            Image->DrawLine(0, 0, 10, 10, sColor(), 1);
        },
        "OImage::DrawLine\\(.*\\) - Assertion -> !BatchingMode <- failed");
    // Rectangles and lines need an image made by CreateImageForDrawing; a loaded image refuses
    // them.
    EXPECT_PANIC(
        {
            Loaded();
            Image->DrawRect(0, 0, 10, 10, sColor(), 1);
        },
        "OImage::DrawRect\\(.*\\) - Assertion -> CreatedWithoutPictureLoading <- failed");
    EXPECT_PANIC(
        {
            Loaded();
            Image->DrawLine(0, 0, 10, 10, sColor(), 1);
        },
        "Assertion -> CreatedWithoutPictureLoading <- failed");
}

TEST_F(OImageDeathTest, RendererWithoutPicturesIsFatal) {
    // No Direct3D 9 picture maker is registered, so both creating and loading fail. The OpenGL
    // kind is restored afterwards.
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    EXPECT_PANIC(Image->CreateImageForDrawing(), "KDuvo::createKGraphic Unsuccessful");
    EXPECT_PANIC(Image->Load("pictures/sky.png"), "KDuvo::createKGraphic Unsuccessful");
    KDuvo::rendererKind = K_RENDERER_OPENGL;
}

}  // namespace
