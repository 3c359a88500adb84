/*
 * Builds one tooltip box. Create looks up the element named by ElementID, ReadElement turns it
 * into text properties and a box width, and BuildBox fits a bubble background around the text
 * rows, places the box and passes it to KeepOnScreen. The tooltip manager then shows it and fades
 * it, and OnEvent hides it once its fade-out ends. Data without GuiData gives no widget at all,
 * while a missing element gives a bare bubble.
 */
#include "game/gui/OTooltip.h"

#include <algorithm>
#include <string>

#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/KeepOnScreen.h"

namespace {

// This is the bubble layout shared by every tooltip. BuildBox loads it from the cache and releases
// it once the box is built.
const char kBubbleFile[] = "gui/tooltip.gui";
const char kElementName[] = "tooltip";
// The text is always centred inside the bubble. The element's own alignment places the box
// instead, in BuildBox.
constexpr int32_t kTextAlign = OXmlDataElement::ALIGN_HCENTER | OXmlDataElement::ALIGN_VCENTER;

// The text properties and box width of a "tooltip" element.
void ReadElement(const OXmlDataElement& element, const OTooltip::sTooltipData& data,
                 OTextProto::sTextProtoProperties* properties, int32_t* boxWidth) {
    // The copy with error reports off reads the optional attributes id, offset, screen and
    // box_width. The text type, font_id, message_id and alignment are read through the element
    // that reports.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    O_LOG(3, "Loading Tooltip, ID: %s, File: %s", quiet.GetString("id", ""), element.GetFileName().c_str());
    const bool named = std::string(element.GetElementName()) == kElementName;
    O_ASSERT_NAMED(named, "xmlDataElement.GetElementName() == std::string(\"tooltip\")", __FILE__, __LINE__,
                   "OTooltip::Create");
    properties->TextType = OTextProto().LoadTextType(element);
    properties->FontID = element.GetString("font_id", "");
    // Text that is given overrides the element's message and replaces the text type loaded above,
    // so it is not looked up as a localized id.
    if (!data.Text.empty()) {
        properties->Text = data.Text;
        properties->TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    } else {
        properties->Text = element.GetString("message_id", "");
    }
    properties->Align = element.GetAlign();
    properties->Offset = quiet.GetVector2("offset", 0.0f, 0.0f);
    // Only the exact point (0, 0) counts as unset. An anchor such as (0, 40) is used as it is, and
    // the element's screen point is then ignored.
    const bool noPosition = data.Position.x == 0.0f && data.Position.y == 0.0f;
    properties->Blit = noPosition ? quiet.GetVector2("screen", 0.0f, 0.0f) : data.Position;
    *boxWidth = quiet.GetInt32("box_width", 0);
}

}  // namespace

OTooltip::~OTooltip() = default;

bool OTooltip::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_FADE_OUT_FINISHED) return false;
    // The box stays built and is only hidden, so the manager can fade it in again on the next
    // hover.
    SetVisible(false);
    return true;
}

void OTooltip::Create(OWidget* parent, const sTooltipData& data) {
    // Without GuiData nothing is created, not even the widget itself.
    if (!data.GuiData) return;
    OTextProto::sTextProtoProperties properties;
    // Without an element the box is built of the defaults: no text, no width.
    properties.Text.clear();
    properties.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    int32_t boxWidth = 0;
    {
        // The description lives only in this block, so it is gone before the box is built.
        OGuiDescription description(data.GuiData, nullptr, data.ElementID.c_str());
        if (description.IsFound()) ReadElement(description.GetElement(), data, &properties, &boxWidth);
    }
    BuildBox(parent, properties, boxWidth);
}

void OTooltip::BuildBox(OWidget* parent, const OTextProto::sTextProtoProperties& properties, int32_t boxWidth) {
    OWidget::Create(parent);
    // The box is disabled so that it never takes the hover from the widget it belongs to.
    OWidget::SetEnabled(false);
    OXmlData* bubble = OXmlDataCache::G()->Load(kBubbleFile, true, OGuiDescription::kRootName, true);

    OTextProto::sTextProtoProperties text = properties;
    text.Align = kTextAlign;
    // An empty text has no rows and needs no font: the box of a missing
    // element is the bare bubble.
    const bool hasText = !text.Text.empty();
    // Rows are counted for the element's box width, and a negative width is clamped to 0.
    const int32_t rows =
        hasText ? TextWidgetBox.CalculateNumRows(text, static_cast<uint32_t>(std::max(boxWidth, 0))) : 0;

    OBubbleBackGround::sParameters frame;
    frame.Parent = this;
    frame.GuiData = bubble;
    frame.BoxWidth = boxWidth;
    // A bubble always has at least one middle row, so an empty text still gets a one-row bubble.
    frame.MiddleRowCount = std::max(rows, 1);
    frame.UseTextWidth = true;
    // With UseTextWidth set, the bubble takes the width the text box reached while its rows were
    // counted.
    frame.TextWidth = TextWidgetBox.GetWidth();
    BubbleBackGround.Create(frame);

    OWidget::SetAlign(properties.Align);
    // The position is offset plus anchor, so offset (0, -20) with anchor (300, 200) gives (300,
    // 180). The size is the bubble's total size, and KeepOnScreen may then move the box.
    OWidget::SetPosSize(properties.Offset + properties.Blit, BubbleBackGround.TotalWidth,
                        BubbleBackGround.TotalHeight);
    ::KeepOnScreen(*this);

    // If a non-empty text got zero rows at the box width, the rows are counted again at the width
    // handed to the bubble, so that the text widgets below have rows to build.
    if (rows == 0 && hasText) TextWidgetBox.CalculateNumRows(text, static_cast<uint32_t>(std::max(frame.TextWidth, 0)));
    TextWidgetBox.CreateTextWidgets(this);
    // The text rows are centred on the middle of the box, which matches the centred text
    // alignment.
    TextWidgetBox.SetPos(Width / 2, Height / 2);
    // Released only after both the background and the text are built from it.
    OXmlDataCache::G()->Release(bubble);
}
