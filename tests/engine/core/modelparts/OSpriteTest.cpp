/*
 * Tests for sprite prototypes and sprites. The fixture builds each proto from a one-element XML
 * string and keeps it alive in Protos for the rest of the test. It also discards the image calls
 * recorded while loading, so each later TakeCalls returns only the blits and blend-factor changes
 * of the renders in between. The tests cover attribute reading, image reference counting, plain
 * and extended blits, fades and additive passes, transformations, grid cells, pivots, and the
 * indicator clipping and blend types of the extended sprite. Each check compares the recorded
 * calls as exact text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "tests/engine/core/modelparts/ModelPartsFixture.h"

using Parameters = IImage::sBlitExParameters;
using Strings = std::vector<std::string>;

namespace {

// Drops a proto with the last reference, as its owners do.
struct ProtoDeleter {
    void operator()(OSpriteProto* proto) const { delete proto; }
};
using ProtoPtr = std::unique_ptr<OSpriteProto, ProtoDeleter>;

// Each test gets a fresh fixture, so Protos starts empty. The sprites a test body declares are
// destroyed before the fixture, and so before the protos they were built on.
class OSpriteTest : public modelparts_test::ModelPartsFixture {
protected:
    // A "sprite" of images/a.png; `attributes` add to or override nothing
    // else than what they name.
    template <typename T = OSpriteProto>
    T* Proto(const std::string& attributes, const char* name = "sprite") {
        auto* proto = new T();
        proto->Create(Element(std::string("<") + name + " id=\"s\" image=\"images/a.png\" " + attributes + "/>"),
                      nullptr);
        Protos.emplace_back(proto);
        // Clears the calls the image recorded while loading, so a test's first TakeCalls sees only
        // its own renders.
        TakeCalls(proto->ImageIdx);
        return proto;
    }
    // Extended protos read a "sprite_ex" element; CreateAcceptsOnlyItsOwnElementName shows what
    // the other name does.
    OSpriteExProto* ExProto(const std::string& attributes) { return Proto<OSpriteExProto>(attributes, "sprite_ex"); }

    std::vector<ProtoPtr> Protos;  // outlive the sprites of a test
};

// Shared region for most tests: 100 x 40 at the origin, offset (10, 5) and blit point (50, 7),
// which becomes a new sprite's starting Pos.
const char* const kPlain =
    "x=\"0\" y=\"0\" w=\"100\" h=\"40\" offset_x=\"10\" offset_y=\"5\" blit_x=\"50\" blit_y=\"7\"";

TEST_F(OSpriteTest, CreateReadsTheRegionOffsetAndBlitPoint) {
    OSpriteProto* proto =
        Proto("x=\"3.5\" y=\"4\" w=\"20\" h=\"-1\" offset_x=\"1\" offset_y=\"2\" blit_x=\"5\" blit_y=\"6\"");
    EXPECT_EQ(proto->Properties.FileName, "images/a.png");
    // The region is kept as corners: width and height are added to the top left, so 3.5 + 20 gives
    // 23.5.
    EXPECT_EQ(proto->Properties.Rect.TopLeft, OVector2(3.5f, 4));
    // Sizes are whole numbers taken as unsigned: -1 is 2^32 - 1.
    EXPECT_EQ(proto->Properties.Rect.BottomRight, OVector2(23.5f, 4.0f + 4294967295.0f));
    EXPECT_EQ(proto->Properties.Offset, OVector2(1, 2));
    EXPECT_EQ(proto->Properties.Blit, OVector2(5, 6));

    // The image file given by the caller wins over the element's.
    OSpriteProto overridden;
    overridden.Create(Element("<sprite image=\"images/a.png\"/>"), "images/b.png");
    EXPECT_STREQ(OResourceManager::G()->GetImage(overridden.ImageIdx)->GetFileName(), "images/b.png");
}

TEST_F(OSpriteTest, CreateAcceptsOnlyItsOwnElementName) {
    // Each proto type asserts its element name, so a plain proto on "sprite_ex" and an extended
    // proto on "sprite" both panic.
    EXPECT_PART_PANIC(Proto("", "sprite_ex"), "xmlDataElement.GetElementName\\(\\) == AssertString");
    EXPECT_PART_PANIC(Proto<OSpriteExProto>("", "sprite"), "xmlDataElement.GetElementName\\(\\) == AssertString");
}

TEST_F(OSpriteTest, LoadImageFileTakesTheNewImageBeforeGivingBackTheOld) {
    OSpriteProto* proto = Proto(kPlain);
    const OIdx image = proto->ImageIdx;
    // The proto holds the only reference to its image.
    EXPECT_EQ(RefCount(image), 1);
    // The same picture again: released first, it would be gone in between.
    proto->LoadImageFile(false);
    EXPECT_EQ(proto->ImageIdx, image);
    EXPECT_EQ(RefCount(image), 1);

    // Passing true swaps in the dummy image and releases the real one; passing false afterwards
    // loads the file again.
    proto->LoadImageFile(true);
    EXPECT_EQ(proto->ImageIdx, OResourceManager::G()->DummyImageIdx);
    EXPECT_EQ(OResourceManager::G()->GetImage(image), nullptr) << "the real image went with its last holder";
    proto->LoadImageFile(false);
    EXPECT_STREQ(OResourceManager::G()->GetImage(proto->ImageIdx)->GetFileName(), "images/a.png");

    OSpriteProto fromCode;
    OSpriteProto::sSpriteProtoProperties properties;
    properties.FileName = "images/b.png";
    // The flag belongs to the resource manager as a whole, so it is reset at once and later protos
    // get real images again.
    OResourceManager::G()->UseDummyImages = true;
    fromCode.CreateFromProperties(properties);
    OResourceManager::G()->UseDummyImages = false;
    EXPECT_EQ(fromCode.ImageIdx, OResourceManager::G()->DummyImageIdx);
}

TEST_F(OSpriteTest, PlainSpritesBlitAtPositionPlusOffsetPlusPos) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    EXPECT_EQ(sprite.Pos, OVector2(50, 7));
    sprite.Render(OVector2(100, 200));
    // 160 is position 100 + offset 10 + Pos 50, and 212 is 200 + 5 + 7. With no effect and no
    // parameters, the plain region blit is used.
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedF 0 0 100 40 160 212 0 0"});

    Parameters parameters;
    parameters.Alpha = 0;  // drawn not at all, whatever the rest says
    parameters.Angle = 30;
    sprite.SetBlitExParameters(parameters);
    sprite.Render(OVector2(100, 200));
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{});
}

TEST_F(OSpriteTest, FadeInEndsAtTick304AndThenDrawsPlainly) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    // Blend starts at 0 and each Tick adds Speed 0.0033, so 303 ticks give 0.9999. The sprite is
    // still fading and is drawn through the extended blit with alpha just under 1.
    sprite.SetEffect({sPartEffect::KIND_FADE_IN, 0.0f, 0.0033f});
    for (int tick = 1; tick <= 303; ++tick) sprite.Tick(tick);
    EXPECT_EQ(sprite.Effect.Kind, sPartEffect::KIND_FADE_IN);
    sprite.Render(OVector2(0, 0));
    const Strings fading = TakeCalls(proto->ImageIdx);
    ASSERT_EQ(fading.size(), 1u);
    // Comparing with rfind at 0 checks only the prefix, since the alpha's later digits come from
    // adding 303 floats.
    EXPECT_EQ(fading[0].rfind("blitRegionBlendedTransformedF 0 0 100 40 60 12 -0 1 0.99", 0), 0u) << fading[0];

    // The 304th tick passes 1. The blend is held at 1, the kind returns to none and Speed is kept,
    // so the render falls back to the plain blit.
    sprite.Tick(304);
    EXPECT_EQ(sprite.Effect.Kind, sPartEffect::KIND_NONE);
    EXPECT_EQ(sprite.Effect.Blend, 1.0f);
    EXPECT_EQ(sprite.Effect.Speed, 0.0033f);
    sprite.Render(OVector2(0, 0));
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedF 0 0 100 40 60 12 0 0"});
}

TEST_F(OSpriteTest, FadeOutHoldsAtZeroAndDrawsNothingUntilAFadeIn) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    // Starting at 0.5 with speed 0.3, the first render draws at alpha 0.5. The ticks give 0.2 and
    // then -0.1, which is held at 0, while the kind stays fade-out.
    sprite.SetEffect({sPartEffect::KIND_FADE_OUT, 0.5f, 0.3f});
    sprite.Render(OVector2(0, 0));
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedTransformedF 0 0 100 40 60 12 -0 1 0.5 0 0 0 0"});
    for (int tick = 1; tick <= 5; ++tick) sprite.Tick(tick);
    EXPECT_EQ(sprite.Effect.Blend, 0.0f);
    EXPECT_EQ(sprite.Effect.Kind, sPartEffect::KIND_FADE_OUT);
    sprite.Render(OVector2(0, 0));
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{});

    // Changing only the kind resumes from the held 0, so one tick adds 0.3.
    sprite.Effect.Kind = sPartEffect::KIND_FADE_IN;
    sprite.Tick(6);
    EXPECT_FLOAT_EQ(sprite.Effect.Blend, 0.3f);

    // Fading multiplies the sprite's own opacity.
    Parameters half;
    half.Alpha = 0.5f;
    sprite.SetBlitExParameters(half);
    sprite.Render(OVector2(0, 0));
    // Own alpha 0.5 times blend 0.3 gives 0.15.
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedTransformedF 0 0 100 40 60 12 -0 1 0.15 0 0 0 0"});
}

TEST_F(OSpriteTest, AdditiveKindDrawsTwoPassesThroughTheTransformation) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    // The additive kind draws the plain blit twice. It sets blend factors before the second pass
    // and restores them right after it.
    sprite.SetEffect({sPartEffect::KIND_ADDITIVE, 1.0f, 0.0033f});
    sprite.Render(OVector2(0, 0));
    EXPECT_EQ(TakeCalls(proto->ImageIdx), (Strings{"blitRegionBlendedF 0 0 100 40 60 12 0 0", "setBlendFactors 4 1",
                                                   "blitRegionBlendedF 0 0 100 40 60 12 0 0", "setBlendFactors 4 5"}));

    sprite.SetTransformation("move");
    sprite.Tick(100);
    sprite.Tick(130);  // half a second: +50
    EXPECT_EQ(sprite.Pos, OVector2(100, 7));
    sprite.Render(OVector2(0, 0));
    // Each pass goes through the transformation: extended blits at the moved
    // position, centred on the transformation's anchor.
    const std::string pass = "blitRegionBlendedTransformedF 0 0 100 40 110 12 -0 1 1 0 0 -60 -25";
    // x 110 is 0 + offset 10 + the moved Pos 100. The anchor (-60, -25) is the negated offset
    // minus half the 100 x 40 region, as PivotGivesTheCentreFromTheRegionsMiddle shows.
    EXPECT_EQ(TakeCalls(proto->ImageIdx), (Strings{pass, "setBlendFactors 4 1", pass, "setBlendFactors 4 5"}));
}

TEST_F(OSpriteTest, FadesMergeIntoTheTransformation) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    sprite.SetTransformation("fade50");
    sprite.Tick(1);
    // Speed 0 keeps the fade at 0.5 on every tick.
    sprite.SetEffect({sPartEffect::KIND_FADE_OUT, 0.5f, 0.0f});
    sprite.Render(OVector2(0, 0));  // fade alpha 0.5 x opacity 50 %
    EXPECT_EQ(TakeCalls(proto->ImageIdx),
              Strings{"blitRegionBlendedTransformedF 0 0 100 40 60 12 -0 1 0.25 0 0 -60 -25"});

    Parameters own;
    own.Alpha = 0.5f;
    own.Angle = 30;
    // With own parameters, the call carries their angle and a zero centre delta instead of the
    // anchor; the angle 30 is recorded negated as -30.
    sprite.SetBlitExParameters(own);
    sprite.Render(OVector2(0, 0));  // own 0.5 x fade 0.5 x opacity 0.5
    EXPECT_EQ(TakeCalls(proto->ImageIdx),
              Strings{"blitRegionBlendedTransformedF 0 0 100 40 60 12 -30 1 0.125 0 0 0 0"});
}

TEST_F(OSpriteTest, TransformationsComeAndGoAndHoldThePosition) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    // While "place" positions the sprite, SetPos with direct values has no effect, and Pos.x of
    // -10 comes from the transformation.
    sprite.AddTransformation("place");
    sprite.Tick(1);
    sprite.SetPos(OVector2(1, 2));  // placed by direct values: ignored
    EXPECT_EQ(sprite.Pos, OVector2(-10, 7));
    sprite.AddTransformation("move");
    // AddTransformation appends to the list the first call created.
    EXPECT_EQ(sprite.GetTransformations()->GetNumTransformations(), 2u);
    sprite.RemoveTransformation("place");
    // Removing an id that is not in the list is ignored.
    sprite.RemoveTransformation("absent");
    // With "place" gone, SetPos applies again even though "move" is still listed.
    sprite.SetPos(OVector2(1, 2));
    EXPECT_EQ(sprite.Pos, OVector2(1, 2));
    sprite.RemoveTransformation("move");
    // Removing the last transformation drops the list altogether, so callers must check for
    // nullptr.
    EXPECT_EQ(sprite.GetTransformations(), nullptr);
    sprite.SetTransformation("move");
    // SetTransformation takes nullptr as "clear", whereas AddTransformation asserts on it.
    sprite.SetTransformation(nullptr);
    EXPECT_EQ(sprite.GetTransformations(), nullptr);
    EXPECT_PART_PANIC(sprite.AddTransformation(nullptr), "transformationID");
}

TEST_F(OSpriteTest, GridRectangles) {
    const struct {
        const char* region;
        int32_t frames, columns, column, row, columnGap, rowGap;
        ORect expected;
    } kCases[] = {
        {"x=\"0\" y=\"0\" w=\"400\" h=\"300\"", 10, 4, 2, 3, 0, 0, ORect(100, 200, 200, 300)},
        {"x=\"0\" y=\"0\" w=\"400\" h=\"300\"", 12, 4, 1, 1, 0, 0, ORect(0, 0, 100, 100)},
        // Cells truncate to whole pixels; gaps sit between them.
        {"x=\"10\" y=\"20\" w=\"400\" h=\"300\"", 9, 4, 3, 2, 4, 6, ORect(212, 122, 309, 218)},
    };
    // Rows are frames divided by columns, rounded up (10 in 4 columns make 3). Cell width is (w -
    // (columns - 1) * columnGap) / columns, and height is the same over rows; columns and rows
    // count from 1. In the third case, width (400 - 12) / 4 = 97 and height (300 - 12) / 3 = 96.
    // Column 3 then starts at 10 + 2 * (97 + 4) = 212, and row 2 at 20 + 96 + 6 = 122.
    for (const auto& c : kCases) {
        OSpriteProto* proto = Proto(c.region);
        OSpriteProto::sGridCoord coord;
        coord.Column = c.column;
        coord.Row = c.row;
        const ORect rect = proto->CalculateGridRect(c.frames, c.columns, coord, c.columnGap, c.rowGap);
        EXPECT_EQ(rect.TopLeft, c.expected.TopLeft) << c.region << " " << c.column << "," << c.row;
        EXPECT_EQ(rect.BottomRight, c.expected.BottomRight) << c.region << " " << c.column << "," << c.row;
    }
    OSpriteProto* proto = Proto("w=\"400\" h=\"300\"");
    // Column 0 fails the check that columns and rows count from 1.
    EXPECT_PART_PANIC(proto->CalculateGridRect(10, 4, OSpriteProto::sGridCoord{0, 1}, 0, 0),
                      "coord.Column > 0 && coord.Row > 0");
}

TEST_F(OSpriteTest, GridSpritesDrawTheirCell) {
    OSpriteProto* proto = Proto("x=\"0\" y=\"0\" w=\"400\" h=\"300\" blit_x=\"5\"");
    OSprite sprite(proto);
    // Column 2, row 3 of a 10-frame, 4-column grid is the cell (100, 200)-(200, 300). It is drawn
    // at position (1, 2) plus Pos (5, 0) taken from blit_x.
    sprite.RenderGrid(OVector2(1, 2), OSpriteProto::sGridCoord{2, 3}, 10, 4, 0, 0);
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedF 100 200 200 300 6 2 0 0"});
    // An active fade sends grid cells through the extended blit as well; speed 0 keeps the blend
    // at 0.5.
    sprite.SetEffect({sPartEffect::KIND_FADE_IN, 0.5f, 0.0f});
    sprite.RenderGrid(OVector2(1, 2), OSpriteProto::sGridCoord{1, 1}, 10, 4, 0, 0);
    EXPECT_EQ(TakeCalls(proto->ImageIdx), Strings{"blitRegionBlendedTransformedF 0 0 100 100 6 2 -0 1 0.5 0 0 0 0"});
}

TEST_F(OSpriteTest, PivotGivesTheCentreFromTheRegionsMiddle) {
    OSpriteProto* proto = Proto(kPlain);
    OSprite sprite(proto);
    Parameters parameters;
    // With UsePivotPos the sprite fills in CenterPosDelta itself: minus offset (10, 5) minus half
    // the 100 x 40 region (50, 20) gives (-60, -25).
    parameters.UsePivotPos = true;
    sprite.SetBlitExParameters(parameters);
    EXPECT_EQ(sprite.GetBlitExParameters()->CenterPosDelta, OVector2(-60, -25));

    parameters.CenterPosDelta = OVector2(1, 0);
    // Asking for a pivot while also supplying a centre delta asserts.
    EXPECT_PART_PANIC(sprite.SetBlitExParameters(parameters), "BlitExParameters->CenterPosDelta.IsNull\\(\\)");
    // Clearing removes the parameters altogether, rather than resetting them to defaults.
    sprite.ClearBlitExParameters();
    EXPECT_EQ(sprite.GetBlitExParameters(), nullptr);
}

TEST_F(OSpriteTest, Indicators) {
    // In the first case, 0.2 % of 200 is 0.4 px, which becomes 1.39; 150 % is clamped to the full
    // 200. Vertical at 50 % keeps 25.99 of the 50-pixel height. The clip therefore runs from 60 -
    // 25.99 to the bottom edge 60, with clip offset 50 - 25.99, and -5 % leaves an empty clip at
    // 60. Rotational goes from -90 at 0 % to 90 at 100 %, giving 0 at 50 % and 180 at 150 %.
    const struct {
        const char* attributes;
        float percent;
        ORect clip;
        OVector2 clipOffset;
        float angle;
    } kCases[] = {
        // A fraction of a pixel of at least one hundredth counts as 0.99 more.
        {"indicator_style=\"horizontal\" x=\"0\" w=\"200\" h=\"10\"", 0.2f, ORect(0, 0, 1.39f, 10), {}, 0},
        {"indicator_style=\"horizontal\" x=\"0\" w=\"200\" h=\"10\"", 0.0f, ORect(0, 0, 0, 10), {}, 0},
        {"indicator_style=\"horizontal\" x=\"0\" w=\"200\" h=\"10\"", 150.0f, ORect(0, 0, 200, 10), {}, 0},
        // Vertical fills from the bottom and stays at the bottom edge.
        {"indicator_style=\"vertical\" y=\"10\" w=\"20\" h=\"50\"", 50.0f, ORect(0, 60 - 25.99f, 20, 60),
         OVector2(0, 50 - 25.99f), 0},
        {"indicator_style=\"vertical\" y=\"10\" w=\"20\" h=\"50\"", -5.0f, ORect(0, 60, 20, 60), OVector2(0, 50), 0},
        // The angle follows the percentage unclamped.
        {"indicator_style=\"rotational\" w=\"20\" h=\"50\" indicator_rotational_degree_at_0_percent=\"-90\" "
         "indicator_rotational_degree_at_100_percent=\"90\"",
         50.0f,
         ORect(0, 0, 20, 50),
         {},
         0},
        {"indicator_style=\"rotational\" w=\"20\" h=\"50\" indicator_rotational_degree_at_0_percent=\"-90\" "
         "indicator_rotational_degree_at_100_percent=\"90\"",
         150.0f,
         ORect(0, 0, 20, 50),
         {},
         180},
        {"w=\"20\" h=\"50\"", 50.0f, ORect(0, 0, 20, 50), {}, 0},
    };
    for (const auto& c : kCases) {
        // Each case builds a fresh extended sprite and reads only what SetIndicatorPercent leaves
        // in ClipRect, ClipOffset and IndicatorAngle.
        OSpriteEx sprite(ExProto(c.attributes));
        sprite.SetIndicatorPercent(c.percent);
        EXPECT_NEAR(sprite.ClipRect.TopLeft.x, c.clip.TopLeft.x, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_NEAR(sprite.ClipRect.TopLeft.y, c.clip.TopLeft.y, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_NEAR(sprite.ClipRect.BottomRight.x, c.clip.BottomRight.x, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_NEAR(sprite.ClipRect.BottomRight.y, c.clip.BottomRight.y, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_NEAR(sprite.ClipOffset.x, c.clipOffset.x, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_NEAR(sprite.ClipOffset.y, c.clipOffset.y, 1e-4) << c.attributes << " " << c.percent;
        EXPECT_FLOAT_EQ(sprite.IndicatorAngle, c.angle) << c.attributes << " " << c.percent;
    }
}

TEST_F(OSpriteTest, IndicatorsDrawTheirPartOfTheRegion) {
    OSpriteExProto* vertical =
        ExProto("indicator_style=\"vertical\" y=\"10\" w=\"20\" h=\"50\" offset_x=\"1\" offset_y=\"2\"");
    OSpriteEx filling(vertical);
    filling.SetIndicatorPercent(100);
    filling.Pos = OVector2(0, 0);
    // At 100 % the whole region 0 10 20 60 is drawn at 100 + offset (1, 2) = (101, 102). At 0 %,
    // below, a zero-height region at y 60 is moved down by the clip offset 50 to y 152.
    filling.Render(OVector2(100, 100));
    filling.SetIndicatorPercent(0);
    filling.Render(OVector2(100, 100));
    EXPECT_EQ(TakeCalls(vertical->ImageIdx),
              (Strings{"blitRegionBlendedF 0 10 20 60 101 102 0 0", "blitRegionBlendedF 0 60 20 60 101 152 0 0"}));

    // Rotational turns the whole region about position + Pos.
    OSpriteExProto* dial = ExProto(
        "indicator_style=\"rotational\" w=\"20\" h=\"50\" offset_x=\"1\" offset_y=\"2\" "
        "indicator_rotational_degree_at_100_percent=\"90\"");
    OSpriteEx turning(dial);
    // At 50 %, between 0 at 0 % and 90 at 100 %, the angle is 45, recorded as -45. The centre
    // (-11, -27) is minus offset (1, 2) minus half the 20 x 50 region.
    turning.SetIndicatorPercent(50);
    turning.Render(OVector2(100, 100));
    Parameters own;
    own.Angle = 10;
    own.Alpha = 0.5f;
    // Own parameters add their angle of 10, giving -55, and their alpha 0.5.
    turning.SetBlitExParameters(own);
    turning.Render(OVector2(100, 100));
    EXPECT_EQ(TakeCalls(dial->ImageIdx),
              (Strings{"blitRegionBlendedTransformedF 0 0 20 50 101 102 -45 1 1 0 0 -11 -27",
                       "blitRegionBlendedTransformedF 0 0 20 50 101 102 -55 1 0.5 0 0 -11 -27"}));

    OSpriteEx grid(dial);
    // Indicator sprites cannot be drawn as grid cells; the style assert fires.
    EXPECT_PART_PANIC(grid.RenderGrid(OVector2(0, 0), OSpriteProto::sGridCoord{1, 1}, 4, 2, 0, 0),
                      "OSpriteExProto::INDICATOR_NOTHING == GetProto\\(\\)->IndicatorStyle");
}

TEST_F(OSpriteTest, BlendTypesAreAppliedAndRestored) {
    const struct {
        const char* word;
        Strings around;  // before and after the blit
    } kCases[] = {
        {"normal", {}},
        {"", {}},
        {"additive", {"setBlendFactors 4 1", "setBlendFactors 4 5"}},
        {"multiply", {"setBlendFactors 2 0", "setBlendFactors 4 5"}},
        {"overlay", {"setBlendFactors 2 1", "setBlendFactors 4 5"}},
    };
    // Each blend type other than normal sets its factors before every blit, plain or grid, and
    // restores them right after; an empty word counts as normal. Grid coord (2, 1) of 2 frames in
    // 2 columns is the right half, x 10 to 20.
    for (const auto& c : kCases) {
        OSpriteExProto* proto = ExProto(std::string("w=\"20\" h=\"50\" blend_type=\"") + c.word + "\"");
        OSpriteEx sprite(proto);
        sprite.Render(OVector2(0, 0));
        sprite.RenderGrid(OVector2(0, 0), OSpriteProto::sGridCoord{2, 1}, 2, 2, 0, 0);
        Strings expected;
        for (const char* blit : {"blitRegionBlendedF 0 0 20 50 0 0 0 0", "blitRegionBlendedF 10 0 20 50 0 0 0 0"}) {
            if (!c.around.empty()) expected.push_back(c.around[0]);
            expected.push_back(blit);
            if (!c.around.empty()) expected.push_back(c.around[1]);
        }
        EXPECT_EQ(TakeCalls(proto->ImageIdx), expected) << c.word;
    }
}

TEST_F(OSpriteTest, WordsOfTheExtendedSprite) {
    // Unknown words log the file and the sprite id, and fall back to no indicator and normal
    // blending.
    OSpriteExProto* proto = ExProto("indicator_style=\"diagonal\" blend_type=\"screen\"");
    EXPECT_EQ(proto->IndicatorStyle, OSpriteExProto::INDICATOR_NOTHING);
    EXPECT_EQ(proto->BlendType, OSpriteExProto::BLEND_NORMAL);
    EXPECT_TRUE(setup.log.Contains("Unknown 'indicator_style' string in file: models/test.model, SpriteEx ID: s"));
    EXPECT_TRUE(setup.log.Contains("Unknown 'blend_type' string in file: models/test.model, SpriteEx ID: s"));

    // Empty and missing words are 0 without a message.
    const std::string before = setup.log.Text();
    OSpriteExProto* quiet = ExProto("indicator_style=\"\"");
    EXPECT_EQ(quiet->IndicatorStyle, OSpriteExProto::INDICATOR_NOTHING);
    // Searching only past the earlier log text ignores the warnings logged above.
    EXPECT_EQ(setup.log.Text().find("Unknown", before.size()), std::string::npos);
    // With the attributes missing, opacity is 1 and there is no transformation id.
    EXPECT_EQ(quiet->BlendOpacity, 1.0f);
    EXPECT_EQ(quiet->TransformationID, "");
}

TEST_F(OSpriteTest, ExtendedSpritesStartWithTheirOpacityAndTransformation) {
    // Below full opacity, the sprite starts with parameters that hold the opacity as alpha.
    OSpriteEx half(ExProto("w=\"20\" h=\"50\" blend_opacity_percent=\"50\""));
    ASSERT_NE(half.GetBlitExParameters(), nullptr);
    EXPECT_EQ(half.GetBlitExParameters()->Alpha, 0.5f);
    EXPECT_EQ(half.GetTransformations(), nullptr);

    OSpriteEx opaque(ExProto("w=\"20\" h=\"50\" blend_opacity_percent=\"100\" transformation_id=\"grow\""));
    // At 100 % no parameters are made, and a transformation id starts a list holding that
    // transformation.
    EXPECT_EQ(opaque.GetBlitExParameters(), nullptr);
    ASSERT_NE(opaque.GetTransformations(), nullptr);
    EXPECT_NE(opaque.GetTransformations()->GetTransformation("grow"), nullptr);
}

}  // namespace
