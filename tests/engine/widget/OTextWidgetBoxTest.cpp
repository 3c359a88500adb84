/*
 * Tests OTextWidgetBox, which cuts a text into rows that fit a box width and records each row's
 * properties. It then makes one OTextWidget per row under a parent and places the rows as a single
 * block by their alignment. A single OTextWidget is tested as well. CalculateNumRows comes before
 * CreateTextWidgets, and SetPos, SetVisible and FadeOut then act on every row widget. The fixture
 * writes an image font with 10-wide, 20-high glyphs, a vector font copied from the system and one
 * message text, so widths can be traced by counting characters.
 */
#include "engine/widget/OTextWidgetBox.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/OCore.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OTextWidget.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace widget_test {
namespace {

const std::string kWhite = "color_r=\"255\" color_g=\"255\" color_b=\"255\"";

// Copied into the test data as the "mono" font.
const char* const kSystemMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A glyph table whose 'a', 'b', 'c' and space advance 10 and stand 20 high.
std::string GlyphTable() {
    // Every glyph advances 10 and stands 20 high, so a width is 10 per character: "abc abc" is 70.
    std::string table =
        "<VantikFont kerning=\"0\" height=\"20\"><ImagePlanes><plane id=\"0\" path=\"table0.png\"/></ImagePlanes>"
        "<FontTable>";
    for (int code : {32, 97, 98, 99}) {
        table += "<char code=\"" + std::to_string(code) +
                 "\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"20\" advance=\"10\" x_offset=\"0\" "
                 "y_offset=\"0\"/>";
    }
    return table + "</FontTable></VantikFont>";
}

std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fonts: "t20" the glyph table above, "mono" DejaVu Sans Mono at 20 pixels.
// Message texts: "short" = "abc abc".
class TextBoxTest : public WidgetLayoutFixture {
protected:
    TextBoxTest() {
        Data.Write("fonts.xml",
                   "<fonts><font id=\"t20\" file=\"fonts/t20.xml\" font_type=\"image\" " + kWhite +
                       "/><font id=\"mono\" file=\"fonts/DejaVuSansMono.ttf\" font_type=\"vector\" "
                       "height_in_pixels=\"20\" " +
                       kWhite + "/></fonts>");
        Data.Write("fonts/t20.xml", GlyphTable());
        Data.Write("fonts/table0.png", "p");
        Data.Write("fonts/DejaVuSansMono.ttf", FileBytes(kSystemMono));
        Data.Write("message_texts.xml", "<messages><text id=\"short\" t=\"abc abc\"/></messages>");
        // The resource manager deletes the message resources with itself.
        OMessageResources* messages = OMessageResources::Exists() ? OMessageResources::G() : OMessageResources::New();
        // Texts and fonts are reloaded in every test so the files just written take effect even
        // when the resources already existed.
        messages->LoadMessageTexts();
        messages->LoadFontProperties();
    }
    // Tests switch OCore::Language, so the value saved at construction is put back here.
    ~TextBoxTest() override { OCore::Language = SavedLanguage; }

    static OTextProto::sTextProtoProperties Props(const char* text, int32_t align, float blitY,
                                                  int32_t type = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT,
                                                  const char* font = "t20") {
        OTextProto::sTextProtoProperties properties;
        properties.TextType = type;
        properties.Text = text;
        properties.FontID = font;
        properties.Align = align;
        // Every row starts at x 100; each test chooses the y.
        properties.Blit = OVector2(100.0f, blitY);
        return properties;
    }

    int Warnings() const { return static_cast<int>(Log.Warnings().size()); }

    // Member initializers run before the constructor body, so this captures the language in effect
    // before any test changes it.
    std::string SavedLanguage = OCore::Language;
};

TEST_F(TextBoxTest, AFittingTextKeepsItsTypeAndAHashMakesPlainRows) {
    OTextWidgetBox whole;
    // "short" looks up to "abc abc", 7 × 10 = 70 wide. It fits 200 in one row, and that row keeps
    // the localized type.
    EXPECT_EQ(whole.CalculateNumRows(Props("short", 9, 0, OTextProto::TEXTTYPE_LOCALIZED_TEXT), 200), 1);
    EXPECT_EQ(whole.Rows[0].TextType, OTextProto::TEXTTYPE_LOCALIZED_TEXT);
    EXPECT_EQ(whole.RowHeight, 20);
    EXPECT_EQ(whole.GetWidth(), 70);

    // The localized text is looked up before it is cut.
    OTextWidgetBox narrow;
    // At width 70 the text no longer fits and splits at the space into "abc" and "abc". The second
    // row is plain text 20 lower: 50 + 20 = 70.
    EXPECT_EQ(narrow.CalculateNumRows(Props("short", 9, 50, OTextProto::TEXTTYPE_LOCALIZED_TEXT), 70), 2);
    EXPECT_EQ(narrow.Rows[0].Text, "abc");
    EXPECT_EQ(narrow.Rows[1].TextType, OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT);
    EXPECT_FLOAT_EQ(narrow.Rows[1].Blit.y, 70.0f);

    OTextWidgetBox split;
    // '#' forces a break. The box is as wide as its widest row, "ab" = 20, and an empty box is 0
    // wide.
    EXPECT_EQ(split.CalculateNumRows(Props("ab#c", 9, 50), 200), 2);
    EXPECT_EQ(split.Rows[1].Text, "c");
    EXPECT_EQ(split.GetWidth(), 20);
    EXPECT_EQ(OTextWidgetBox().GetWidth(), 0);
}

TEST_F(TextBoxTest, ALongWordWarnsOutsideJapanese) {
    const std::string word(25, 'c');
    OTextWidgetBox box;
    // The 25-letter word is 250 wide, more than 200, so it takes a row of its own and warns once.
    EXPECT_EQ(box.CalculateNumRows(Props(("ab " + word + " ab").c_str(), 9, 0), 200), 3);
    EXPECT_EQ(box.Rows[1].Text, word);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Log.Contains("Word too long: " + word));

    OCore::Language = "jp-jp";
    OTextWidgetBox japanese;
    // In jp-jp the word is cut by characters instead. 19 × 10 = 190 fits and 200 does not, leaving
    // 6 letters for the second row, with no new warning.
    EXPECT_EQ(japanese.CalculateNumRows(Props(word.c_str(), 9, 0), 200), 2);
    EXPECT_EQ(japanese.Rows[0].Text, std::string(19, 'c'));
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(TextBoxTest, WrapsByTheWidthsOfARealFont) {
    OTextProto proto;
    proto.CreateFromProperties(Props("", 9, 0, OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "mono"));
    // The advance is measured rather than assumed; the assertion stops the test if the font gave
    // no usable width.
    const float advance = proto.GetWidth("a");
    ASSERT_GT(advance, 5.0f);
    // Every character of a monospaced font advances alike, the space too.
    const float nine = proto.GetWidth("aaaa bbbb");
    EXPECT_NEAR(nine, 9.0f * advance, 0.01f);

    const auto rows = [](const OTextWidgetBox& box) {
        std::vector<std::string> texts;
        for (const auto& row : box.Rows) texts.push_back(row.Text);
        return texts;
    };
    const auto mono = Props("aaaa bbbb cccc", 9, 0, OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "mono");
    OTextWidgetBox roomy;
    // One pixel more than "aaaa bbbb" lets those two words share a row, and "cccc" wraps.
    roomy.CalculateNumRows(mono, static_cast<uint32_t>(nine) + 1);
    EXPECT_EQ(rows(roomy), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(roomy.RowHeight, static_cast<int32_t>(proto.GetHeight()));
    // A row exactly as wide as the box does not fit.
    OTextWidgetBox exact;
    exact.CalculateNumRows(mono, static_cast<uint32_t>(nine));
    EXPECT_EQ(rows(exact), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
}

TEST_F(TextBoxTest, RowsAlignAsABlock) {
    struct Case {
        int32_t align;
        float first;
    };
    // Three 20-high rows form a 60-high block around blit y 100. Centred, the first row sits at
    // 100 − 20 = 80. Bottom-aligned, the last row is at 100 and the first at 60. Top-aligned, the
    // first is at 100.
    for (const Case& c : {Case{ALIGN_LEFT | ALIGN_VCENTER, 80.0f}, Case{ALIGN_LEFT | ALIGN_BOTTOM, 60.0f},
                          Case{ALIGN_LEFT | ALIGN_TOP, 100.0f}}) {
        OTextWidgetBox box;
        ASSERT_EQ(box.CalculateNumRows(Props("a#b#c", c.align, 100), 200), 3);
        box.CreateTextWidgets(Panel);
        ASSERT_EQ(box.RowWidgets.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(box.RowWidgets[i]->GetPos().y, c.first + 20.0f * i) << c.align;
            EXPECT_EQ(box.RowWidgets[i]->GetParent(), Panel);
        }
    }
    OTextWidgetBox bottom;
    bottom.CalculateNumRows(Props("a#b#c", ALIGN_LEFT | ALIGN_BOTTOM, 100), 200);
    bottom.CreateTextWidgets(Panel);
    // SetPos moves the block's anchor. Bottom-aligned, the last row goes to y 10 and the first to
    // 10 − 40 = −30, all at x 400.
    bottom.SetPos(400, 10);
    EXPECT_FLOAT_EQ(bottom.RowWidgets[0]->GetPos().y, -30.0f);
    EXPECT_FLOAT_EQ(bottom.RowWidgets[2]->GetPos().y, 10.0f);
    EXPECT_FLOAT_EQ(bottom.RowWidgets[2]->GetPos().x, 400.0f);

    OTextWidgetBox centred;
    centred.CalculateNumRows(Props("a#b#c", ALIGN_LEFT | ALIGN_VCENTER, 100), 200);
    centred.CreateTextWidgets(Panel);
    // Centred on y 10, the middle row sits at 10, so the first is at −10 and the last at 30.
    centred.SetPos(0, 10);
    EXPECT_FLOAT_EQ(centred.RowWidgets[0]->GetPos().y, -10.0f);
    EXPECT_FLOAT_EQ(centred.RowWidgets[2]->GetPos().y, 30.0f);
}

// Every row that is made, moved or shown asks for a hover search;
// a box searches once per operation, after all its rows, and the hover ends
// where the searches row by row would have left it.
TEST_F(TextBoxTest, EachOperationOnTheRowsSearchesTheHoverOnce) {
    // The pointer rests away from the rows, so each search should leave the hover on the panel.
    Window.Move(700, 500);
    std::string text = "a";
    // The '#' breaks make 200 one-letter rows.
    for (int row = 1; row < 200; ++row) text += "#a";
    OTextWidgetBox box;
    ASSERT_EQ(box.CalculateNumRows(Props(text.c_str(), ALIGN_LEFT | ALIGN_BOTTOM, 100), 200), 200);
    // Counts log lines beginning with "panel.OnMouseMove" (rfind from 0 is a prefix test) and
    // clears the log; the first call drops what came before.
    const auto searches = [this] {
        const std::vector<std::string> log = Window.TakeLog();
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("panel.OnMouseMove", 0) == 0; });
    };
    searches();
    const struct {
        const char* name;
        std::function<void()> operation;
    } cases[] = {
        {"create", [&] { box.CreateTextWidgets(Panel); }},
        {"place", [&] { box.SetPos(10, 400); }},
        {"hide", [&] { box.SetVisible(false); }},
    };
    for (const auto& c : cases) {
        c.operation();
        EXPECT_EQ(searches(), 1) << c.name;
        EXPECT_EQ(Window.Window.MouseOverWidget, Panel) << c.name;
    }
}

// Each part "abc abc abc#b##" makes four rows in a box of 80: two wrapped,
// one cut by "#" and an empty one. A box slower than linear in its rows,
// to lay them out or to let them go, runs past the test's time limit.
TEST_F(TextBoxTest, AHundredThousandRowsComeInOrderAtTheirPlaces) {
    constexpr int kRows = 100000;
    const std::string part = "abc abc abc#b##";
    std::string text;
    // Reserving up front keeps the string from regrowing across 25000 appends.
    text.reserve(part.size() * (kRows / 4));
    for (int i = 0; i < kRows / 4; ++i) text += part;
    OTextWidgetBox box;
    // In width 80, "abc abc" (70) fits but adding " abc" (110) does not. "b" ends at the first
    // '#', and the second '#' closes an empty row.
    ASSERT_EQ(box.CalculateNumRows(Props(text.c_str(), ALIGN_LEFT | ALIGN_BOTTOM, 100), 80), kRows);
    box.CreateTextWidgets(Panel);
    ASSERT_EQ(box.RowWidgets.size(), static_cast<size_t>(kRows));

    const char* const rowTexts[] = {"abc abc", "abc", "b", ""};
    // The last row ends on the blit point, each row above it 20 higher.
    const auto blockY = [](int row) { return 100.0f - 20.0f * static_cast<float>(kRows - 1 - row); };
    int misplaced = 0;
    for (int i = 0; i < kRows; ++i) {
        const OTextProto::sTextProtoProperties& row = box.Rows[i];
        // The row properties keep the downward blit 100 + 20 × i, while the widgets are placed
        // bottom-aligned. Every value is a whole number under 2^24, so float equality is exact.
        const bool placed = row.Text == rowTexts[i % 4] && row.Blit.y == 100.0f + 20.0f * static_cast<float>(i) &&
                            box.RowWidgets[i]->GetPos().y == blockY(i);
        if (!placed) ++misplaced;
    }
    EXPECT_EQ(misplaced, 0);
    // Row 99997 is the second of its group of four, "abc".
    EXPECT_EQ(box.Rows[kRows - 3].Text, "abc");
    // Row 0 sits 99999 rows above the last: 100 − 20 × 99999 = −1999880.
    EXPECT_FLOAT_EQ(box.RowWidgets[0]->GetPos().y, -1999880.0f);
    EXPECT_EQ(box.GetWidth(), 70);

    box.SetPos(10, 400);
    // After SetPos(10, 400) the same span gives 400 − 1999980 = −1999580.
    EXPECT_FLOAT_EQ(box.RowWidgets[0]->GetPos().y, -1999580.0f);
    EXPECT_FLOAT_EQ(box.RowWidgets[kRows - 1]->GetPos().y, 400.0f);
    EXPECT_FLOAT_EQ(box.RowWidgets[kRows - 1]->GetPos().x, 10.0f);
}

TEST_F(TextBoxTest, RowWidgetsShowFadeAndGoWithTheBox) {
    {
        OTextWidgetBox box;
        box.CalculateNumRows(Props("a#b", 9, 0), 200);
        box.CreateTextWidgets(Panel);
        box.SetVisible(false);
        for (OTextWidget* widget : box.RowWidgets) EXPECT_FALSE(widget->IsVisible());
        box.SetVisible(true);
        box.FadeOut(5);
        // After FadeOut(5), a single frame of 17.0 already lowers every row's alpha below 1.
        Window.Frame(17.0f);
        for (OTextWidget* widget : box.RowWidgets) EXPECT_LT(widget->FadeData.Alpha, 1.0f);
    }
    // The row widgets unlinked themselves as the box deleted them.
    EXPECT_EQ(Panel->GetFirstChild(), nullptr);
}

TEST_F(TextBoxTest, ReadsATextBoxDescription) {
    WriteGui("<text_box id=\"box\" type=\"non_localized_text\" message_id=\"abc abc abc\" font_id=\"t20\" "
             "align_x=\"left\" align_y=\"top\" blit_x=\"5\" blit_y=\"6\" box_width=\"80\"/>"
             "<text_box id=\"pic\" type=\"localized_image\" message_id=\"x\" box_width=\"80\"/>"
             "<text id=\"line\" type=\"non_localized_text\" message_id=\"abc\" font_id=\"t20\"/>");
    OTextWidgetBox box;
    // "abc abc abc" in box width 80 gives "abc abc" and "abc". Top alignment puts the first row on
    // blit (5, 6) and the second 20 lower, at 26.
    box.Create(Panel, Gui(), "box", nullptr);
    ASSERT_EQ(box.Rows.size(), 2u);
    EXPECT_EQ(box.RowWidgets[0]->GetPos(), OVector2(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(box.RowWidgets[1]->GetPos().y, 26.0f);
    // A second Create keeps the rows it has.
    OTextWidgetBox given;
    // With "abc" given, the description yields one row "abc" instead of the two rows its own
    // message would give.
    EXPECT_EQ(given.CalculateNumRows(Gui(), "box", "abc"), 1);
    given.Create(Panel, Gui(), "box", nullptr);
    EXPECT_EQ(given.Rows.size(), 1u);
    EXPECT_EQ(given.Rows[0].Text, "abc");
}

using TextBoxDeathTest = TextBoxTest;

TEST_F(TextBoxDeathTest, NoLayoutAPictureTextOrAnotherDescriptionIsFatal) {
    WriteGui("<text_box id=\"pic\" type=\"localized_image\" message_id=\"x\" box_width=\"80\"/>"
             "<text id=\"line\" type=\"non_localized_text\" message_id=\"abc\" font_id=\"t20\"/>");
    // A null layout, a picture text type and an element other than text_box each fail their own
    // check.
    EXPECT_PANIC(OTextWidgetBox().CalculateNumRows(nullptr, "box", nullptr), "xmlFileName != NULL");
    EXPECT_PANIC(OTextWidgetBox().CalculateNumRows(Gui(), "pic", nullptr),
                 "textProtoProperties.TextType != OTextProto::TEXTTYPE_LOCALIZED_IMAGE");
    EXPECT_PANIC(OTextWidgetBox().CalculateNumRows(Gui(), "line", nullptr), "text_box");
}

TEST_F(TextBoxTest, ACentredTextKeepsItsAnchorAsItGrows) {
    auto* widget = Window.Adopt(new OTextWidget());
    // Horizontally centred, "ab" is 20 wide. The anchor stays at blit x 100, the rectangle starts
    // at 100 − 10 = 90, and the text's own alignment becomes left and top.
    widget->Create(Panel, Props("ab", ALIGN_HCENTER | ALIGN_TOP, 50));
    EXPECT_EQ(widget->GetWidth(), 20);
    EXPECT_EQ(widget->GetHeight(), 20);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_EQ(widget->Text->Align, ALIGN_LEFT | ALIGN_TOP);
    EXPECT_FLOAT_EQ(widget->GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(widget->Pos.x, 90.0f);
    // Growing to 60 keeps the anchor, so the rectangle starts at 100 − 30 = 70.
    widget->SetText("abcabc");
    EXPECT_EQ(widget->GetWidth(), 60);
    EXPECT_FLOAT_EQ(widget->GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(widget->Pos.x, 70.0f);
}

TEST_F(TextBoxTest, ATextDescriptionMakesAWidgetOverItsText) {
    WriteGui("<text id=\"line\" type=\"non_localized_text\" message_id=\"abc\" font_id=\"t20\" align_x=\"right\" "
             "align_y=\"bottom\" offset_x=\"3\" offset_y=\"4\" blit_x=\"200\" blit_y=\"100\"/>");
    auto* widget = Window.Adopt(new OTextWidget());
    widget->Create(Panel, Gui(), "line");
    EXPECT_EQ(widget->GuiData, Gui());
    EXPECT_EQ(widget->GetOffsetPos(), OVector2(3.0f, 4.0f));
    // The anchor is blit plus offset, (203, 104). Right and bottom alignment put the 30 × 20 "abc"
    // rectangle to its left and above, at (173, 84).
    EXPECT_EQ(widget->GetPos(), OVector2(203.0f, 104.0f));
    EXPECT_EQ(widget->Pos, OVector2(173.0f, 84.0f));
    // The description is complete, so reading it logs no warning.
    EXPECT_FALSE(Log.Contains("# WARNING # "));
}

}  // namespace
}  // namespace widget_test
