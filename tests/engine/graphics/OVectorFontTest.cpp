/*
 * Tests OVectorFont against a TrueType file that the fixture links in. Loading at a size from 1 to
 * 512 records the file name and size, and sets a height equal to what TrueText reports. A file
 * that fails to open, or a size outside that range, leaves TrueText empty, so measuring gives 0
 * and Draw queues nothing. Draw is checked through the calls recorded on the fake page graphic and
 * through the fixture's text-batch calls.
 */
#include "engine/graphics/OVectorFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/KTrueText.h"
#include "tests/engine/graphics/FontFixture.h"

using Strings = std::vector<std::string>;

namespace {

using OVectorFontTest = font_test::FontFixture;

TEST_F(OVectorFontTest, LoadsAtItsSizeAndMeasures) {
    LinkTrueType("fonts/sans.ttf");
    OVectorFont small(16), large(24);
    ASSERT_TRUE(small.Load("fonts/sans.ttf"));
    ASSERT_TRUE(large.Load("fonts/sans.ttf"));
    EXPECT_STREQ(large.GetFileName(), "fonts/sans.ttf");
    EXPECT_EQ(large.GetSize(), 24);
    EXPECT_EQ(large.GetHeight(), large.TrueText->getFontHeight());
    EXPECT_GT(large.GetHeight(), small.GetHeight());
    EXPECT_GT(large.GetWidth("Wistmere"), small.GetWidth("Wistmere"));
    // Widths add up: the doubled word measures exactly twice the single one.
    EXPECT_EQ(large.GetWidth("WistmereWistmere"), 2 * large.GetWidth("Wistmere"));
}

TEST_F(OVectorFontTest, AFontThatDoesNotOpenLoadsNothing) {
    Write("fonts/broken.ttf", "not a font");
    for (const char* file : {"fonts/missing.ttf", "fonts/broken.ttf"}) {
        OVectorFont font(20);
        EXPECT_FALSE(font.Load(file)) << file;
        EXPECT_FALSE(font.TrueText);
        // Without TrueText, measuring falls back to 0 rather than failing.
        EXPECT_EQ(font.GetWidth("text"), 0);
        EXPECT_EQ(font.GetHeight(), 0);
        // Drains calls left by earlier steps, so the check after Draw sees only what Draw itself
        // queued.
        TakeTextBatchCalls();
        font.Draw("text", OVector2(1, 2), 1, 1, 1, 1, 1);
        EXPECT_TRUE(TakeTextBatchCalls().empty());
    }
}

TEST_F(OVectorFontTest, SizesOutsideOneTo512FailTheLoad) {
    LinkTrueType("fonts/sans.ttf");
    for (int size : {-1, 0, 513, 100000}) {
        OVectorFont font(size);
        EXPECT_FALSE(font.Load("fonts/sans.ttf")) << size;
        EXPECT_FALSE(font.TrueText) << size;
        EXPECT_EQ(font.GetHeight(), 0) << size;
    }
    // Both ends of the range load, so the bounds 1 and 512 are inclusive.
    for (int size : {1, 512}) EXPECT_TRUE(OVectorFont(size).Load("fonts/sans.ttf")) << size;
}

TEST_F(OVectorFontTest, DrawMultipliesTheAlphaIntoTheTextColour) {
    LinkTrueType("fonts/sans.ttf");
    OVectorFont font(20);
    ASSERT_TRUE(font.Load("fonts/sans.ttf"));
    auto* page = static_cast<testsupport::FakeGraphic*>(font.TrueText->getPage(0));
    ASSERT_NE(page, nullptr);
    // Cleared after Load so that the first recorded call is the one Draw makes.
    page->calls.clear();
    TakeTextBatchCalls();
    font.Draw("Hi", OVector2(10.9f, -3.7f), 1, 0.5f, 0.25f, 0.8f, 0.5f);
    ASSERT_FALSE(page->calls.empty());
    // The colour's alpha 0.8 times the final factor 0.5 gives 0.4; red, green and blue pass
    // through unchanged.
    EXPECT_EQ(page->calls.front(), "setModulateColor 1 0.5 0.25 0.4");
    EXPECT_FALSE(TakeTextBatchCalls().empty());
}

}  // namespace
