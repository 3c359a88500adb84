#include "engine/widget/OTextWidgetBox.h"

#include <string>

#include "engine/core/OCore.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OTextWidget.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace widget_test {
namespace {

// A glyph table whose 'a', 'b', 'c' and space advance 10 and stand 20 high.
std::string GlyphTable() {
    std::string table = "<VantikFont><ImagePlanes><plane id=\"0\" path=\"table0.png\"/></ImagePlanes><FontTable>";
    for (int code : {32, 97, 98, 99}) {
        table += "<char code=\"" + std::to_string(code) +
                 "\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"20\" advance=\"10\" x_offset=\"0\" "
                 "y_offset=\"0\"/>";
    }
    return table + "</FontTable></VantikFont>";
}

class TextBoxTest : public WidgetLayoutFixture {
protected:
    TextBoxTest() {
        Data.Write("fonts.xml", "<fonts><font id=\"t20\" file=\"fonts/t20.xml\" font_type=\"image\"/></fonts>");
        Data.Write("fonts/t20.xml", GlyphTable());
        Data.Write("fonts/table0.png", "p");
        Data.Write("message_texts.xml", "<messages><text id=\"short\" t=\"abc abc\"/></messages>");
        OMessageResources* messages = OMessageResources::G();
        messages->LoadMessageTexts();
        messages->LoadFontProperties();
    }
    ~TextBoxTest() override { OCore::Language = SavedLanguage; }

    static OTextProto::sTextProtoProperties Props(const char* text, int32_t align, float blitY,
                                                  int32_t type = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT) {
        OTextProto::sTextProtoProperties properties;
        properties.TextType = type;
        properties.Text = text;
        properties.FontID = "t20";
        properties.Align = align;
        properties.Blit = OVector2(100.0f, blitY);
        return properties;
    }

    std::string SavedLanguage = OCore::Language;
};

TEST_F(TextBoxTest, AFittingTextKeepsItsTypeAndAHashMakesPlainRows) {
    OTextWidgetBox whole;
    EXPECT_EQ(whole.CalculateNumRows(Props("short", 9, 0, OTextProto::TEXTTYPE_LOCALIZED_TEXT), 200), 1);
    EXPECT_EQ(whole.Rows[0].TextType, OTextProto::TEXTTYPE_LOCALIZED_TEXT);
    EXPECT_EQ(whole.RowHeight, 20);
    EXPECT_EQ(whole.GetWidth(), 70);

    OTextWidgetBox split;
    EXPECT_EQ(split.CalculateNumRows(Props("ab#c", 9, 50), 200), 2);
    EXPECT_EQ(split.Rows[1].Text, "c");
    EXPECT_EQ(split.Rows[1].TextType, OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT);
    EXPECT_FLOAT_EQ(split.Rows[1].Blit.y, 70.0f);
}

TEST_F(TextBoxTest, ALongWordWarnsOutsideJapanese) {
    const std::string text = "ab " + std::string(25, 'c') + " ab";
    OTextWidgetBox box;
    EXPECT_EQ(box.CalculateNumRows(Props(text.c_str(), 9, 0), 200), 3);
    EXPECT_TRUE(Log.Contains("Word too long: " + std::string(25, 'c')));

    OCore::Language = "jp-jp";
    testsupport::LogCapture quiet;
    OTextWidgetBox japanese;
    japanese.CalculateNumRows(Props(std::string(25, 'c').c_str(), 9, 0), 200);
    EXPECT_EQ(japanese.Rows[0].Text, std::string(19, 'c'));
    EXPECT_FALSE(quiet.Contains("Word too long"));
}

TEST_F(TextBoxTest, RowsAlignAsABlock) {
    struct Case {
        int32_t align;
        float first;
    };
    for (const Case& c : {Case{ALIGN_LEFT | ALIGN_VCENTER, 80.0f}, Case{ALIGN_LEFT | ALIGN_BOTTOM, 60.0f},
                          Case{ALIGN_LEFT | ALIGN_TOP, 100.0f}}) {
        OTextWidgetBox box;
        box.CalculateNumRows(Props("a#b#c", c.align, 100), 200);
        box.CreateTextWidgets(Panel);
        ASSERT_EQ(box.RowWidgets.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(box.RowWidgets[i]->GetPos().y, c.first + 20.0f * i) << c.align;
    }
    OTextWidgetBox bottom;
    bottom.CalculateNumRows(Props("a#b#c", ALIGN_LEFT | ALIGN_BOTTOM, 100), 200);
    bottom.CreateTextWidgets(Panel);
    bottom.SetPos(400, 10);
    EXPECT_FLOAT_EQ(bottom.RowWidgets[0]->GetPos().y, -30.0f);
    EXPECT_FLOAT_EQ(bottom.RowWidgets[2]->GetPos().x, 400.0f);
}

TEST_F(TextBoxTest, ReadsATextBoxDescription) {
    WriteGui("<text_box id=\"box\" type=\"non_localized_text\" message_id=\"abc abc abc\" font_id=\"t20\" "
             "align_x=\"left\" align_y=\"top\" blit_x=\"5\" blit_y=\"6\" box_width=\"80\"/>"
             "<text_box id=\"pic\" type=\"localized_image\" message_id=\"x\" box_width=\"80\"/>");
    OTextWidgetBox box;
    box.Create(Panel, Gui(), "box", nullptr);
    EXPECT_EQ(box.Rows.size(), 2u);
    EXPECT_FLOAT_EQ(box.RowWidgets[1]->GetPos().y, 26.0f);
    OTextWidgetBox given;
    EXPECT_EQ(given.CalculateNumRows(Gui(), "box", "abc"), 1);
    EXPECT_PANIC(OTextWidgetBox().CalculateNumRows(nullptr, "box", nullptr), "xmlFileName != NULL");
    EXPECT_PANIC(OTextWidgetBox().CalculateNumRows(Gui(), "pic", nullptr),
                 "textProtoProperties.TextType != OTextProto::TEXTTYPE_LOCALIZED_IMAGE");
}

TEST_F(TextBoxTest, ACentredTextKeepsItsAnchorAsItGrows) {
    auto* widget = Window.Adopt(new OTextWidget());
    OTextProto::sTextProtoProperties properties = Props("ab", ALIGN_HCENTER | ALIGN_TOP, 50);
    widget->Create(Panel, properties);
    EXPECT_EQ(widget->GetWidth(), 20);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_FLOAT_EQ(widget->GetPos().x, 100.0f);
    widget->SetText("abcabc");
    EXPECT_EQ(widget->GetWidth(), 60);
    EXPECT_FLOAT_EQ(widget->GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(widget->Pos.x, 70.0f);
}

}  // namespace
}  // namespace widget_test
