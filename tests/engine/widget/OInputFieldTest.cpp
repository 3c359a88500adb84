/*
 * Tests OInputField's layout, editing, width limit, caret blinking and event reports over a font
 * in which each printable glyph is 10 × 20 pixels. Widths are therefore ten times the character
 * count. The fixture writes the font and message data, loads them into the message resources, and
 * writes a field description. MakeField then creates a focused field under the panel. Characters
 * and keys go in through the test window as engine events. PanelCalls reads back what reached the
 * panel: change and enter events, plus key input the field let through. The demo test instead
 * loads the demo's real description and font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OInputField.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace {

using Strings = std::vector<std::string>;

// A glyph table in which every ASCII letter, digit and "_" advances 10 pixels
// and stands 20 high, so widths are counts of characters.
std::string FixedWidthGlyphs() {
    // Every code from 0x21 to 0x7E gets the same glyph, so punctuation measures 10 too; space
    // (0x20) has no entry.
    std::string table = "<VantikFont><ImagePlanes><plane id=\"0\" path=\"table0.png\"/></ImagePlanes><FontTable>";
    for (int code = 0x21; code < 0x7F; ++code) {
        table += "<char code=\"" + std::to_string(code) +
                 "\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"20\" advance=\"10\" x_offset=\"0\" "
                 "y_offset=\"0\"/>";
    }
    return table + "</FontTable></VantikFont>";
}

// The field's description with a limit and the description's own text.
std::string Field(int32_t maxTextWidth, const char* text = "") {
    // The text's type is non_localized_text, so message_id is shown as given: Field(1000, "ab")
    // starts the field with "ab".
    return "<input_field id=\"new_profile_menu_input_field\"><parameters max_text_width=\"" +
           std::to_string(maxTextWidth) +
           "\"/><text id=\"input\" type=\"non_localized_text\" message_id=\"" + text +
           "\" font_id=\"fixed\" align_x=\"center\" align_y=\"top\" offset_x=\"5\" offset_y=\"6\" blit_x=\"100\" "
           "blit_y=\"200\"/></input_field>";
}

class OInputFieldTest : public widget_test::WidgetLayoutFixture {
protected:
    OInputFieldTest() {
        Data.Write("fonts.xml", "<fonts><font id=\"fixed\" file=\"fonts/fixed.xml\" font_type=\"image\"/></fonts>");
        Data.Write("fonts/fixed.xml", FixedWidthGlyphs());
        Data.Write("fonts/table0.png", "p");
        Data.Write("message_texts.xml", "<messages/>");
        // Message resources are created only when none exist, and the destructor deletes them only
        // in that case, so an instance made elsewhere outlives the test.
        OwnsMessages = !OMessageResources::Exists();
        OMessageResources* messages = OwnsMessages ? OMessageResources::New() : OMessageResources::G();
        messages->LoadMessageTexts();
        messages->LoadFontProperties();
        // The default description has a 1000-pixel limit. Tests that need another limit or text
        // call WriteGui again before MakeField.
        WriteGui(Field(1000));
    }
    ~OInputFieldTest() override {
        OCore::Language = SavedLanguage;
        if (OwnsMessages) OMessageResources::Delete();
    }

    // A field under the panel holding the key focus.
    OInputField* MakeField(OXmlData* gui = nullptr) {
        auto* field = Window.Adopt(new OInputField());
        field->Create(Panel, gui ? gui : Gui());
        field->SetKeyFocus();
        // The log of creating and focusing is dropped, so PanelCalls sees only what follows.
        Window.TakeLog();
        return field;
    }
    void Type(unsigned char byte) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_CHAR;
        event.Char = byte;
        Window.Send(event);
    }
    void Type(const std::string& text) {
        for (char c : text) Type(static_cast<unsigned char>(c));
    }
    // The calls the panel got since the last call: its events and whatever
    // key input travelled past the field (the pointer's calls left out).
    Strings PanelCalls() {
        Strings calls;
        for (const std::string& line : Window.TakeLog()) {
            // Keeps lines beginning "panel.On" but not mouse calls, then cuts off the six
            // characters of "panel.".
            if (line.rfind("panel.On", 0) != 0 || line.rfind("panel.OnMouse", 0) == 0) continue;
            calls.push_back(line.substr(6));
        }
        return calls;
    }
    static std::string Changed(int32_t length) {
        // The event's last field is the text length after the change; for example, Changed(3)
        // follows typing into "ab" to make "cab".
        return "OnEvent(?," + std::to_string(WIDGET_EVENT_INPUT_TEXT_CHANGED) + "," + std::to_string(length) + ")";
    }

    // Initialised before the constructor body runs, so it holds the language as found, and the
    // destructor puts it back after tests that change it.
    std::string SavedLanguage = OCore::Language;
    bool OwnsMessages = false;
};

TEST_F(OInputFieldTest, TheFieldCoversItsTextAndDrawsTheCaretBehindTheTextBeforeIt) {
    WriteGui(Field(1000, "ab"));
    OInputField* field = MakeField();
    EXPECT_EQ(field->MaxTextWidth, 1000);
    EXPECT_STREQ(field->GetText(), "ab");
    EXPECT_EQ(field->Caret->Text, "_");
    EXPECT_EQ(field->CaretIndex, 2) << "the caret starts behind the description's text";
    EXPECT_TRUE(field->IsEnabled());
    // Anchored at offset plus blit, centred as the text says.
    EXPECT_EQ(field->GetAlign(), ALIGN_HCENTER | ALIGN_TOP);
    // GetPos is offset plus blit. Pos is centred on it: 105 less half of the 20-pixel "ab" gives
    // 95, and the height is the glyph's 20.
    EXPECT_EQ(field->GetPos(), OVector2(105, 206));
    EXPECT_EQ(field->Pos, OVector2(95, 206));
    EXPECT_EQ(field->Width, 20);
    EXPECT_EQ(field->Height, 20);

    // Text and caret draw from the widget's corner; the offset is added back
    // when they are drawn.
    Window.KeyDown(ENGINE_KEY_LEFT);
    field->Render();
    // Text is drawn from Pos less the offset: (95 - 5, 206 - 6) = (90, 200). After Left the caret
    // is at index 1, one glyph right: 90 + 10 = 100.
    EXPECT_EQ(field->Text->Pos, OVector2(90, 200));
    EXPECT_EQ(field->Caret->Pos, OVector2(100, 200));
    EXPECT_EQ(field->TextToCaret->Text, "a");
}

TEST_F(OInputFieldTest, KeysAndCharactersEditTheTextAtTheCaret) {
    OInputField* field = MakeField();
    Type("ab");
    Window.KeyDown(ENGINE_KEY_LEFT);
    Window.KeyDown(ENGINE_KEY_LEFT);
    // Two Lefts bring the caret to 0, so "c" goes in front, giving "cab" with the caret at 1 and a
    // width of 3 × 10 = 30. Each accepted character raises one change event.
    Type("c");
    EXPECT_STREQ(field->GetText(), "cab");
    EXPECT_EQ(field->CaretIndex, 1);
    EXPECT_EQ(field->TextToCaret->Text, "c");
    EXPECT_EQ(field->Width, 30) << "the widget follows its text";
    EXPECT_EQ(PanelCalls(), (Strings{Changed(1), Changed(2), Changed(3)}));

    Window.KeyDown(ENGINE_KEY_RIGHT);
    // Right moves the caret to 2, Backspace drops the "a" before it, and Delete then drops the "b"
    // after the caret at 1.
    Window.KeyDown(ENGINE_KEY_BACKSPACE);
    EXPECT_STREQ(field->GetText(), "cb");
    EXPECT_EQ(field->CaretIndex, 1);
    Window.KeyDown(ENGINE_KEY_DELETE);
    EXPECT_STREQ(field->GetText(), "c");
    EXPECT_EQ(field->CaretIndex, 1);
    EXPECT_EQ(PanelCalls(), (Strings{Changed(2), Changed(1)}));

    // At the ends the keys change nothing, raise nothing and still stop here.
    Window.KeyDown(ENGINE_KEY_RIGHT);
    // Right and Delete at the end, and the second Left and Backspace at the start, change nothing.
    // Neither they nor the two focused events below reach the panel.
    Window.KeyDown(ENGINE_KEY_DELETE);
    Window.KeyDown(ENGINE_KEY_LEFT);
    Window.KeyDown(ENGINE_KEY_LEFT);
    Window.KeyDown(ENGINE_KEY_BACKSPACE);
    EXPECT_STREQ(field->GetText(), "c");
    EXPECT_EQ(field->CaretIndex, 0);
    Window.Event(ENGINE_EVENT_FOCUSED_12);
    Window.Event(ENGINE_EVENT_FOCUSED_13);
    EXPECT_EQ(PanelCalls(), Strings{});

    // Other keys go on to the parent.
    Window.KeyDown(ENGINE_KEY_SPACE);
    // Space is no editing key and passes on as a key-down, while key-ups are never taken, even for
    // Left.
    sEngineEvent up;
    up.Type = ENGINE_EVENT_KEY_UP;
    up.Key = ENGINE_KEY_LEFT;
    Window.Send(up);
    EXPECT_EQ(PanelCalls(), (Strings{"OnKeyDown(4)", "OnKeyUp(0)"}));
}

TEST_F(OInputFieldTest, ReturnReportsOnlyAText) {
    OInputField* field = MakeField();
    // On an empty text Return raises nothing. With text it raises the enter event with 0 as its
    // last field and keeps the text.
    Window.KeyDown(ENGINE_KEY_RETURN);
    EXPECT_EQ(PanelCalls(), Strings{});
    Type("x");
    PanelCalls();
    Window.KeyDown(ENGINE_KEY_RETURN);
    EXPECT_EQ(PanelCalls(), Strings{"OnEvent(?," + std::to_string(WIDGET_EVENT_INPUT_ENTER) + ",0)"});
    EXPECT_STREQ(field->GetText(), "x");
}

TEST_F(OInputFieldTest, OnlyAsciiLettersAndDigitsAreTypedAndNoCharacterPassesTheField) {
    OInputField* field = MakeField();
    // Only 0-9, A-Z and a-z are accepted, each raising a change event that the next PanelCalls
    // discards.
    Type("09AZaz");
    EXPECT_STREQ(field->GetText(), "09AZaz");
    PanelCalls();
    // Control characters, space, punctuation and every byte from 0x80 (a
    // Latin-1 or windows-1251 letter, a lead or continuation byte of UTF-8).
    const unsigned char kDropped[] = {0x00, 0x08, 0x0D, 0x1F, ' ', '-', '/', ':', '@', '[', '`', '{',
                                      0x7F, 0x80, 0xC0, 0xC3, 0xE9, 0xFF};
    // Under both languages every listed byte is dropped, the caret stays at 6 and nothing is
    // passed on.
    for (const char* language : {"en-us", "ru-ru"}) {
        SCOPED_TRACE(language);
        OCore::Language = language;
        for (unsigned char byte : kDropped) {
            Type(byte);
            EXPECT_STREQ(field->GetText(), "09AZaz") << int(byte);
            EXPECT_EQ(field->CaretIndex, 6) << int(byte);
        }
        EXPECT_EQ(PanelCalls(), Strings{});
    }
}

TEST_F(OInputFieldTest, TheLimitIsTheWidthBeforeTheNewCharacter) {
    WriteGui(Field(30, "abc"));
    OInputField* field = MakeField();
    // 30 pixels are not above the limit: one more is taken, past it.
    Type("d");
    EXPECT_STREQ(field->GetText(), "abcd");
    // Now at 40, above 30, the text refuses "e", and after Left it refuses "f" too, so the caret's
    // place does not matter.
    Type("e");
    Window.KeyDown(ENGINE_KEY_LEFT);
    Type("f");
    EXPECT_STREQ(field->GetText(), "abcd");
    EXPECT_EQ(PanelCalls(), Strings{Changed(4)});

    // Back within the limit typing goes on at the caret.
    Window.KeyDown(ENGINE_KEY_BACKSPACE);
    Window.KeyDown(ENGINE_KEY_BACKSPACE);
    // With the caret at 3, two Backspaces leave "ad" (20 wide, caret 1). "x" brings the width to
    // 30, still not above 30, so "y" is taken as well.
    Type("xy");
    EXPECT_STREQ(field->GetText(), "axyd");
}

TEST_F(OInputFieldTest, TheOwnersTextIsTakenAsItIsAndPullsTheCaretBack) {
    WriteGui(Field(30));
    OInputField* field = MakeField();
    Type("abc");
    PanelCalls();
    // SetText keeps spaces and punctuation and ignores the 30 limit. The caret stays at 3, which
    // still lies within the new text.
    field->SetText("a b-c,defgh");
    EXPECT_STREQ(field->GetText(), "a b-c,defgh") << "neither filtered nor measured";
    EXPECT_EQ(field->CaretIndex, 3);
    EXPECT_EQ(field->TextToCaret->Text, "a b");
    // A shorter text pulls the caret back to its end, 2, and the width follows. Neither call
    // raises a change event.
    field->SetText("xy");
    EXPECT_EQ(field->CaretIndex, 2);
    EXPECT_EQ(field->TextToCaret->Text, "xy");
    EXPECT_EQ(field->Width, 20);
    EXPECT_EQ(PanelCalls(), Strings{});
}

TEST_F(OInputFieldTest, TheCaretBlinksEverySixteenTicks) {
    OInputField* field = MakeField();
    std::vector<uint64_t> flips;
    bool visible = field->CaretBlink.CaretVisible;
    EXPECT_TRUE(visible);
    for (uint64_t tick = 1; tick <= 50; ++tick) {
        // Ticking the whole tree at 60 per second flips the caret's visibility on every 16th tick.
        Window.Root->TickTree(tick, 60);
        if (field->CaretBlink.CaretVisible != visible) flips.push_back(tick);
        visible = field->CaretBlink.CaretVisible;
    }
    EXPECT_EQ(flips, (std::vector<uint64_t>{16, 32, 48}));

    // A hidden caret is not placed or drawn.
    ASSERT_FALSE(field->CaretBlink.CaretVisible);
    // After three flips the caret is hidden. Even after a typed character, Render leaves the (-1,
    // -1) mark in place.
    Type("a");
    field->Caret->Pos = OVector2(-1, -1);
    field->Render();
    EXPECT_EQ(field->Caret->Pos, OVector2(-1, -1));
}

TEST_F(OInputFieldTest, AHandlerMayDeleteTheFieldOnItsEvents) {
    for (int32_t id : {WIDGET_EVENT_INPUT_TEXT_CHANGED, WIDGET_EVENT_INPUT_ENTER}) {
        SCOPED_TRACE(id);
        OInputField* field = MakeField();
        Type("a");
        PanelCalls();
        // The handler deletes the field inside its own change or enter event. Exactly one call
        // reaches the panel, and the panel's focus child is cleared, so the next character lands
        // on the panel itself.
        Panel->SetAction("OnEvent", [field] { delete field; });
        if (id == WIDGET_EVENT_INPUT_ENTER)
            Window.KeyDown(ENGINE_KEY_RETURN);
        else
            Window.KeyDown(ENGINE_KEY_BACKSPACE);
        EXPECT_EQ(PanelCalls().size(), 1u);
        EXPECT_EQ(Panel->KeyFocusChild, nullptr);
        // The focus chain now ends at the panel.
        Type("b");
        EXPECT_EQ(PanelCalls(), Strings{"OnChar(b)"});
    }
}

TEST_F(OInputFieldTest, TheDemoFieldTakesANameUpToItsWidthInTheDemoFont) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OMessageResources::G()->LoadFontProperties();
    OXmlData* gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
    ASSERT_NE(gui, nullptr);
    OInputField* field = MakeField(gui);
    // The demo's description gives a 280-pixel limit and puts the field's corner at (40, 520).
    EXPECT_EQ(field->MaxTextWidth, 280);
    EXPECT_EQ(field->Pos, OVector2(40, 520));
    EXPECT_GT(field->Height, 0);

    // 40 W's are too many, so typing stops once the text is wider than 280. The last W was taken
    // while the text before it still fit, and the field's width is the whole text's width,
    // truncated.
    Type(std::string(40, 'W'));
    const std::string text = field->GetText();
    ASSERT_GT(text.size(), 1u);
    ASSERT_LT(text.size(), 40u);
    const float before = field->TextProto.GetWidth(text.substr(0, text.size() - 1).c_str());
    EXPECT_LE(before, 280.0f) << "the last one was taken within the limit";
    EXPECT_GT(field->TextProto.GetWidth(text.c_str()), 280.0f) << "and carried the text past it";
    EXPECT_EQ(field->Width, static_cast<int32_t>(field->TextProto.GetWidth(text.c_str())));
    // The field is deleted before the description it was built from is released.
    delete field;
    OXmlDataCache::G()->Release(gui);
}

using OInputFieldDeathTest = OInputFieldTest;

TEST_F(OInputFieldDeathTest, ALimitOfZeroIsFatalAtTheFirstAcceptedCharacter) {
    WriteGui(Field(0));
    MakeField();
    // Refused characters never reach the width check. The first accepted character does, and a
    // zero limit panics there.
    Type("- ");
    EXPECT_PANIC(Type("a"), "MaxTextWidth > 0");
}

TEST_F(OInputFieldDeathTest, AFieldWithoutItsTextIsFatal) {
    // The cases are: no text element; a sprite holding the text's id; a field under another id;
    // and a text element where the field's id is expected.
    const struct {
        const char* xml;
        const char* message;
    } kCases[] = {
        {"<input_field id=\"new_profile_menu_input_field\"><parameters max_text_width=\"10\"/></input_field>",
         "textElement.GetElement\\(\\)"},
        {"<input_field id=\"new_profile_menu_input_field\"><parameters max_text_width=\"10\"/>"
         "<sprite id=\"input\"/></input_field>",
         "textElement.GetElement\\(\\)"},
        {"<input_field id=\"elsewhere\"/>", "Assertion -> Text <- failed"},
        {"<text id=\"new_profile_menu_input_field\"/>", "xmlDataElement.GetElementName\\(\\) == \"input_field\""},
    };
    for (const auto& c : kCases) {
        WriteGui(c.xml);
        EXPECT_PANIC(MakeField(), c.message) << c.xml;
    }
}

}  // namespace
