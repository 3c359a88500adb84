/*
 * Tests of the image font. Descriptor text is parsed into layers, and the layers whose tags and
 * point range match supply the metrics and widths. Laid-out text becomes glyph draws, sorted by
 * layer order into buckets that the drawing path sends as one batch. MakeFont and the
 * ImageFontFiles fixture build fonts from text or from a file, and Collected reads back the glyph
 * list of the latest layout, bucket by bucket. A change of tags or point size does not pick new
 * layers until the next measure, and clones share one reference-counted descriptor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"
#include "platform/KDuvo.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/Death.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

using namespace Sorvik;
using Strings = std::vector<std::string>;

namespace {

// Two layers over the same cells: a shadow one pixel order behind the fill,
// moved by (2, 3), drawn black with half red added and blue pulled below 0;
// the fill is 18 high with half alpha added. A third layer needs the tag
// BOLD. Letters are A, B, C and the byte 0xE9; a and b map to A and B.
const char* const kTwoLayers =
    "SetDefaultPointSize 20;\n"
    "Define Letters ('A' 'B' 'C' '\xE9');\n"
    "CreateHorzSpanRectList Cells (0 0 0 16) (10 12 8 14);\n"
    "CreateLayer Shadow;\n"
    "LayerSetImageMap Shadow Letters Cells;\n"
    "LayerSetCharWidths Shadow Letters (10 12 8 14);\n"
    "LayerSetKerningPairs Shadow ('AB') (-3);\n"
    "LayerSetBaseOrder Shadow -1;\n"
    "LayerSetAscent Shadow 12;\n"
    "LayerSetAscentPadding Shadow 2;\n"
    "LayerSetLineSpacingOffset Shadow 1;\n"
    "CreateLayerFrom Fill Shadow;\n"
    "LayerSetOffset Shadow (2 3);\n"
    "LayerSetColorMult Shadow 0xFF000000;\n"
    "LayerSetColorAdd Shadow (0.5 0 -1 0);\n"
    "LayerSetBaseOrder Fill 0;\n"
    "LayerSetAscent Fill 14;\n"
    "LayerSetAscentPadding Fill 4;\n"
    "LayerSetLineSpacingOffset Fill 3;\n"
    "LayerSetHeight Fill 18;\n"
    "LayerSetSpacing Fill 1;\n"
    "LayerSetColorAdd Fill (0 0 0 0.5);\n"
    "CreateLayer Bold;\n"
    "LayerRequireTags Bold ('bold');\n"
    "LayerSetCharWidths Bold ('A') (25);\n"
    "SetCharMap ('a' 'b') ('A' 'B');\n";

// The FontData goes to the ImageFont. The clone test shows its refCount rising to 2 with a clone
// and falling back to 1, so the fonts, not this helper, own it. A descriptor that fails to parse
// still yields a font, only an empty one.
std::unique_ptr<ImageFont> MakeFont(const std::string& text) {
    auto* data = new FontData;
    data->LoadDescriptorText("fonts/test.txt", text.data(), text.size());
    return std::make_unique<ImageFont>(data);
}

// Every collected glyph as "bucket:x,y src sx,sy,w,h rgba r,g,b,a", in
// drawing order.
Strings Collected() {
    Strings glyphs;
    // Buckets run from 0 up, so a lower layer order comes out first; within a bucket the next
    // links follow the order the glyphs were added.
    for (int bucket = 0; bucket < kGlyphBucketCount; ++bucket) {
        for (const GlyphDraw* g = FirstGlyphDraw(bucket); g; g = g->next) {
            glyphs.push_back(FormatText("%d:%d,%d src %d,%d,%d,%d rgba %d,%d,%d,%d", bucket, g->x, g->y, g->sourceX,
                                        g->sourceY, g->sourceWidth, g->sourceHeight, g->r, g->g, g->b, g->a));
        }
    }
    return glyphs;
}

// Ascent 14 and line spacing offset 3 are the fill's values, while ascent padding 2 is the
// shadow's rather than the fill's 4. Descent 4 is height 18 less ascent 14, and the line step 21
// is height 18 plus offset 3.
TEST(ImageFontMetrics, ComeFromTheActiveLayers) {
    auto font = MakeFont(kTwoLayers);
    EXPECT_EQ(font->GetPointSize(), 20);
    EXPECT_EQ(font->GetDefaultPointSize(), 20);
    EXPECT_EQ(font->GetActiveLayerCount(), 2u);
    EXPECT_EQ(font->GetAscentMetric(), 14);
    EXPECT_EQ(font->GetHeightMetric(), 18);  // the shadow's default height is 16
    EXPECT_EQ(font->GetAscentPaddingMetric(), 2);
    EXPECT_EQ(font->GetLineSpacingOffsetMetric(), 3);
    EXPECT_EQ(font->GetDescentMetric(), 4);
    EXPECT_EQ(font->GetLineStep(), 21);
    // Cells lays its spans side by side: widths 10, 12, 8, 14 starting at x 0 give x 0, 10, 22,
    // 30, each 16 high. An unknown define name gives an empty string.
    EXPECT_EQ(font->GetDefineString("cells"), "((0, 0, 10, 16), (10, 0, 12, 16), (22, 0, 8, 16), (30, 0, 14, 16))");
    EXPECT_EQ(font->GetDefineString("nothing"), "");
}

TEST(ImageFontMeasuring, WidthsKerningSpacingAndMapping) {
    auto font = MakeFont(kTwoLayers);
    struct Case {
        std::u16string text;
        int width;
    };
    // The fill gives AB as 10 + (12 - 3) + 1 = 20; a text's width is that of the widest active
    // layer, as the point range cases below show. A single character gets no spacing.
    for (const Case& test : std::vector<Case>{
             {u"A", 10},
             {u"B", 12},
             {u"AB", 20},  // B after A: 12 - 3, plus the fill's spacing
             {u"BA", 23},  // A after B: 10, plus the fill's spacing
             {u"ab", 20},
             {u"\u00E9", 14},
             {u"\u0141", 10},  // characters count by their low byte
             {u"Z", 0},
             {u"", 0}}) {
        EXPECT_EQ(font->MeasureText(test.text), test.width) << static_cast<int>(test.text.size());
    }
    // B on its own, through any single-character call, is its plain 12 with no kerning or spacing.
    // The lowercase pair goes through the char map and gives the same answer as the uppercase one.
    EXPECT_EQ(font->MeasureChar(u'B'), 12);
    EXPECT_EQ(font->MeasureCharForward(u'B'), 12);
    EXPECT_EQ(font->MeasureCharPlain('B'), 12);
    EXPECT_EQ(font->MeasureCharKerned('B', 'A'), 10);
    EXPECT_EQ(font->MeasureCharKerned('b', 'a'), 10);
}

// Tags compare without case: 'Bold' after 'bold' is refused as a duplicate, and 'BOLD' finds and
// removes it. Once active, the bold layer's A of 25 is the widest, so it sets the width.
TEST(ImageFontLayers, TagsAndPointRangesChooseLayersAtTheNextMeasure) {
    auto font = MakeFont(kTwoLayers);
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->AddTag("Bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    // Still 2, because the new tag has not yet been applied to the layer choice.
    EXPECT_EQ(font->GetActiveLayerCount(), 2u);
    EXPECT_EQ(font->MeasureText(u"A"), 25);
    EXPECT_EQ(font->GetActiveLayerCount(), 3u);
    EXPECT_TRUE(font->RemoveTag("BOLD"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(font->MeasureText(u"A"), 10);

    // From10's upper bound of -1 leaves its range open, as the 1000 case shows. Both bounds
    // include their end values: 10 and 12 each keep their layer active.
    auto ranged = MakeFont(
        "SetDefaultPointSize 10;\n"
        "CreateLayer From10; LayerPointRange From10 10 -1; LayerSetCharWidths From10 ('A') (1);\n"
        "CreateLayer Upto12; LayerPointRange Upto12 0 12; LayerSetCharWidths Upto12 ('A') (2);\n"
        "CreateLayer NotThin; LayerExcludeTags NotThin ('thin'); LayerSetCharWidths NotThin ('A') (4);\n");
    struct Case {
        int pointSize;
        bool thin;
        int width;  // the widest active layer
        size_t layers;
    };
    // At 12 with thin, From10 and Upto12 stay and NotThin drops out, giving 2 layers and a width
    // of 2. At 13 only From10 is left, with width 1; at 5 only Upto12 is left, with width 2.
    for (const Case& test : std::vector<Case>{{10, false, 4, 3}, {9, false, 4, 2}, {1000, false, 4, 2},
                                              {12, true, 2, 2}, {13, true, 1, 1}, {5, true, 2, 1}}) {
        ranged->SetPointSize(test.pointSize);
        if (test.thin) ranged->AddTag("thin");
        EXPECT_EQ(ranged->MeasureText(u"A"), test.width) << test.pointSize;
        EXPECT_EQ(ranged->GetActiveLayerCount(), test.layers) << test.pointSize;
        // Removing the tag on each pass resets the font for the next case; it just answers false
        // when no tag was added.
        ranged->RemoveTag("thin");
    }
}

TEST(ImageFontLayout, GlyphsSortIntoDrawOrderBuckets) {
    auto font = MakeFont(kTwoLayers);
    std::vector<Rect> rects;
    int width = -1;
    // The width matches MeasureText's 20. When a rect list is given it gets one rect per glyph, 4
    // here for two characters in two layers.
    font->CollectGlyphDraws(nullptr, 100, 50, u"AB", Color{200, 100, 50, 255}, nullptr, &rects, &width);
    EXPECT_EQ(width, 20);
    // Every shadow glyph before every fill glyph; red and alpha are added,
    // alpha stops at 255, blue goes below 0 until it is drawn.
    EXPECT_EQ(Collected(), (Strings{"127:102,53 src 0,0,10,16 rgba 127,0,-255,255",
                                    "127:110,53 src 10,0,12,16 rgba 127,0,-255,255",
                                    "128:100,50 src 0,0,10,16 rgba 200,100,50,255",
                                    "128:108,50 src 10,0,12,16 rgba 200,100,50,255"}));
    // Index 2 is B's shadow glyph: 110, 53 is B's fill position 108, 50 moved by the shadow offset
    // (2, 3).
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ((std::vector<int>{rects[2].x, rects[2].y, rects[2].width, rects[2].height}),
              (std::vector<int>{110, 53, 12, 16}));

    // No rect list this time. é takes the fourth cell, at x 30 and 14 wide.
    font->CollectGlyphDraws(nullptr, 0, 0, u"\u00E9", Color{255, 255, 255, 255}, nullptr, nullptr, &width);
    EXPECT_EQ(width, 14);
    EXPECT_EQ(Collected().back(), "128:0,0 src 30,0,14,16 rgba 255,255,255,255");
}

// The buckets fit order + 128, clamped at both ends: Low's 127 lands in 255, High's 200 is clamped
// there too, and Under's -300 goes to 0. Low and High share bucket 255 and alternate per character
// (x 0, 1, then 5, 6), the order in which they were added.
TEST(ImageFontLayout, OrdersBeyondTheBucketsShareTheEndBuckets) {
    auto font = MakeFont(
        "CreateLayer Low; LayerSetBaseOrder Low 127; LayerSetCharWidths Low ('A' 'B') (5 5);\n"
        "CreateLayerFrom High Low; LayerSetBaseOrder High 200; LayerSetOffset High (1 0);\n"
        "CreateLayerFrom Under Low; LayerSetBaseOrder Under -300; LayerSetOffset Under (2 0);\n");
    // RenderText fills the same glyph list that Collected reads.
    font->RenderText(nullptr, 0, 0, u"AB", Color{0, 0, 0, 0}, nullptr);
    Strings positions;
    for (const std::string& glyph : Collected()) positions.push_back(glyph.substr(0, glyph.find(' ')));
    EXPECT_EQ(positions, (Strings{"0:2,0", "0:7,0", "255:0,0", "255:1,0", "255:5,0", "255:6,0"}));
}

// With 4097 characters of width 1, the pool keeps the first kGlyphPoolSize, and the width counts
// only those, giving 4096.
TEST(ImageFontLayout, ThePoolKeeps4096Glyphs) {
    auto font = MakeFont("CreateLayer A; LayerSetCharWidths A ('A') (1);");
    int width = 0;
    font->CollectGlyphDraws(nullptr, 0, 0, std::u16string(4097, u'A'), Color{}, nullptr, nullptr, &width);
    EXPECT_EQ(GlyphDrawCount(), kGlyphPoolSize);
    EXPECT_EQ(width, 4096);
}

// One unknown command, Bogus, discards the whole descriptor, including the layer built before it.
// Every metric and width is 0 and no glyphs are laid out.
TEST(ImageFontFailure, AFailedDescriptorGivesAnEmptyFont) {
    testsupport::LogCapture log;
    auto font = MakeFont("CreateLayer A; LayerSetCharWidths A ('A') (10); LayerSetHeight A 20; Bogus;");
    EXPECT_EQ(font->GetActiveLayerCount(), 0u);
    EXPECT_EQ(font->GetHeightMetric(), 0);
    EXPECT_EQ(font->GetAscentMetric(), 0);
    EXPECT_EQ(font->GetLineStep(), 0);
    EXPECT_EQ(font->MeasureText(u"AAA"), 0);
    int width = -1;
    font->CollectGlyphDraws(nullptr, 5, 5, u"AAA", Color{}, nullptr, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(GlyphDrawCount(), 0);
}

// The clone copies the tags but shares the descriptor, whose refCount counts the fonts using it;
// the clone keeps working after the original is gone.
TEST(ImageFontSharing, CloneSharesTheDescriptorUntilBothAreGone) {
    auto font = MakeFont(kTwoLayers);
    font->AddTag("bold");
    std::unique_ptr<Font> copy(font->Clone());
    EXPECT_EQ(font->GetFontData().refCount, 2);
    auto& clone = static_cast<ImageFont&>(*copy);
    EXPECT_TRUE(clone.HasTag("bold"));
    EXPECT_EQ(clone.GetHeightMetric(), 18);
    const FontData* shared = &clone.GetFontData();
    font.reset();
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(clone.MeasureText(u"AB"), 35);  // 25 + the fill's kerned 10
}

class ImageFontFiles : public archivetest::ResourceTest {};

// WriteTree places the descriptor where the path constructor finds it. A missing file logs the
// open error and leaves an empty font that measures 0.
TEST_F(ImageFontFiles, ConstructorLoadsTheDescriptorFile) {
    testsupport::LogCapture log;
    WriteTree("data", {{"fonts/title.txt", kTwoLayers}});
    ImageFont font("fonts/title.txt");
    EXPECT_EQ(font.GetHeightMetric(), 18);
    EXPECT_EQ(font.MeasureText(u"AB"), 20);

    ImageFont missing("fonts/missing.txt");
    EXPECT_TRUE(log.Contains("Error Open File: fonts/missing.txt"));
    EXPECT_EQ(missing.MeasureText(u"AB"), 0);
}

// A layer's point size must equal the default point size. The first case fails while loading; in
// the second the sizes match, but after SetScale(2.0) the same check panics at the next measure.
TEST(ImageFontDeathTest, LayersMadeForAnotherSizePanic) {
    const char* message = "Invalid font settings in the font txt file, LayerSetPointSize yyyy xx should be equal to "
                          "SetDefaultPointSize xx";
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            MakeFont("SetDefaultPointSize 10; CreateLayer A; LayerSetPointSize A 12;");
        },
        message);
    EXPECT_PANIC(
        {
            testsupport::LogCapture log;
            auto font = MakeFont("SetDefaultPointSize 10; CreateLayer A; LayerSetPointSize A 10;");
            font->SetScale(2.0);
            font->MeasureText(u"A");
        },
        message);
}

// Drawing through a scene image over the recording picture and batch.
class ImageFontDrawing : public ::testing::Test {
protected:
    // The renderer kind and graphic maker are set before the image is built, so
    // Image->GetKGraphic() is a FakeGraphic that records calls. Calls made while loading are
    // cleared so each test sees only its drawing, and the engine's Batch is the fake batch the
    // tests read.
    void SetUp() override {
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KDuvo::setMakers(K_RENDERER_OPENGL, [] { return static_cast<KGraphic*>(new testsupport::FakeGraphic); },
                         nullptr);
        OGraphicsEngine::New()->Batch = Batch = new testsupport::FakeBatch;
        Image = std::make_unique<OImage>(1366, 854);
        ASSERT_TRUE(Image->Load("fonts/test.png"));
        Graphic().calls.clear();
        // Registering the image gives the index that DrawStringWithImage takes.
        ImageIdx = OResourceManager::New()->ImageCollection.Add(Image.get());
    }
    void TearDown() override {
        // The image is the test's own: out of the collection before the
        // manager goes (there is no engine to delete it through).
        OResourceManager::G()->ImageCollection.Remove(ImageIdx);
        OResourceManager::Delete();
        Image.reset();
        OGraphicsEngine::Delete();
        KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    }
    // The cast holds only because SetUp's maker builds FakeGraphic objects.
    testsupport::FakeGraphic& Graphic() { return *static_cast<testsupport::FakeGraphic*>(Image->GetKGraphic()); }

    testsupport::LogCapture Log;
    testsupport::FakeBatch* Batch = nullptr;
    std::unique_ptr<OImage> Image;
    OIdx ImageIdx;
};

// Source regions are given as corners: x 0..10, 10..22 and 30..44, all 0..16 high. The third
// shadow glyph is at 123, which is é's fill x of 121 plus 2, where 121 = 108 + 12 + spacing 1.
// Each glyph gets one setModulateColor, in the same order as the regions.
TEST_F(ImageFontDrawing, OneBatchInDrawOrderWithClampedColours) {
    auto font = MakeFont(kTwoLayers);
    DrawStringWithImage("AB\xE9", *font, ImageIdx, 100, 50, 1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(Batch->calls, (Strings{"beginBatch", "addRegion 0 0 10 16 102 53 0 0", "addRegion 10 0 22 16 110 53 0 0",
                                     "addRegion 30 0 44 16 123 53 0 0", "addRegion 0 0 10 16 100 50 0 0",
                                     "addRegion 10 0 22 16 108 50 0 0", "addRegion 30 0 44 16 121 50 0 0",
                                     "endBatch"}));
    EXPECT_EQ(Batch->bound, Image->GetKGraphic());
    // Shadow: 127 red, blue below 0 drawn as 0; fill: 255, 127, 0 and alpha
    // 382 drawn as 1.
    const std::string shadow = "setModulateColor 0.498039 0 0 1";
    const std::string fill = "setModulateColor 1 0.498039 0 1";
    EXPECT_EQ(Graphic().calls, (Strings{shadow, shadow, shadow, fill, fill, fill}));
}

using ImageFontDrawingDeathTest = ImageFontDrawing;

// ImageIdx + 1 names no image in the collection, so the draw panics instead of drawing.
TEST_F(ImageFontDrawingDeathTest, AnIndexThatIsNotAnImageIsFatal) {
    auto font = MakeFont(kTwoLayers);
    EXPECT_PANIC(DrawStringWithImage("A", *font, ImageIdx + 1, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f), "invalid index");
}

}  // namespace
