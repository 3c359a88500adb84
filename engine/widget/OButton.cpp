/*
 * Builds a button from a "button" description: the parameters give the anchor, the hit type and a
 * rectangle or mask pixel map, and each child of "data" becomes a part filed by its id into one of
 * four state lists. GetShownParts picks the list to draw from Checked, Enabled, HeldDown and
 * MouseInside, and the mouse handlers keep those flags current and restart animations when the
 * look changes. A press inside takes the message window's capture; a release, hiding or disabling
 * gives it back.
 */
#include "engine/widget/OButton.h"

#include <cstring>

#include "engine/core/modelparts/OPixelMap.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"

namespace {

// Each array holds the generic id first, then the left, middle and right ids, in the order
// RaiseButtonIds indexes them.
constexpr int32_t kDownIds[4] = {WIDGET_EVENT_BUTTON_DOWN, WIDGET_EVENT_BUTTON_LEFT_DOWN,
                                 WIDGET_EVENT_BUTTON_MIDDLE_DOWN, WIDGET_EVENT_BUTTON_RIGHT_DOWN};
constexpr int32_t kUpIds[4] = {WIDGET_EVENT_BUTTON_UP, WIDGET_EVENT_BUTTON_LEFT_UP, WIDGET_EVENT_BUTTON_MIDDLE_UP,
                               WIDGET_EVENT_BUTTON_RIGHT_UP};
constexpr int32_t kDoubleClickIds[4] = {WIDGET_EVENT_BUTTON_DOUBLE_CLICK, WIDGET_EVENT_BUTTON_LEFT_DOUBLE_CLICK,
                                        WIDGET_EVENT_BUTTON_MIDDLE_DOUBLE_CLICK,
                                        WIDGET_EVENT_BUTTON_RIGHT_DOUBLE_CLICK};

// The generic id, then, unless a handler took it, the id of the mouse button.
// A handler may delete the widget: then nothing more is raised.
bool RaiseButtonIds(OWidget* widget, int32_t button, const int32_t (&ids)[4]) {
    OWidgetRef alive(widget);
    if (widget->SendEvent(widget, ids[0], 0)) return true;
    // A deleted widget counts as handled.
    if (!alive) return true;
    // A button outside MOUSE_BUTTON_LEFT..MOUSE_BUTTON_RIGHT raises only the generic id; otherwise
    // ids[1 + button] is its own id.
    if (button < MOUSE_BUTTON_LEFT || button > MOUSE_BUTTON_RIGHT) return false;
    return widget->SendEvent(widget, ids[1 + button], 0);
}

}  // namespace

OButton::sParameters::sParameters() = default;
OButton::sParameters::~sParameters() = default;

OButton::~OButton() { ReleaseParts(); }

void OButton::ReleaseParts() {
    // Items before the prototypes they were made from.
    NormalParts.clear();
    OverParts.clear();
    PressedParts.clear();
    DisabledParts.clear();
    PartProtos.clear();
    Parameters.MaskPixelMap.reset();
    Parameters.MaskPixelMapProto.reset();
}

void OButton::Create(OWidget* parent, OXmlData* guiData, const char* xmlFileName, const char* id) {
    OWidget::Create(parent);
    // Disabled while the description is read, which also clears MouseInside and HeldDown; enabled
    // again at the end.
    SetEnabled(false);
    GuiData = guiData;
    CreateModelPart(xmlFileName, id);
    OWidget::SetAlign(Parameters.Align);
    // Only rect and mask buttons take position and size from the description; any other type keeps
    // what OWidget::Create gave.
    if (Parameters.Type == TYPE_RECT || Parameters.Type == TYPE_MASK)
        OWidget::SetPosSize(Parameters.BlitPos, Parameters.Rect);
    else if (Parameters.Type == TYPE_NONE)
        O_WARNING("Invalid button type!");
    else
        O_WARNING("Unhandled button type!");
    SetEnabled(true);
}

void OButton::CreateModelPart(const char* xmlFileName, const char* id) {
    OGuiDescription description(GuiData, xmlFileName, id);
    // Without a description nothing is read and Type stays as it was, TYPE_NONE on a new button.
    if (!description.IsFound()) return;
    description.AssertName("button");
    const OXmlDataElement& element = description.GetElement();
    ReadParameters(element.GetFirstChildElement("parameters"), id);
    const OXmlDataElement data = element.GetFirstChildElement("data");
    if (!data.GetElement()) {
        // The layout files always give parts; one without shows nothing.
        O_WARNING("Button without data: %s, File: %s", id, element.GetFileName().c_str());
        return;
    }
    for (OXmlDataElement part = data.GetFirstChildElement(); part.GetElement(); part = part.GetNextSiblingElement())
        AddPart(part);
}

void OButton::ReadParameters(const OXmlDataElement& parameters, const char* id) {
    // A copy with reporting off reads the optional "type"; a missing or unknown type leaves Type
    // unchanged.
    OXmlDataElement optional = parameters;
    optional.SetReportErrors(false);
    Parameters.BlitPos = parameters.GetVector2("blit", 0.0f, 0.0f);
    Parameters.Align = parameters.GetAlign();
    const char* type = optional.GetString("type", "");
    if (std::strcmp(type, "rect") == 0)
        Parameters.Type = TYPE_RECT;
    else if (std::strcmp(type, "mask") == 0)
        Parameters.Type = TYPE_MASK;
    // The rectangle always starts at 0,0, the local origin IsInside tests against.
    Parameters.Rect = sRect{0.0f, 0.0f, parameters.GetFloat("rect_width", 0.0f),
                            parameters.GetFloat("rect_height", 0.0f)};
    if (Parameters.Type != TYPE_MASK) return;
    const OXmlDataElement maskElement = parameters.GetFirstChildElement("pixel_map");
    // A mask button needs a "pixel_map" child; without one it has no mask and IsInsideMask answers
    // false.
    O_ASSERT_DATA(maskElement.GetElement(), parameters.GetFileName().c_str(), id ? id : "");
    if (!maskElement.GetElement()) return;
    Parameters.MaskPixelMapProto = std::make_unique<OPixelMapProto>();
    Parameters.MaskPixelMapProto->Create(maskElement);
    Parameters.MaskPixelMap.reset(Parameters.MaskPixelMapProto->CreatePixelMap());
}

void OButton::AddPart(const OXmlDataElement& partElement) {
    // The protos are stored before the part is created from them and stay even if creation fails;
    // ReleaseParts clears them after the parts.
    PartProtos.push_back(std::make_unique<OWidgetPart::sProtos>());
    auto part = std::make_unique<sButtonPart>();
    if (!part->Create(partElement, *PartProtos.back())) {
        O_DATA_FAULT(partElement.GetFileName().c_str(), partElement.GetId());
        O_PANIC("Invalid buttonPartElement: %s", partElement.GetElementName());
        return;
    }
    // A part whose id names no state joins no list and is destroyed here after the panic.
    switch (GetPartState(partElement)) {
        case STATE_NORMAL: NormalParts.push_back(std::move(part)); break;
        case STATE_OVER: OverParts.push_back(std::move(part)); break;
        case STATE_PRESSED: PressedParts.push_back(std::move(part)); break;
        case STATE_DISABLED: DisabledParts.push_back(std::move(part)); break;
        default: O_PANIC("Invalid button state!"); break;
    }
}

int32_t OButton::GetPartState(const OXmlDataElement& element) {
    OXmlDataElement optional = element;
    optional.SetReportErrors(false);
    // A missing id reads as empty and gives STATE_INVALID.
    const char* id = optional.GetString("id", "");
    if (std::strcmp(id, "normal") == 0) return STATE_NORMAL;
    if (std::strcmp(id, "over") == 0) return STATE_OVER;
    if (std::strcmp(id, "pressed") == 0) return STATE_PRESSED;
    if (std::strcmp(id, "disabled") == 0) return STATE_DISABLED;
    return STATE_INVALID;
}

void OButton::SetChecked(bool checked) {
    // ResetAnimations does nothing while Checked, so only one call acts: checking resets with the
    // old unchecked value, unchecking with the new one.
    ResetAnimations();
    Checked = checked;
    ResetAnimations();
}

void OButton::SetText(const char* text) {
    // All four lists get the text, so it stays whichever state is shown.
    for (const PartList* list : {&NormalParts, &OverParts, &PressedParts, &DisabledParts})
        for (const auto& part : *list) part->SetText(text);
}

void OButton::ResetAnimations() {
    if (Checked) return;
    for (const PartList* list : {&NormalParts, &OverParts, &PressedParts, &DisabledParts})
        for (const auto& part : *list) part->ResetAnimation();
}

const OButton::PartList& OButton::GetShownParts() const {
    // Order: checked, disabled, held down, mouse over. An empty choice falls back to NormalParts,
    // so a disabled button without disabled parts draws its normal ones.
    const PartList* shown = &NormalParts;
    if (Checked)
        shown = &PressedParts;
    else if (!Enabled)
        shown = &DisabledParts;
    else if (HeldDown)
        shown = &PressedParts;
    else if (MouseInside)
        shown = &OverParts;
    return shown->empty() ? NormalParts : *shown;
}

void OButton::Render() {
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    const OVector2 position(x, y);
    for (const auto& part : GetShownParts()) part->Blit(position, FadeData.Alpha);
    // The mask follows the button wherever it was moved.
    if (Parameters.Type == TYPE_MASK && Parameters.MaskPixelMap) Parameters.MaskPixelMap->SetPos(position);
}

void OButton::Tick(uint64_t tick, int32_t ticksPerSecond) {
    // Every list is ticked, not only the shown one.
    for (const PartList* list : {&NormalParts, &OverParts, &PressedParts, &DisabledParts})
        for (const auto& part : *list) part->Tick(tick, ticksPerSecond);
}

bool OButton::IsInsideMask(float windowX, float windowY) {
    O_ASSERT(Parameters.MaskPixelMap);
    if (!Parameters.MaskPixelMap) return false;
    return Parameters.MaskPixelMap->IsVisiblePixel(OVector2(windowX, windowY));
}

bool OButton::IsInside(float x, float y) {
    switch (Parameters.Type) {
        case TYPE_RECT:
            // Half-open bounds: with Width 100, x = 99.5 is inside and x = 100 is not.
            return 0.0f <= x && x < static_cast<float>(Width) && 0.0f <= y && y < static_cast<float>(Height);
        case TYPE_MASK: {
            float absoluteX = 0.0f;
            float absoluteY = 0.0f;
            GetAbsolutePos(absoluteX, absoluteY);
            // Adding the absolute position turns the local point into the window point at which
            // Render placed the mask.
            return IsInsideMask(x + absoluteX, y + absoluteY);
        }
        // MouseInside is returned as it stands, so the caller's assignment leaves it unchanged.
        case TYPE_NONE: O_WARNING("Invalid button type!"); return MouseInside;
        default: O_WARNING("Unhandled button type!"); return MouseInside;
    }
}

bool OButton::IsMouseTarget(int32_t x, int32_t y) {
    switch (Parameters.Type) {
        case TYPE_RECT: return OWidget::IsMouseTarget(x, y);
        case TYPE_MASK: {
            // The base test must pass first; then the point is shifted by Pos and the absolute
            // position to the window point IsInsideMask expects.
            if (!OWidget::IsMouseTarget(x, y)) return false;
            float absoluteX = 0.0f;
            float absoluteY = 0.0f;
            GetAbsolutePos(absoluteX, absoluteY);
            return IsInsideMask(static_cast<float>(x) - Pos.x + absoluteX, static_cast<float>(y) - Pos.y + absoluteY);
        }
        case TYPE_NONE:
            // Without a description the button would cover the whole window
            // and swallow every click, so it is no target at all.
            return false;
        default: O_WARNING("Unhandled button type!"); return false;
    }
}

void OButton::ReleaseCapture() {
    if (MessageWindow && MessageWindow->CapturedWidget == this) MessageWindow->CapturedWidget = nullptr;
}

bool OButton::Press(int32_t button, float x, float y, const int32_t (&ids)[4]) {
    // Refreshed on each press; a press outside takes no capture and raises nothing.
    MouseInside = IsInside(x, y);
    if (!MouseInside) return false;
    // Captured before the events are raised, so a handler already sees the button holding the
    // mouse.
    if (MessageWindow) MessageWindow->CapturedWidget = this;
    HeldDown = true;
    ResetAnimations();
    return RaiseButtonIds(this, button, ids);
}

bool OButton::OnMouseDown(int32_t button, float x, float y) { return Press(button, x, y, kDownIds); }

bool OButton::OnMouseDoubleClick(int32_t button, float x, float y) {
    // Without DoubleClickEvents a double click acts as another press and raises the down ids.
    return Press(button, x, y, DoubleClickEvents ? kDoubleClickIds : kDownIds);
}

bool OButton::OnMouseUp(int32_t button, float x, float y) {
    // The capture goes on any release while held, even outside; up ids are raised only inside.
    // Press, drag out, release: HeldDown clears and nothing is raised.
    if (HeldDown) {
        ReleaseCapture();
        HeldDown = false;
        ResetAnimations();
    }
    MouseInside = IsInside(x, y);
    if (!MouseInside) return false;
    return RaiseButtonIds(this, button, kUpIds);
}

void OButton::OnMouseOver() {
    switch (Parameters.Type) {
        case TYPE_RECT:
            MouseInside = true;
            ResetAnimations();
            break;
        case TYPE_MASK:
            // The move that follows tests the pixel.
            MouseInside = false;
            break;
        case TYPE_NONE: O_WARNING("Invalid button type!"); break;
        default: O_WARNING("Unhandled button type!"); break;
    }
}

void OButton::OnMouseOut() {
    MouseInside = false;
    ResetAnimations();
}

void OButton::OnMouseMove(float x, float y) {
    const bool inside = IsInside(x, y);
    // Animations restart only when the inside state flips, not on every move.
    const bool changed = inside != MouseInside;
    MouseInside = inside;
    if (changed) ResetAnimations();
}

void OButton::SetVisible(bool visible) {
    // Hiding drops the hover and any held press with its capture, so a hidden button does not keep
    // the mouse.
    if (!visible) {
        MouseInside = false;
        if (HeldDown) {
            ReleaseCapture();
            HeldDown = false;
        }
    }
    ResetAnimations();
    OWidget::SetVisible(visible);
}

void OButton::SetEnabled(bool enabled) {
    // Disabling does the same as hiding before the base class disables the widget.
    if (!enabled) {
        MouseInside = false;
        if (HeldDown) {
            ReleaseCapture();
            HeldDown = false;
        }
    }
    ResetAnimations();
    OWidget::SetEnabled(enabled);
}
