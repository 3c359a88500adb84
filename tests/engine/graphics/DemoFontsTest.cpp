// The demo's fonts, as "fonts.xml" names them, load through the resource
// manager from their committed files.
#include <gtest/gtest.h>

#include <string>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "engine/_include/IImageFont.h"
#include "engine/_include/IVectorFont.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OImageFont.h"
#include "tests/engine/graphics/FontFixture.h"

namespace {

class DemoFontsTest : public font_test::FontFixture {
protected:
    // This runs after FontFixture's constructor, so it replaces the fixture's temporary home with
    // the demo folder in the source tree. Font properties are loaded before any test asks for an
    // id.
    DemoFontsTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
        OFileSystem::AddDataDirectory("data");
        OMessageResources::G()->LoadFontProperties();
    }

    // The image font of a font id, held by the test until the manager goes.
    static OImageFont& ImageFont(const char* id) {
        // A wrong font type is reported without stopping the test. The id's file is looked up, and
        // the AddRef keeps the font alive so the returned reference stays valid. The collection
        // entry is then cast down to OImageFont.
        const OMessageResources::sFontProperties properties = OMessageResources::G()->GetFontProperties(id);
        EXPECT_EQ(properties.FontType, OMessageResources::sFontProperties::FONTTYPE_IMAGE) << id;
        OResourceManager* manager = OResourceManager::G();
        const OIdx idx = manager->GetImageFontIdx(properties.File.c_str());
        manager->AddRefImageFont(idx);
        return *static_cast<OImageFont*>(manager->ImageFontCollection[idx]);
    }
};

TEST_F(DemoFontsTest, EveryFontOfFontsXmlLoads) {
    const OMessageResources::sFontProperties vector = OMessageResources::G()->GetFontProperties("demo_vector");
    OResourceManager* manager = OResourceManager::G();
    // A vector font is looked up by its file and its pixel height together.
    const OIdx vectorIdx = manager->GetVectorFontIdx(vector.File.c_str(), vector.HeightInPixels);
    ASSERT_TRUE(vectorIdx.IsValid());
    manager->AddRefVectorFont(vectorIdx);
    // A height of at least 24 and an eight-letter word wider than 60 pixels show the font's real
    // metrics were read.
    EXPECT_GE(manager->VectorFontCollection[vectorIdx]->GetHeight(), 24);
    EXPECT_GT(manager->VectorFontCollection[vectorIdx]->GetWidth("Wistmere"), 60);

    OImageFont& layered = ImageFont("demo_image");
    ASSERT_TRUE(layered.PellorFont);
    EXPECT_EQ(layered.PellorFont->GetActiveLayerCount(), 3u) << "shadow, outline and fill";
    EXPECT_EQ(layered.GetHeight(), 26);
    // The descriptor's kerning tightens "AV".
    EXPECT_LT(layered.GetWidth("AV"), layered.GetWidth("A") + layered.GetWidth("V"));
    // No kerning applies around the apostrophe, so "It's" measures exactly the sum of its parts.
    EXPECT_EQ(layered.GetWidth("It's"), layered.GetWidth("It") + layered.GetWidth("'") + layered.GetWidth("s"));

    OImageFont& table = ImageFont("demo_table");
    ASSERT_TRUE(table.Text);
    // Both page images are valid, so this font spans at least two pages, each loaded.
    EXPECT_TRUE(table.PageImageIdx[0].IsValid());
    EXPECT_TRUE(table.PageImageIdx[1].IsValid());
    EXPECT_GT(table.GetWidth("Wistmere"), 60);
    EXPECT_EQ(table.GetHeight(), 28) << "the file's height is above its glyphs'";

    OImageFont& bitmap = ImageFont("demo_bmfont");
    ASSERT_TRUE(bitmap.Text);
    EXPECT_TRUE(bitmap.PageImageIdx[1].IsValid());
    // The four kerning pairs read from the font's file.
    EXPECT_EQ(bitmap.Text->kerningPairs.size(), 4u);
    EXPECT_LT(bitmap.GetWidth("AV"), bitmap.GetWidth("A") + bitmap.GetWidth("V"));
    EXPECT_GT(bitmap.GetHeight(), 20);

    // Every page was a file of its own, none the stand-in picture.
    EXPECT_EQ(manager->DummyImageIdx, -1);
    // No load along the way logged a warning.
    EXPECT_FALSE(setup.log.Contains("WARNING")) << setup.log.Text();
}

}  // namespace
