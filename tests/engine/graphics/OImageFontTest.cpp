/*
 * Tests OImageFont loading from three sources: VantikFont xml tables, AngelCode-style fnt files,
 * and layered png fonts with a txt descriptor beside them. The AngelCode, Char and Vantik helpers
 * build font files as strings, and the FontFixture's Write puts them on disk. Each test loads a
 * fresh OImageFont and checks its glyph table, page images, the KText globals and the log. Fatal
 * faults are checked with EXPECT_FONT_PANIC, whose patterns are regular expressions, and with
 * LineBeforePanic, which returns the log line written just before the panic. The second fixture
 * writes one layered font per test and checks measuring and drawing through the graphics engine's
 * batch.
 */
#include "engine/graphics/OImageFont.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "tests/engine/graphics/FontFixture.h"

using Strings = std::vector<std::string>;

namespace {

// An fnt file of one page and the given "info" attributes, chars and extra
// elements.
std::string AngelCode(const std::string& info, const std::string& chars, const std::string& extra = "") {
    // The common lineHeight is fixed at 18, which AngelCodeSizesAddToTheTruncatedCorner expects
    // back as the font height.
    return "<?xml version=\"1.0\"?>\n<font><info face=\"t\" " + info +
           "/><common lineHeight=\"18\"/><pages><page id=\"0\" file=\"page0.png\"/></pages><chars>" + chars +
           "</chars>" + extra + "</font>";
}

// Every glyph is put on page 0, the only page AngelCode declares.
std::string Char(int id, const std::string& attributes) {
    return "<char id=\"" + std::to_string(id) + "\" page=\"0\" " + attributes + "/>";
}

// An xml font whose first glyph is `glyphHeight` high.
std::string Vantik(const std::string& rootAttributes, int glyphHeight) {
    // Declares planes 0 and 2 but not 1. Glyph 'A' sits on plane 2 with fractional coordinates,
    // and its sy2 is 2 + glyphHeight so that sy2 - sy1 equals glyphHeight. For example, 12 gives
    // sy1 2 and sy2 14. Glyph 'B' is a 9 x 9 glyph on plane 0 with advance 9.
    return "<?xml version=\"1.0\"?>\n<VantikFont " + rootAttributes +
           "><ImagePlanes><plane id=\"0\" path=\"page0.png\"/><plane id=\"2\" path=\"page2.png\"/></ImagePlanes>"
           "<FontTable><char code=\"65\" graphic_id=\"2\" sx1=\"4.9\" sy1=\"2\" sx2=\"14\" sy2=\"" +
           std::to_string(2 + glyphHeight) +
           "\" advance=\"11.8\" x_offset=\"-1.5\" y_offset=\"3\"/>"
           "<char code=\"66\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"9\" advance=\"9\" "
           "x_offset=\"0\" y_offset=\"0\"/></FontTable></VantikFont>";
}

class OImageFontTest : public font_test::FontFixture {
protected:
    // Writes both plane files Vantik names; no page1.png exists.
    OImageFontTest() {
        Write("fonts/page0.png", "p");
        Write("fonts/page2.png", "p");
    }

    // The glyph record of a code in the table the font built.
    static const KTextGlyph& Glyph(const OImageFont& font, int code) {
        // Walks the table until an entry with code 0, which ends it. A missing code records a
        // failure and still returns the first entry, so the caller always gets a reference.
        for (const KTextGlyph* glyph = font.VantikGlyphsArray.get(); glyph->code; ++glyph)
            if (glyph->code == code) return *glyph;
        ADD_FAILURE() << "no glyph " << code;
        return font.VantikGlyphsArray[0];
    }
};

TEST_F(OImageFontTest, ExtensionsAreComparedExactly) {
    // ".XML" is rejected although ".xml" loads, and a name with no extension is rejected too.
    Write("fonts/menu.XML", Vantik("", 10));
    OImageFont font;
    EXPECT_FONT_PANIC(font.Load("fonts/menu.XML"), "Invalid extension in font filename: fonts/menu.XML");
    EXPECT_FONT_PANIC(font.Load("fonts/menu"), "Invalid extension in font filename: fonts/menu");
}

TEST_F(OImageFontTest, XmlTableFillsGlyphsPagesAndTheTextSettings) {
    // Both globals are preset to other values so the checks below show that Load sets them.
    KText::defaultEncoding = KTEXT_ENC_BYTE;
    KText::extendedGlyphs = false;
    // The file's height of 0 lets the table's glyph height of 12 decide.
    Write("fonts/table.xml", Vantik("kerning=\"2\" height=\"0\"", 12));
    OImageFont font;
    ASSERT_TRUE(font.Load("fonts/table.xml"));
    EXPECT_EQ(KText::defaultEncoding, KTEXT_ENC_UTF8);
    EXPECT_TRUE(KText::extendedGlyphs);

    const KTextGlyph& a = Glyph(font, 'A');
    EXPECT_EQ(a.page, 2);
    // Fractions are cut toward zero: sx1 4.9 becomes 4, advance 11.8 becomes 11, x_offset -1.5
    // becomes -1.
    EXPECT_EQ(a.sx1, 4);
    EXPECT_EQ(a.sx2, 14);
    EXPECT_EQ(a.advance, 11);
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.yOffset, 3);
    EXPECT_EQ(a.height, 12);
    // An xml table fills only VantikGlyphsArray and leaves Glyphs empty.
    EXPECT_TRUE(font.Glyphs.empty());

    OResourceManager* manager = OResourceManager::G();
    EXPECT_TRUE(font.PageImageIdx[0].IsValid());
    EXPECT_TRUE(font.PageImageIdx[2].IsValid());
    // Plane 1 was never declared, so its slot holds no image.
    EXPECT_FALSE(font.PageImageIdx[1].IsValid());
    // The font holds the page image's only reference.
    EXPECT_EQ(manager->GetImage(font.PageImageIdx[2])->GetRefCount(), 1);
    // Each page's extra advance is the file's kerning: 9 + 2 per glyph.
    EXPECT_EQ(font.GetWidth("BB"), 22);
    EXPECT_EQ(font.GetHeight(), 12);
}

TEST_F(OImageFontTest, HeightIsTheLargerOfTheFilesAndTheTables) {
    struct Case {
        const char* height;
        int expected;
    };
    // The table's glyph is 24 high. A file height of 30 wins, 20 loses to 24, and 24.9 is cut to
    // 24.
    for (const Case& c : {Case{"30", 30}, Case{"20", 24}, Case{"24.9", 24}}) {
        Write("fonts/h.xml", Vantik(std::string("height=\"") + c.height + "\"", 24));
        OImageFont font;
        font.Load("fonts/h.xml");
        EXPECT_EQ(font.GetHeight(), c.expected) << c.height;
    }
}

TEST_F(OImageFontTest, AngelCodePaddingWidensOnlyWithAComma) {
    struct Case {
        const char* padding;
        int advance;
    };
    int index = 0;
    // xadvance 7.9 is cut to 7. The expected advances add the first padding number when a comma is
    // present: 7 + 2 = 9 and 7 - 1 = 6. A lone "4" leaves 7.
    for (const Case& c : {Case{"2,1,2,1", 9}, Case{"4", 7}, Case{"-1,0,0,0", 6}}) {
        const std::string file = "fonts/p" + std::to_string(index++) + ".fnt";
        Write(file, AngelCode(std::string("padding=\"") + c.padding + "\"", Char(65, "x=\"0\" y=\"0\" width=\"5\" "
                                                                                    "height=\"9\" xadvance=\"7.9\"")));
        OImageFont font;
        font.Load(file.c_str());
        EXPECT_EQ(Glyph(font, 'A').advance, c.advance) << c.padding;
    }
}

TEST_F(OImageFontTest, AngelCodeSizesAddToTheTruncatedCorner) {
    // The corner is truncated first and the truncated sizes are added to it: x 10.7 gives 10, and
    // width 5.6 gives 5, so sx2 is 15. Likewise y 3.2 gives 3, and height 8.9 gives 8, so sy2 is
    // 11. The offsets -2.7 and 4.2 become -2 and 4.
    Write("fonts/c.fnt", AngelCode("padding=\"0,0,0,0\"", Char(66, "x=\"10.7\" y=\"3.2\" width=\"5.6\" height=\"8.9\" "
                                                                  "xoffset=\"-2.7\" yoffset=\"4.2\" xadvance=\"6\"")));
    OImageFont font;
    font.Load("fonts/c.fnt");
    const KTextGlyph& b = Glyph(font, 'B');
    EXPECT_EQ(b.sx1, 10);
    EXPECT_EQ(b.sx2, 15);
    EXPECT_EQ(b.sy1, 3);
    EXPECT_EQ(b.sy2, 11);
    EXPECT_EQ(b.xOffset, -2);
    EXPECT_EQ(b.yOffset, 4);
    // "lineHeight" is the height unless the table's is larger.
    EXPECT_EQ(font.GetHeight(), 18);
}

TEST_F(OImageFontTest, AngelCodeKerningsAreOptionalAndKeepTheirFirstAmount) {
    const std::string chars =
        Char(65, "x=\"0\" y=\"0\" width=\"5\" height=\"9\" xoffset=\"0\" yoffset=\"0\" xadvance=\"6\"");
    // A kerning attribute with no kernings element leaves the pair map empty, sets Kerning to 1,
    // and logs no warning.
    Write("fonts/plain.fnt", AngelCode("padding=\"0,0,0,0\" kerning=\"1\"", chars));
    {
        OImageFont font;
        font.Load("fonts/plain.fnt");
        EXPECT_TRUE(font.Text->kerningPairs.empty());
        EXPECT_EQ(font.Kerning, 1.0f);
        EXPECT_FALSE(setup.log.Contains("WARNING")) << setup.log.Text();
    }
    Write("fonts/kerned.fnt",
          AngelCode("padding=\"0,0,0,0\"", chars,
                    "<kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/>"
                    "<kerning first=\"65\" second=\"86\" amount=\"-5\"/>"
                    "<kerning first=\"84\" second=\"111\" amount=\"-1\"/></kernings>"));
    OImageFont font;
    font.Load("fonts/kerned.fnt");
    // The pair 65, 86 appears twice; only its first amount, -2, is kept.
    EXPECT_EQ(font.Text->kerningPairs, (std::map<std::pair<int, int>, int>{{{65, 86}, -2}, {{84, 111}, -1}}));
}

TEST_F(OImageFontTest, BrokenGlyphTablesPanic) {
    struct Case {
        const char* file;
        std::string text;
        const char* pattern;
    };
    const std::string chars = Char(65, "x=\"0\" y=\"0\" width=\"5\" height=\"9\" xadvance=\"6\"");
    // The faults covered are a page id beyond KTEXT_MAXPAGES, a page picture that does not exist,
    // a missing chars element, an empty chars element, a VantikFont without ImagePlanes, and an
    // xml file whose root is not VantikFont.
    const Case cases[] = {
        {"fonts/page8.fnt",
         "<font><pages><page id=\"8\" file=\"page0.png\"/></pages><chars>" + chars + "</chars></font>",
         "numPage >= 0 && numPage < KTEXT_MAXPAGES"},
        {"fonts/gone.fnt",
         "<font><pages><page id=\"0\" file=\"gone.png\"/></pages><chars>" + chars + "</chars></font>",
         "Missing file: fonts/gone.png"},
        {"fonts/nochars.fnt", "<font><pages><page id=\"0\" file=\"page0.png\"/></pages></font>",
         "Missing element 'chars' in font file: fonts/nochars.fnt"},
        {"fonts/emptychars.fnt", "<font><pages><page id=\"0\" file=\"page0.png\"/></pages><chars/></font>",
         "charElement.GetElement\\(\\)"},
        {"fonts/noplanes.xml", "<VantikFont><FontTable/></VantikFont>",
         "Missing element 'ImagePlanes' in font file: fonts/noplanes.xml"},
        {"fonts/wrongroot.xml", "<font/>", "xmlData"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        OImageFont font;
        EXPECT_FONT_PANIC(font.Load(c.file), c.pattern);
    }
}

// Whatever the fatal text says, the line before it names the font file (and
// the page's id where a page is at fault).
TEST_F(OImageFontTest, FatalFontFaultsNameTheFileFirst) {
    const std::string chars = Char(65, "x=\"0\" y=\"0\" width=\"5\" height=\"9\" xadvance=\"6\"");
    // The same faults as above (except the missing chars element), now checked for the
    // damaged-data line. The page id follows "ID: " only where a page caused the fault; otherwise
    // nothing follows it.
    const struct {
        const char* file;
        std::string text;
        const char* named;
    } cases[] = {
        {"fonts/page8.fnt", "<font><pages><page id=\"8\" file=\"page0.png\"/></pages><chars>" + chars + "</chars></font>",
         "fonts/page8.fnt, ID: 8"},
        {"fonts/gone.fnt", "<font><pages><page id=\"0\" file=\"gone.png\"/></pages><chars>" + chars + "</chars></font>",
         "fonts/gone.fnt, ID: 0"},
        {"fonts/emptychars.fnt", "<font><pages><page id=\"0\" file=\"page0.png\"/></pages><chars/></font>",
         "fonts/emptychars.fnt, ID: "},
        {"fonts/noplanes.xml", "<VantikFont><FontTable/></VantikFont>", "fonts/noplanes.xml, ID: "},
        {"fonts/wrongroot.xml", "<font/>", "fonts/wrongroot.xml, ID: "},
    };
    for (const auto& c : cases) {
        Write(c.file, c.text);
        OImageFont font;
        const std::string line = testsupport::LineBeforePanic(setup.log, [&] { font.Load(c.file); });
        EXPECT_NE(line.find(std::string("# WARNING # ")), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("Damaged data in file: ") + c.named), std::string::npos) << line;
    }
}

TEST_F(OImageFontTest, SecondLoadIntoTheSameFontPanics) {
    Write("fonts/table.xml", Vantik("", 10));
    OImageFont font;
    font.Load("fonts/table.xml");
    // A font object loads once: the second Load finds VantikGlyphsArray already filled.
    EXPECT_FONT_PANIC(font.Load("fonts/table.xml"), "!VantikGlyphsArray");
}

TEST_F(OImageFontTest, DrawSetsTheColourAndDrawsTheGlyphsAtThePosition) {
    Write("fonts/table.xml", Vantik("", 10));
    OImageFont font;
    font.Load("fonts/table.xml");
    // Drains earlier calls so only those made by Draw are compared.
    TakeTextBatchCalls();
    TakePictureCalls(font.PageImageIdx[0]);
    // The expected alpha 0.4 is the last two arguments multiplied, 0.8 × 0.5, after the colour 1,
    // 0.5, 0.25.
    font.Draw("B", OVector2(100.5f, 40), 1, 0.5f, 0.25f, 0.8f, 0.5f);
    EXPECT_EQ(TakePictureCalls(font.PageImageIdx[0]), (Strings{"setModulateColor 1 0.5 0.25 0.4"}));
    // The glyph comes from its own page through the shared text batch.
    EXPECT_EQ(TakeTextBatchCalls(), (Strings{"beginBatch", "endBatch"}));
    // 'B' lies on plane 0, so page 0's picture is the one bound to the shared batch.
    EXPECT_EQ(static_cast<testsupport::FakeBatch*>(KTextFace::sharedBatch)->bound,
              OResourceManager::G()->GetImage(font.PageImageIdx[0])->GetKGraphic());
}

// A layered font: the png is the one picture, its descriptor beside it.
class OPellorFontTest : public font_test::FontFixture {
protected:
    OPellorFontTest() {
        Write("fonts/layered.png", "p");
        // 'A' takes the region 0 0 8 12 and 'B' takes 8 0 9 12, with widths 8 and 9. So "AB"
        // measures 8 + 9 = 17, and the height is 12.
        Write("fonts/layered.txt",
              "CreateLayer Fill; LayerSetImageMap Fill ('A' 'B') ((0 0 8 12) (8 0 9 12));\n"
              "LayerSetCharWidths Fill ('A' 'B') (8 9);\n");
    }
    // Layered fonts draw through the engine's Batch rather than the shared text batch.
    static testsupport::FakeBatch& ImageBatch() {
        return *static_cast<testsupport::FakeBatch*>(OGraphicsEngine::G()->Batch);
    }
};

TEST_F(OPellorFontTest, PngFontsMeasureAndDrawThroughTheirPicture) {
    OImageFont font;
    ASSERT_TRUE(font.Load("fonts/layered.png"));
    ASSERT_TRUE(font.PellorFont);
    // The font holds the picture's only reference.
    EXPECT_EQ(OResourceManager::G()->GetImage(font.ImageIdx)->GetRefCount(), 1);
    EXPECT_EQ(font.GetWidth("AB"), 17);
    EXPECT_EQ(font.GetHeight(), 12);

    ImageBatch().calls.clear();
    // The x position 10.9 is drawn at 10, as the recorded addRegion shows.
    font.Draw("A", OVector2(10.9f, 20), 1, 1, 1, 1, 1);
    EXPECT_EQ(ImageBatch().calls, (Strings{"beginBatch", "addRegion 0 0 8 12 10 20 0 0", "endBatch"}));

    // Without its picture the font draws nothing at all.
    ImageBatch().calls.clear();
    const OIdx image = font.ImageIdx;
    // An index of -1 marks the font as having no picture; the old index is put back so the font
    // ends the test holding its picture.
    font.ImageIdx = -1;
    font.Draw("A", OVector2(10, 20), 1, 1, 1, 1, 1);
    EXPECT_TRUE(ImageBatch().calls.empty());
    font.ImageIdx = image;
}

TEST_F(OPellorFontTest, APngFontWithoutItsPicturePanicsBeforeItsDescriptorIsRead) {
    // The descriptor is deliberately unreadable, so reading it would log "Font Descriptor Error".
    Write("fonts/lost.txt", "Broken(");
    OImageFont font;
    // Turns the process exit into a ProcessExit exception so the font's state can be checked after
    // the panic.
    testsupport::ScopedExitThrows exits;
    EXPECT_THROW(font.Load("fonts/lost.png"), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("Missing file: fonts/lost.png"));
    EXPECT_FALSE(setup.log.Contains("Font Descriptor Error")) << setup.log.Text();
    // The failed load leaves the font unmarked as layered and without an image index.
    EXPECT_FALSE(font.PellorFont);
    EXPECT_EQ(font.ImageIdx, -1);
}

TEST_F(OPellorFontTest, AMissingPictureIsNamedBeforeTheFatalText) {
    OImageFont font;
    const std::string line = testsupport::LineBeforePanic(setup.log, [&] { font.Load("fonts/lost.png"); });
    EXPECT_NE(line.find("Damaged data in file: fonts/lost.png, ID: "), std::string::npos) << line;
}

TEST_F(OPellorFontTest, FontsLeftAtShutDownGiveBackTheirPictures) {
    OResourceManager* manager = OResourceManager::G();
    // The font is looked up by its png name and given an extra reference, so it is still held when
    // the manager is deleted.
    const OIdx idx = manager->GetImageFontIdx("fonts/layered.png");
    manager->AddRefImageFont(idx);
    // The manager goes with the font still held: the font lets go of its
    // picture while the picture is still there.
    OResourceManager::Delete();
    EXPECT_TRUE(setup.log.Contains("RefCount = 1"));
    // A new manager is made so the code that runs after this test still finds one.
    OResourceManager::New();
}

}  // namespace
