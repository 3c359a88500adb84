/*
 * Builds a disabled text widget either from a layout description or from given properties. Both
 * paths make the OText from TextProto and then call PlaceOverText. PlaceOverText moves the text's
 * alignment onto the widget and resets the text to draw from the top-left. SetText resizes around
 * the widget's anchor. Render places the text each frame at the widget's absolute corner less the
 * proto offset.
 */
#include "engine/widget/OTextWidget.h"

#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OWidgetPart.h"

namespace {

// The text draws from the widget's top-left.
constexpr int32_t kTextTopLeft = OXmlDataElement::ALIGN_LEFT | OXmlDataElement::ALIGN_TOP;

}  // namespace

OTextWidget::~OTextWidget() {
    // The text before its proto.
    Text.reset();
}

void OTextWidget::Create(OWidget* parent, OXmlData* guiData, const char* id) {
    OWidget::Create(parent);
    GuiData = guiData;
    OWidget::SetEnabled(false);
    CreateModelPart(nullptr, id);
    PlaceOverText();
}

void OTextWidget::Create(OWidget* parent, const OTextProto::sTextProtoProperties& properties) {
    OWidget::Create(parent);
    OWidget::SetEnabled(false);
    TextProto.CreateFromProperties(properties);
    Text.reset(TextProto.CreateText());
    PlaceOverText();
}

void OTextWidget::PlaceOverText() {
    // The text's alignment must be read before it is overwritten below. A missing text keeps the
    // alignment the widget already has.
    if (Text) OWidget::SetAlign(Text->Align);
    O_ASSERT(Text);
    if (!Text) return;
    Text->Align = kTextTopLeft;
    // Offset plus the text's position is read as the anchor of the copied alignment; the size is
    // the measured text width by the font height.
    OWidget::SetPosSize(TextProto.TextProtoProperties.Offset + Text->Pos,
                        static_cast<int32_t>(TextProto.GetWidth(Text->Text.c_str())),
                        static_cast<int32_t>(TextProto.GetHeight()));
}

void OTextWidget::CreateModelPart(const char* xmlFileName, const char* id) {
    OGuiDescription description(GuiData, xmlFileName, id);
    if (!description.IsFound()) return;
    description.AssertName(OWidgetPart::kText);
    TextProto.Create(description.GetElement());
    Text.reset(TextProto.CreateText());
}

void OTextWidget::SetText(const char* text) {
    O_ASSERT(Text);
    if (!Text) return;
    Text->SetText(text);
    // SetSize resizes around GetPos, so the anchor point stays fixed.
    OWidget::SetSize(static_cast<int32_t>(TextProto.GetWidth(Text->Text.c_str())),
                     static_cast<int32_t>(TextProto.GetHeight()));
}

OVector2 OTextWidget::GetOffsetPos() const { return TextProto.TextProtoProperties.Offset; }

void OTextWidget::Render() {
    O_ASSERT(Text);
    if (!Text) return;
    Text->SetAlpha(FadeData.Alpha);
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    // Takes back out the offset that PlaceOverText added to the widget's position.
    const OVector2 position = OVector2(x, y) - GetOffsetPos();
    Text->SetPos(position.x, position.y);
    // The text's position is already absolute, so no further origin is added.
    Text->Render(OVector2(0.0f, 0.0f));
}

void OTextWidget::Tick(uint64_t tick, int32_t ticksPerSecond) {
    // Tick is skipped without a text, for example when the description was not found.
    if (Text) Text->Tick(tick, static_cast<uint32_t>(ticksPerSecond));
}
