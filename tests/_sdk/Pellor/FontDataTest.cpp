/*
 * Tests font descriptor loading. FontData turns a descriptor's commands into named layers, a
 * character map and defines, and raises a message on a bad statement; most bad statements also
 * clear IsLoaded. RecordingFontData keeps every raised text, Load feeds text from memory, and Cell
 * looks up one character's entry in a layer. Later tests load loose and archived files through
 * KResource. The last tests check how FindInk narrows each glyph cell to its opaque pixels and how
 * ImageFont passes that ink on in its glyph draws.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "platform/resource/KResource.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"

using namespace Sorvik;

namespace {

// A descriptor that keeps every message it raises.
class RecordingFontData : public FontData {
public:
    std::vector<std::string> raised;
    bool Error(const std::string& text) override {
        raised.push_back(text);
        return FontData::Error(text);
    }
};

// LoadDescriptorText returns true even when a statement fails, so success is read from IsLoaded; a
// second load after a successful one returns false.
std::unique_ptr<RecordingFontData> Load(const std::string& text) {
    auto data = std::make_unique<RecordingFontData>();
    EXPECT_TRUE(data->LoadDescriptorText("fonts/test.txt", text.data(), text.size()));
    return data;
}

const LayerChar& Cell(const FontData& data, const char* layer, char c) {
    // Cells are indexed by the character's unsigned byte value, so characters above 127 never
    // index negatively.
    return data.GetLayer(layer)->cells[static_cast<uint8_t>(c)];
}

// Command words and layer names match without regard to case, as the lower-case last line and the
// "base" and "COPY" lookups show. Tags are stored upper-cased.
TEST(FontDataCommands, EveryCommandSetsItsField) {
    auto data = Load(
        "define Glyphs ('a' \"b\");\n"
        "CreateHorzSpanRectList Spans (10 20 0 30) (5 7);\n"
        "SetDefaultPointSize 24;\n"
        "SetCharMap ('x' 'y') ('a' 'b');\n"
        "CreateLayer Base;\n"
        "LayerRequireTags Base ('bold' 'Wide');\n"
        "LayerExcludeTags Base ('thin');\n"
        "LayerPointRange Base 10 -1;\n"
        "LayerSetPointSize Base 24;\n"
        "LayerSetHeight Base 40;\n"
        "LayerSetImage Base 'fonts/test.png';\n"
        "LayerSetDrawMode Base 1;\n"
        "LayerSetColorMult Base 0x80FFFFFF;\n"
        "LayerSetColorAdd Base (1 0.5 0 1);\n"
        "LayerSetAscent Base 30;\n"
        "LayerSetAscentPadding Base 2;\n"
        "LayerSetLineSpacingOffset Base -3;\n"
        "LayerSetOffset Base (4 -5);\n"
        "LayerSetCharWidths Base Glyphs (11 12);\n"
        "LayerSetSpacing Base 1;\n"
        "LayerSetCharOffsets Base ('a') ((1 6));\n"
        "LayerSetImageMap Base Glyphs Spans;\n"
        "LayerSetKerningPairs Base ('ab' 'ba') (-2 200);\n"
        "LayerSetBaseOrder Base 7;\n"
        "LayerSetCharOrders Base ('b') (-1);\n"
        "CreateLayerFrom Copy Base;\n"
        "layersetbaseorder copy 8;\n");
    ASSERT_TRUE(data->IsLoaded());
    EXPECT_EQ(data->raised, std::vector<std::string>{});
    EXPECT_EQ(data->GetDefaultPointSize(), 24);
    // Characters outside the map come back unchanged.
    EXPECT_EQ(data->MapChar('x'), 'a');
    EXPECT_EQ(data->MapChar('y'), 'b');
    EXPECT_EQ(data->MapChar('z'), 'z');

    const FontLayer& base = *data->GetLayer("base");
    EXPECT_EQ(base.owner, data.get());
    EXPECT_EQ(base.requiredTags, (std::vector<std::string>{"BOLD", "WIDE"}));
    EXPECT_EQ(base.excludedTags, std::vector<std::string>{"THIN"});
    EXPECT_EQ(base.minPointSize, 10);
    EXPECT_EQ(base.maxPointSize, -1);
    EXPECT_EQ(base.pointSize, 24);
    EXPECT_EQ(base.height, 40);
    EXPECT_EQ(base.drawMode, 1);
    // 0x80FFFFFF puts 0x80 = 128 in the top byte, read as alpha, and 255 in red, green and blue.
    EXPECT_EQ((std::vector<int>{base.colorMult.r, base.colorMult.g, base.colorMult.b, base.colorMult.a}),
              (std::vector<int>{255, 255, 255, 128}));
    // Fractions are scaled by 255 and cut: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ((std::vector<int>{base.colorAdd.r, base.colorAdd.g, base.colorAdd.b, base.colorAdd.a}),
              (std::vector<int>{255, 127, 0, 255}));
    EXPECT_EQ(base.ascent, 30);
    EXPECT_EQ(base.ascentPadding, 2);
    EXPECT_EQ(base.lineSpacingOffset, -3);
    EXPECT_EQ(base.offsetX, 4);
    EXPECT_EQ(base.offsetY, -5);
    EXPECT_EQ(base.spacing, 1);
    EXPECT_EQ(base.baseOrder, 7);

    const LayerChar& a = Cell(*data, "Base", 'a');
    const LayerChar& b = Cell(*data, "Base", 'b');
    // The span list lays rectangles side by side from x 10. 'a' takes width 5, so 'b' starts at 15
    // with width 7, and both keep y 20 and height 30.
    EXPECT_EQ((std::vector<int>{a.rectX, a.rectY, a.rectWidth, a.rectHeight}), (std::vector<int>{10, 20, 5, 30}));
    EXPECT_EQ((std::vector<int>{b.rectX, b.rectY, b.rectWidth, b.rectHeight}), (std::vector<int>{15, 20, 7, 30}));
    EXPECT_EQ(a.width, 11);
    EXPECT_EQ(b.width, 12);
    EXPECT_EQ(a.offsetX, 1);
    EXPECT_EQ(a.offsetY, 6);
    EXPECT_EQ(a.kerning['b'], -2);
    // 200 does not fit in a signed byte and wraps to 200 - 256 = -56.
    EXPECT_EQ(b.kerning['a'], -56);  // kept in 8 bits
    EXPECT_EQ(b.order, -1);
    // The image map came after the offsets: 30 + 6.
    EXPECT_EQ(base.defaultHeight, 36);

    // The copy took everything and went on by itself.
    const FontLayer& copy = *data->GetLayer("COPY");
    EXPECT_EQ(copy.baseOrder, 8);
    EXPECT_EQ(copy.requiredTags, base.requiredTags);
    EXPECT_EQ(Cell(*data, "Copy", 'b').kerning['a'], -56);
    EXPECT_EQ(data->GetLayers().size(), 2u);
}

// With the third number 0, x advances by each width: 10, then 10 + 5 = 15, then 15 + 7 = 22, while
// y 2 and height 9 repeat. A width of -1 is kept as written.
TEST(FontDataCommands, SpanListsAreDefinesOfRectangleTexts) {
    auto data = Load("CreateHorzSpanRectList R (10 2 0 9) (5 7 -1);\n"
                     "CreateHorzSpanRectList Far (2147483647 0 0 1) (1 1);\n");
    ASSERT_TRUE(data->IsLoaded());
    // The rectangles are stored as a define under the given name, which is looked up without
    // regard to case.
    EXPECT_EQ(DescParser::ElementToText(*data->GetDefine("r")), "((10, 2, 5, 9), (15, 2, 7, 9), (22, 2, -1, 9))");
    // Positions beyond the int range stop at its end.
    EXPECT_EQ(DescParser::ElementToText(*data->GetDefine("FAR")), "((2147483647, 0, 1, 1), (2147483647, 0, 1, 1))");
}

// A duplicate layer name, compared without case, is reported but leaves the descriptor loaded;
// every other case here clears IsLoaded. Integer parameters must be plain literals, so a quoted
// number or a define name fails. An unknown layer raises its own message before the type message.
TEST(FontDataMessages, EachFailureRaisesItsMessageAndStopsTheLoad) {
    struct Case {
        const char* text;
        std::vector<std::string> raised;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"Frobnicate 1", {"Unknown Command"}, false},
        {"CreateLayer", {"Invalid Number of Parameters"}, false},
        {"SetDefaultPointSize 1 2", {"Invalid Number of Parameters"}, false},
        {"CreateLayer A; LayerSetHeight A x", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetHeight A '5'", {"Invalid Paramater Type"}, false},
        {"Define N 5; CreateLayer A; LayerSetHeight A N", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetDrawMode A 2", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetColorMult A (1 1 1)", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetOffset A (1 2 3)", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetCharWidths A ('a' 'b') (1)", {"List Size Mismatch"}, false},
        {"LayerSetHeight B 1", {"Undefined Layer", "Invalid Paramater Type"}, false},
        {"CreateLayer (A)", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetHeight (A) 1", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetImageMap A ('a') (R)",
         {"Unable to Dereference \"R\"", "Invalid Paramater Type"},
         false},
        {"Define 5 x", {"Invalid Paramater Type"}, false},
        {"CreateLayer A; CreateLayer a; LayerSetHeight A 1", {"Layer Already Exists"}, true},
        {"CreateLayer A; CreateLayerFrom A a", {"Layer Already Exists"}, true},
        {"x (", {"Unterminated List"}, false},
        {"x ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))"
         "))))))))))))))))))))))))))))",
         {"Nesting Too Deep"},
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        auto data = Load(test.text);
        EXPECT_EQ(data->raised, test.raised);
        EXPECT_EQ(data->IsLoaded(), test.loaded);
    }
}

// Items are applied in order until a bad one. 'cd' is not one character, so 'a' and 'b' got their
// widths and 'e' kept 0.
TEST(FontDataMessages, ValidItemsBeforeAFailingOneAreApplied) {
    auto data = Load("CreateLayer A;\n"
                     "LayerSetCharWidths A ('a' 'b' 'cd' 'e') (1 2 3 4);\n");
    EXPECT_FALSE(data->IsLoaded());
    EXPECT_EQ(data->raised, std::vector<std::string>{"Invalid Paramater Type"});
    EXPECT_EQ(Cell(*data, "A", 'a').width, 1);
    EXPECT_EQ(Cell(*data, "A", 'b').width, 2);
    EXPECT_EQ(Cell(*data, "A", 'e').width, 0);

    // A size mismatch maps nothing at all.
    auto mismatch = Load("SetCharMap ('a' 'b') ('c')");
    EXPECT_EQ(mismatch->raised, std::vector<std::string>{"List Size Mismatch"});
    EXPECT_EQ(mismatch->MapChar('a'), 'a');
    EXPECT_EQ(mismatch->MapChar('b'), 'b');
}

TEST(FontDataMessages, WarningNamesFileLineAndStatement) {
    testsupport::LogCapture log;
    FontData data;
    const std::string text = "CreateLayer Fill;\n# a comment line\n\nLayerSetHeight\n   Shadow 3;";
    EXPECT_TRUE(data.LoadDescriptorText("fonts/title.txt", text.data(), text.size()));
    EXPECT_FALSE(data.IsLoaded());
    const std::string expected =
        "# WARNING # Sorvik::FontData::Error() - Font Descriptor Error in fonts/title.txt\r\n"
        "Undefined Layer on Line 4:\r\n\r\nLayerSetHeight\nShadow 3 : ";
    EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
    EXPECT_TRUE(log.Contains("Invalid Paramater Type on Line 4:"));
    // Loaded once, a descriptor is not loaded again.
    FontData good;
    // 13 is the length of "CreateLayer A", so no terminating zero is passed.
    EXPECT_TRUE(good.LoadDescriptorText("fonts/good.txt", "CreateLayer A", 13));
    EXPECT_TRUE(good.IsLoaded());
    EXPECT_FALSE(good.LoadDescriptorText("fonts/good.txt", "CreateLayer B", 13));
}

class FontDataFiles : public archivetest::ResourceTest {};

// The packed descriptor is put in a tar archive, scrambled with the test key and registered with
// KResource, so LoadDescriptor must read it through the archive. The loose ones are written as
// plain files.
TEST_F(FontDataFiles, MissingEmptyLooseAndArchivedFiles) {
    testsupport::LogCapture log;
    WriteTree("data", {{"fonts/empty.txt", ""}, {"fonts/loose.txt", "SetDefaultPointSize 12;\nCreateLayer A;\n"}});
    WriteTree("packed", {{"fonts/packed.txt", "SetDefaultPointSize 14;\nCreateLayer B;\n"}});
    ASSERT_TRUE(archivetest::RunProgram({"tar", "-cf", Temp / "data.pak", "fonts/packed.txt"}, Temp / "packed"));
    archivetest::ScrambleFile(Temp / "data.pak", archivetest::TestKey());
    ASSERT_EQ(KResource::addArchive((Temp / "data.pak").c_str(), archivetest::TestKey().c_str()), K_RES_OK);

    FontData missing;
    // A missing file still returns true; only the logged message and IsLoaded tell it apart.
    EXPECT_TRUE(missing.LoadDescriptor("fonts/missing.txt"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(log.Contains("Error Open File: fonts/missing.txt"));

    const size_t linesBefore = log.Lines().size();
    FontData empty;
    EXPECT_TRUE(empty.LoadDescriptor("fonts/empty.txt"));
    EXPECT_FALSE(empty.IsLoaded());
    // An empty file leaves the descriptor unloaded without writing any log line.
    EXPECT_EQ(log.Lines().size(), linesBefore);

    FontData loose;
    EXPECT_TRUE(loose.LoadDescriptor("fonts/loose.txt"));
    EXPECT_TRUE(loose.IsLoaded());
    EXPECT_EQ(loose.GetDefaultPointSize(), 12);

    FontData packed;
    EXPECT_TRUE(packed.LoadDescriptor("fonts/packed.txt"));
    EXPECT_TRUE(packed.IsLoaded());
    EXPECT_EQ(packed.GetDefaultPointSize(), 14);
    EXPECT_NE(packed.GetLayer("b"), nullptr);
}

}  // namespace

namespace {

// A 24 x 8 picture, transparent but coloured, with opaque pixels at the
// given places.
std::vector<uint32_t> InkPicture(std::initializer_list<std::pair<int, int>> opaque) {
    // Every pixel starts with a zero top byte and set colour bits, which FindInk must still treat
    // as empty; the opaque pixels set the top byte to 0xFF.
    std::vector<uint32_t> pixels(24 * 8, 0x00FFFFFFu);
    // Pixels run row by row, 24 to a row, so (x, y) sits at y * 24 + x.
    for (const auto& [x, y] : opaque) pixels[size_t(y) * 24 + x] = 0xFF102030u;
    return pixels;
}

}  // namespace

// Ink rectangles are relative to their cell. For 'a', pixels (3,4) and (5,5) span x 3..5 and y
// 4..5; one pixel more on each side gives x 2..6 and y 3..6, so (2, 3, 5, 4). In 'd', the pixel at
// (16,0) is the cell's corner and the margin is cut at the cell edge, giving (0, 0, 2, 2). Cell
// 'c' runs from x 20 to 28, past the 24-pixel width, so its sizes stay -1.
TEST(FontDataInk, CellsNarrowToTheirOpaquePixelsAndAPixelAround) {
    auto data = Load(
        "CreateLayer Base;\n"
        "LayerSetImageMap Base ('a' 'b' 'd' 'c') ((0 0 8 8) (8 0 8 8) (16 0 8 8) (20 0 8 8));\n");
    ASSERT_TRUE(data->IsLoaded());
    const std::vector<uint32_t> pixels = InkPicture({{3, 4}, {5, 5}, {16, 0}});
    // Runs after loading, given the picture's pixels, width and height.
    data->FindInk(pixels.data(), 24, 8);
    struct Case {
        char c;
        int x, y, width, height;
        const char* what;
    };
    const Case cases[] = {
        {'a', 2, 3, 5, 4, "the box around two pixels, one wider each way"},
        {'b', 0, 0, 0, 0, "transparent everywhere, however coloured: nothing to draw"},
        {'d', 0, 0, 2, 2, "a pixel in the corner: the box stays inside the cell"},
        {'c', 0, 0, -1, -1, "a cell reaching past the picture stays whole"},
    };
    for (const Case& c : cases) {
        const Rect& ink = Cell(*data, "Base", c.c).ink;
        EXPECT_EQ((std::vector<int>{ink.x, ink.y, ink.width, ink.height}),
                  (std::vector<int>{c.x, c.y, c.width, c.height}))
            << c.what;
    }
}

// Draws carry ink in picture coordinates. 'a', whose cell starts at 0, gets (2, 3, 3, 3) around
// its one pixel, while 'c', reaching past the picture, carries its whole cell (20, 0, 8, 8).
TEST(FontDataInk, GlyphDrawsCarryTheInkInThePictureBesideTheWholeCell) {
    auto* data = new FontData;
    const std::string text = "CreateLayer Base;\nLayerSetImageMap Base ('a' 'c') ((0 0 8 8) (20 0 8 8));\n";
    ASSERT_TRUE(data->LoadDescriptorText("fonts/ink.txt", text.data(), text.size()));
    // This time FindInk is reached through the font built on the loaded descriptor.
    ImageFont font(data);
    const std::vector<uint32_t> pixels = InkPicture({{3, 4}});
    font.FindInk(pixels.data(), 24, 8);
    font.CollectGlyphDraws(nullptr, 100, 50, u"ac", Color{255, 255, 255, 255}, nullptr, nullptr, nullptr);
    std::vector<std::vector<int>> draws;
    // Draws are read bucket by bucket and, within a bucket, along the next links, which is the
    // order the expected list follows.
    for (int bucket = 0; bucket < kGlyphBucketCount; ++bucket)
        for (const GlyphDraw* glyph = FirstGlyphDraw(bucket); glyph; glyph = glyph->next)
            draws.push_back({glyph->sourceX, glyph->sourceWidth, glyph->ink.x, glyph->ink.y, glyph->ink.width,
                             glyph->ink.height});
    EXPECT_EQ(draws, (std::vector<std::vector<int>>{{0, 8, 2, 3, 3, 3}, {20, 8, 20, 0, 8, 8}}));
}
