/*
 * Splits a text into rows that fit a box width and shows each row as its own OTextWidget.
 * CalculateNumRows reads or takes text properties, measures them with a temporary proto, and wraps
 * the text with WrapTextRows. It appends one property set per row, each shifted down one row
 * height. Create fills Rows only when it is empty, and CreateTextWidgets then makes the widgets
 * and lifts the block for centred or bottom alignment. SetPos, SetVisible and the fades act on
 * every row widget.
 */
#include "engine/widget/OTextWidgetBox.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/OCore.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/TextWrap.h"

namespace {

constexpr const char* kTextBox = "text_box";

}  // namespace

OTextWidgetBox::~OTextWidgetBox() {
    // Each row widget was made with new in CreateTextWidgets and is deleted here.
    for (OTextWidget* widget : RowWidgets) delete widget;
    RowWidgets.clear();
    Rows.clear();
}

int32_t OTextWidgetBox::CalculateNumRows(OXmlData* guiData, const char* id, const char* messageId) {
    O_ASSERT_NAMED(guiData != nullptr, "xmlFileName != NULL", __FILE__, __LINE__, __func__);
    if (!guiData) return 0;
    OGuiDescription description(guiData, nullptr, id);
    if (!description.IsFound()) return 0;
    description.AssertName(kTextBox);
    const OXmlDataElement& element = description.GetElement();
    // The quiet copy reads the optional "id" and "blit" without reporting their absence.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    O_LOG(3, "Loading TextBox, ID: %s, File: %s", quiet.GetString("id", ""), element.GetFileName().c_str());

    OTextProto::sTextProtoProperties properties;
    properties.TextType = OTextProto().LoadTextType(element);
    properties.FontID = element.GetString("font_id", "");
    // A given messageId takes the place of the description's own.
    properties.Text = messageId ? messageId : element.GetString("message_id", "");
    properties.Align = element.GetAlign();
    properties.Offset = element.GetVector2("offset", 0.0f, 0.0f);
    properties.Blit = quiet.GetVector2("blit", 0.0f, 0.0f);
    const int32_t boxWidth = element.GetInt32("box_width", 0);
    // box_width defaults to 0 and is passed on as unsigned.
    return CalculateNumRows(properties, static_cast<uint32_t>(boxWidth));
}

int32_t OTextWidgetBox::CalculateNumRows(const OTextProto::sTextProtoProperties& properties, uint32_t boxWidth) {
    O_ASSERT_NAMED(properties.TextType != OTextProto::TEXTTYPE_LOCALIZED_IMAGE,
                   "textProtoProperties.TextType != OTextProto::TEXTTYPE_LOCALIZED_IMAGE", __FILE__, __LINE__,
                   __func__);
    // Localized images are not wrapped; Rows is left unchanged and its current count returned.
    if (properties.TextType == OTextProto::TEXTTYPE_LOCALIZED_IMAGE) return static_cast<int32_t>(Rows.size());
    // Each call overwrites Align, so the last call's alignment drives BlockLift.
    Align = properties.Align;

    OTextProto proto;
    proto.CreateFromProperties(properties);
    std::string text;
    {
        // The temporary text exists only to copy the text the proto resolves, which is what gets
        // wrapped.
        std::unique_ptr<OText> measuring(proto.CreateText());
        text = measuring->Text;
    }
    RowHeight = static_cast<int32_t>(proto.GetHeight());

    // Each candidate row is measured with the proto's own width; the wrapper is also told whether
    // the language is jp-jp.
    const sTextWrap wrap = WrapTextRows(text, boxWidth, OCore::Language == "jp-jp",
                                        [&proto](const std::string& s) { return proto.GetWidth(s.c_str()); });
    for (const std::string& word : wrap.TooLong) O_WARNING("Word too long: %s", word.c_str());
    // Text that needs no wrapping keeps its original properties, including the message ID and
    // type.
    if (wrap.Whole) {
        Rows.push_back(properties);
        return static_cast<int32_t>(Rows.size());
    }
    // Each row starts from the properties without their whole text: copying
    // that for every row made long texts quadratic.
    OTextProto::sTextProtoProperties plain = properties;
    plain.Text.clear();
    plain.MessageID.clear();
    // The rows carry already resolved text, so each is taken as it stands.
    plain.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    for (const std::string& rowText : wrap.Rows) {
        OTextProto::sTextProtoProperties row = plain;
        row.Text = rowText;
        // Rows.size() counts every row already present, including rows from earlier calls. With
        // RowHeight 20, the third row moves down 40.
        row.Blit.y += static_cast<float>(static_cast<int32_t>(Rows.size()) * RowHeight);
        Rows.push_back(row);
    }
    return static_cast<int32_t>(Rows.size());
}

void OTextWidgetBox::Create(OWidget* parent, OXmlData* guiData, const char* id, const char* messageId) {
    // Rows set by an earlier CalculateNumRows are kept as they are.
    if (Rows.empty()) CalculateNumRows(guiData, id, messageId);
    CreateTextWidgets(parent);
}

float OTextWidgetBox::BlockLift() const {
    const int32_t n = static_cast<int32_t>(RowWidgets.size());
    // Three rows of 20 pixels lift by 20 when centred vertically and by 40 when bottom-aligned.
    if (Align & OXmlDataElement::ALIGN_VCENTER) return static_cast<float>(n - 1) * 0.5f * static_cast<float>(RowHeight);
    if (Align & OXmlDataElement::ALIGN_BOTTOM) return static_cast<float>((n - 1) * RowHeight);
    return 0.0f;
}

OMessageWindow* OTextWidgetBox::RowsWindow() const {
    // The window is taken from the first row widget.
    return RowWidgets.empty() ? nullptr : RowWidgets.front()->GetMessageWindow();
}

// The loops over the row widgets hold the hover search: each row that is
// made, moves or shows would otherwise search all the rows made so far.
void OTextWidgetBox::CreateTextWidgets(OWidget* parent) {
    // With no parent, the hold gets a null window.
    OMessageWindow::sHoverHold hold(parent ? parent->GetMessageWindow() : nullptr);
    for (const OTextProto::sTextProtoProperties& row : Rows) {
        auto* widget = new OTextWidget();
        RowWidgets.push_back(widget);
        widget->Create(parent, row);
    }
    const float lift = BlockLift();
    // Top-aligned blocks need no move.
    if (lift == 0.0f) return;
    for (OTextWidget* widget : RowWidgets) {
        const OVector2 pos = widget->GetPos();
        widget->SetPos(pos.x, pos.y - lift);
    }
}

void OTextWidgetBox::SetPos(int32_t x, int32_t y) {
    OMessageWindow::sHoverHold hold(RowsWindow());
    const float lift = BlockLift();
    for (size_t i = 0; i < RowWidgets.size(); ++i) {
        // Three rows of 20, bottom-aligned, with y = 100 are placed at 60, 80 and 100.
        const float rowY = static_cast<float>(y) + static_cast<float>(static_cast<int32_t>(i) * RowHeight) - lift;
        RowWidgets[i]->SetPos(static_cast<float>(x), rowY);
    }
}

int32_t OTextWidgetBox::GetWidth() {
    int32_t widest = 0;
    for (const OTextProto::sTextProtoProperties& row : Rows) {
        // Each row is rebuilt as a proto so that its resolved text, not its property string, is
        // measured.
        OTextProto proto;
        proto.CreateFromProperties(row);
        std::unique_ptr<OText> text(proto.CreateText());
        widest = std::max(widest, static_cast<int32_t>(proto.GetWidth(text->Text.c_str())));
    }
    return widest;
}

void OTextWidgetBox::SetVisible(bool visible) {
    OMessageWindow::sHoverHold hold(RowsWindow());
    for (OTextWidget* widget : RowWidgets) widget->SetVisible(visible);
}

void OTextWidgetBox::FadeIn() {
    // The fade-in time is fixed at 0.1667 seconds.
    for (OTextWidget* widget : RowWidgets) widget->FadeIn(0.1667f);
}

void OTextWidgetBox::FadeOut(int32_t param) {
    for (OTextWidget* widget : RowWidgets) widget->FadeOut(param);
}
