/*
 * Keeps the typed text in three OText objects built from one text element: Text holds the whole
 * string, Caret draws "_", and TextToCaret holds the bytes before CaretIndex, whose width places
 * the caret. Create reads the description through CreateModelPart, then CreateInternal aligns all
 * three texts top-left and sizes the widget to the text. The key and character handlers edit a
 * copy of the string, move CaretIndex and pass the copy through SetText, which resizes the widget
 * and rebuilds the prefix. Tick toggles the caret and Render draws the text, then the caret while
 * it is visible.
 */
#include "engine/widget/OInputField.h"

#include <string>

#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OWidgetPart.h"
#include "engine/widget/WidgetEvent.h"

namespace {

// The texts draw from the widget's top-left.
constexpr int32_t kTextTopLeft = OXmlDataElement::ALIGN_LEFT | OXmlDataElement::ALIGN_TOP;

// What may go into a name: ASCII digits and letters, in every language.
// Byte ranges rather than the C library's classes, which follow the locale
// and are undefined for a negative char.
bool IsAccepted(char c) {
    // As unsigned, bytes above 127 read as 128..255 and fail every range, so no byte of a
    // multibyte character is taken.
    const unsigned char byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

OInputField::~OInputField() {
    // The texts before their protos.
    Text.reset();
    Caret.reset();
    TextToCaret.reset();
}

void OInputField::Create(OWidget* parent, OXmlData* guiData) {
    OWidget::Create(parent);
    GuiData = guiData;
    // With no file name the description is looked up only in GuiData. If GuiData is null nothing
    // is found, Text stays empty and Create stops after the assertion.
    CreateModelPart(nullptr, kDescriptionId);
    O_ASSERT(Text);
    if (!Text) return;
    // The widget keeps the description's alignment, while CreateInternal then sets all three texts
    // to top-left.
    OWidget::SetAlign(Text->Align);
    CreateInternal();
}

void OInputField::CreateModelPart(const char* xmlFileName, const char* id) {
    OGuiDescription description(GuiData, xmlFileName, id);
    if (!description.IsFound()) return;
    description.AssertName("input_field");
    const OXmlDataElement& element = description.GetElement();
    // A missing parameters element or max_text_width gives 0, and OnChar then takes no characters
    // at all.
    MaxTextWidth = element.GetFirstChildElement("parameters").GetInt32("max_text_width", 0);
    const OXmlDataElement textElement = element.GetFirstChildElement(OWidgetPart::kText);
    O_ASSERT(textElement.GetElement());
    if (!textElement.GetElement()) return;
    // One element, three texts: they share font, alignment and offset.
    TextProto.Create(textElement);
    Text.reset(TextProto.CreateText());
    TextToCaretProto.Create(textElement);
    TextToCaret.reset(TextToCaretProto.CreateText());
    CaretProto.Create(textElement);
    Caret.reset(CaretProto.CreateText());
}

void OInputField::CreateInternal() {
    O_ASSERT(Caret);
    O_ASSERT(TextToCaret);
    if (!Caret || !TextToCaret) return;
    Caret->SetText("_");
    // The caret starts behind the description's text.
    CaretIndex = static_cast<int32_t>(TextToCaret->Text.size());
    Text->Align = kTextTopLeft;
    Caret->Align = kTextTopLeft;
    TextToCaret->Align = kTextTopLeft;
    // The widget's position includes the text offset, and Render subtracts the same offset again
    // when it places the text.
    OWidget::SetPosSize(TextProto.TextProtoProperties.Offset + Text->Pos,
                        static_cast<int32_t>(TextProto.GetWidth(Text->Text.c_str())),
                        static_cast<int32_t>(TextProto.GetHeight()));
}

// Expects Text to be set; every caller checks it first.
int32_t OInputField::TextLength() const { return static_cast<int32_t>(Text->Text.size()); }

// Example: with the text "abc" and CaretIndex 2, TextToCaret becomes "ab".
void OInputField::UpdateTextToCaret() { TextToCaret->SetText(Text->Text.substr(0, size_t(CaretIndex)).c_str()); }

void OInputField::SetText(const char* text) {
    O_ASSERT(Text);
    O_ASSERT(TextToCaret);
    if (!Text || !TextToCaret) return;
    Text->SetText(text);
    // The widget's box grows and shrinks with the width of the text.
    OWidget::SetSize(static_cast<int32_t>(TextProto.GetWidth(Text->Text.c_str())),
                     static_cast<int32_t>(TextProto.GetHeight()));
    // The caret is pulled back to the new end: with the text "abcd" and the caret at 4,
    // SetText("ab") leaves the caret at 2.
    if (TextLength() < CaretIndex) CaretIndex = TextLength();
    UpdateTextToCaret();
}

const char* OInputField::GetText() const {
    O_ASSERT(Text);
    return Text ? Text->Text.c_str() : "";
}

bool OInputField::Erase(int32_t index) {
    std::string text = Text->Text;
    text.erase(size_t(index), 1);
    SetText(text.c_str());
    // The handler may delete this field: nothing of it is touched after.
    SendEvent(this, WIDGET_EVENT_INPUT_TEXT_CHANGED, static_cast<int32_t>(text.size()));
    return true;
}

bool OInputField::OnKeyDown(int32_t key) {
    O_ASSERT(Text);
    if (!Text) return false;
    switch (key) {
        case ENGINE_KEY_LEFT:
            if (CaretIndex > 0) {
                --CaretIndex;
                UpdateTextToCaret();
            }
            // Arrows are taken even when the caret is already at an end, so they never travel up
            // the focus chain.
            return true;
        case ENGINE_KEY_RIGHT:
            if (CaretIndex < TextLength()) {
                ++CaretIndex;
                UpdateTextToCaret();
            }
            return true;
        case ENGINE_KEY_RETURN:
            // Enter on an empty text raises nothing, but it is still taken.
            if (!Text->Text.empty()) SendEvent(this, WIDGET_EVENT_INPUT_ENTER, 0);
            return true;
        case ENGINE_KEY_BACKSPACE:
            if (CaretIndex < 1) return true;
            // The caret steps left first, and then the byte now under it goes: "abc" with the
            // caret at 2 becomes "ac" with the caret at 1.
            --CaretIndex;
            return Erase(CaretIndex);
        case ENGINE_KEY_DELETE:
            if (CaretIndex >= TextLength()) return true;
            // Delete removes the byte at the caret and leaves the caret where it is.
            return Erase(CaretIndex);
        // Any other key returns false, so RouteFocusChain offers it to the parent.
        default: return false;
    }
}

bool OInputField::OnChar(char c) {
    O_ASSERT(Text);
    O_ASSERT(Caret);
    O_ASSERT(TextToCaret);
    // Every character ends here, taken or not.
    if (!Text || !Caret || !TextToCaret) return true;
    if (!IsAccepted(c)) return true;
    O_ASSERT(MaxTextWidth > 0);
    if (MaxTextWidth <= 0) return true;
    // The limit applies to the text before the insertion, so the last
    // character taken may carry the text past it.
    if (TextProto.GetWidth(Text->Text.c_str()) > static_cast<float>(MaxTextWidth)) return true;
    std::string text = Text->Text;
    text.insert(size_t(CaretIndex), 1, c);
    // The caret moves before SetText so that the rebuilt prefix includes the new character: "ac"
    // with the caret at 1 and 'b' gives "abc" with the caret at 2.
    ++CaretIndex;
    SetText(text.c_str());
    SendEvent(this, WIDGET_EVENT_INPUT_TEXT_CHANGED, static_cast<int32_t>(text.size()));
    return true;
}

void OInputField::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (Text) Text->Tick(tick, static_cast<uint32_t>(ticksPerSecond));
    // A zero start means the blink period is restarted on this tick.
    if (CaretBlink.BlinkStartTick == 0) CaretBlink.BlinkStartTick = tick;
    // A quarter second, and one tick to start the next period.
    if (static_cast<double>(tick - CaretBlink.BlinkStartTick) >= ticksPerSecond * 0.25) {
        CaretBlink.BlinkStartTick = 0;
        CaretBlink.CaretVisible = !CaretBlink.CaretVisible;
    }
}

void OInputField::Render() {
    O_ASSERT(Text);
    if (!Text) return;
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    const OVector2 none;
    const OVector2& textOffset = TextProto.TextProtoProperties.Offset;
    // Both texts take the widget's fade alpha, so the field fades with its parent.
    Text->SetAlpha(FadeData.Alpha);
    Text->SetPos(x - textOffset.x, y - textOffset.y);
    Text->Render(none);
    if (!CaretBlink.CaretVisible) return;
    O_ASSERT(Caret);
    if (!Caret || !TextToCaret) return;
    const OVector2& caretOffset = CaretProto.TextProtoProperties.Offset;
    Caret->SetAlpha(FadeData.Alpha);
    // The caret's x is the left edge plus the width of the prefix: a prefix "ab" 20 pixels wide
    // puts the caret 20 pixels to the right.
    Caret->SetPos(x - caretOffset.x + TextToCaretProto.GetWidth(TextToCaret->Text.c_str()), y - caretOffset.y);
    Caret->Render(none);
}
