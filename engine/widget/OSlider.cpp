/*
 * Implements a slider whose geometry comes from a "slider" description. CreateModelPart reads the
 * two end points and the knob size, picks the type from the coordinate the ends share, and files
 * each child part under the button state it is drawn in. Create then sizes the widget to the track
 * plus one knob. SliderPos, in whole pixels from the minimum end, is the only value state:
 * percentages convert to and from it, drags set it through CalculateSliderPosDelta, and Render
 * turns it into the knob centre. Dragging and MouseInside pick the part list drawn.
 */
#include "engine/widget/OSlider.h"

#include <cmath>
#include <cstdint>

#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"

namespace {

// Percentages scale by the single-precision hundredth, taken exactly: 50 %
// of a 200-pixel track is 99 pixels, not 100.
constexpr double kPercent = static_cast<double>(0.01f);

// Truncates like a cast, but a value beyond int32 (a stored percentage far
// out of range) stops at the nearest end instead of being undefined.
int32_t TruncateToInt32(double value) {
    // NaN has no nearest end and maps to 0.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

OSlider::~OSlider() { ReleaseParts(); }

void OSlider::ReleaseParts() {
    // Items before the prototypes they were made from.
    NormalParts.clear();
    OverParts.clear();
    PressedParts.clear();
    DisabledParts.clear();
    PartProtos.clear();
}

void OSlider::Create(OWidget* parent, OXmlData* guiData, const char* id) {
    OWidget::Create(parent);
    GuiData = guiData;
    // With no file name, the description is looked up through GuiData alone.
    CreateModelPart(nullptr, id);
    OWidget::SetAlign(ALIGN_LEFT | ALIGN_TOP);
    // Example: MinPos (100, 50), MaxPos (300, 50) and a 20x30 knob give a horizontal widget at
    // (90, 35), 220 pixels wide and 30 high.
    const float knobWidth = KnobWidth();
    const float knobHeight = KnobHeight();
    const float track = GetTrackLength();
    switch (Type) {
        case TYPE_HORIZONTAL:
            OWidget::SetPosSize(MinPos.x - knobWidth * 0.5f, MinPos.y - knobHeight * 0.5f,
                                static_cast<int32_t>(knobWidth + track), static_cast<int32_t>(knobHeight));
            break;
        case TYPE_VERTICAL:
            // A vertical slider's top end is MaxPos, so the corner is half a knob above and left
            // of it.
            OWidget::SetPosSize(MaxPos.x - knobWidth * 0.5f, MaxPos.y - knobHeight * 0.5f,
                                static_cast<int32_t>(knobWidth), static_cast<int32_t>(knobHeight + track));
            break;
        // Without a type the widget keeps the window-wide size it got from AddToParent.
        default: O_WARNING("Invalid Slider type!"); break;
    }
}

void OSlider::CreateModelPart(const char* xmlFileName, const char* id) {
    OGuiDescription description(GuiData, xmlFileName, id);
    if (!description.IsFound()) return;
    description.AssertName("slider");
    const OXmlDataElement& element = description.GetElement();
    const OXmlDataElement parameters = element.GetFirstChildElement("parameters");
    MinPos = parameters.GetVector2("min_pos", 0.0f, 0.0f);
    MaxPos = parameters.GetVector2("max_pos", 0.0f, 0.0f);
    // Horizontal is tested first, so two equal points count as horizontal; their zero track then
    // makes the slider invalid below.
    if (MinPos.y == MaxPos.y) {
        Type = TYPE_HORIZONTAL;
    } else if (MinPos.x == MaxPos.x) {
        Type = TYPE_VERTICAL;
    } else {
        // Type stays as it was, TYPE_INVALID for a fresh slider.
        O_PANIC("Invalid MinPos or MaxPos parameters! The .x or .y positions have to be equal!");
        return;
    }
    // Without a track of its own there is nothing to slide along, and the
    // percentage would divide by zero: such a slider stays without a type.
    if (GetTrackLength() <= 0.0f) Type = TYPE_INVALID;
    // The knob rectangle starts at (0, 0), so KnobWidth and KnobHeight are simply the two sizes
    // read here.
    ButtonRect = sRect{0.0f, 0.0f, parameters.GetFloat("button_rect_width", 0.0f),
                       parameters.GetFloat("button_rect_height", 0.0f)};

    // A description without a "data" child has no parts either.
    const OXmlDataElement sliderPartElement = element.GetFirstChildElement("data").GetFirstChildElement();
    // The loop below does nothing when no part element exists.
    O_ASSERT_DATA(sliderPartElement.GetElement() != NULL, element.GetFileName().c_str(), element.GetId());
    for (OXmlDataElement part = sliderPartElement; part.GetElement(); part = part.GetNextSiblingElement())
        AddPart(part);
}

void OSlider::AddPart(const OXmlDataElement& partElement) {
    // Each part gets its own prototype set, which lives in PartProtos for as long as the slider.
    PartProtos.push_back(std::make_unique<OWidgetPart::sProtos>());
    auto part = std::make_unique<sSliderPart>();
    if (!part->Create(partElement, *PartProtos.back())) {
        O_DATA_FAULT(partElement.GetFileName().c_str(), partElement.GetId());
        O_PANIC("Invalid sliderPartElement: %s", partElement.GetElementName());
        return;
    }
    // The part's state decides which of the four lists draws it.
    switch (OButton::GetPartState(partElement)) {
        case OButton::STATE_NORMAL: NormalParts.push_back(std::move(part)); break;
        case OButton::STATE_OVER: OverParts.push_back(std::move(part)); break;
        case OButton::STATE_PRESSED: PressedParts.push_back(std::move(part)); break;
        case OButton::STATE_DISABLED: DisabledParts.push_back(std::move(part)); break;
        default: O_PANIC("Invalid slider state!"); break;
    }
}

float OSlider::GetTrackLength() const {
    switch (Type) {
        case TYPE_HORIZONTAL: return MaxPos.x - MinPos.x;
        // Screen y grows downward and the maximum lies above the minimum, so this difference is
        // positive for a valid slider.
        case TYPE_VERTICAL: return MinPos.y - MaxPos.y;
        default: return 0.0f;
    }
}

void OSlider::SetSliderPercent(int32_t percent) {
    if (Type == TYPE_INVALID) {
        O_WARNING("Invalid Slider type!");
        return;
    }
    // With a 200-pixel track, 100 % gives 199.99999…, stored as 199; 150 % gives 299, beyond the
    // track.
    SliderPos = TruncateToInt32(static_cast<double>(GetTrackLength()) * percent * kPercent);
}

int32_t OSlider::GetSliderPercent() {
    if (Type == TYPE_INVALID) {
        O_WARNING("Invalid Slider type!");
        return 0;
    }
    // The round trip loses a pixel's worth. SetSliderPercent(50) on a 200-pixel track stores 99,
    // and 99 * 100 / 200 = 49.5 reads back as 49.
    return TruncateToInt32(static_cast<double>(SliderPos) * 100.0 / GetTrackLength());
}

void OSlider::CalculateSliderPosDelta(float x, float y) {
    const float track = GetTrackLength();
    switch (Type) {
        // The widget starts half a knob before MinPos, so with a 20-pixel knob a pointer at x = 60
        // puts the knob 50 pixels from the minimum end.
        case TYPE_HORIZONTAL: SliderPos = static_cast<int32_t>(x - KnobWidth() * 0.5f); break;
        // y counts down from the maximum end, so the value is flipped. Example: track 200, knob
        // height 30, y = 65 gives 200 - 50 = 150.
        case TYPE_VERTICAL: SliderPos = static_cast<int32_t>(track - (y - KnobHeight() * 0.5f)); break;
        default: O_WARNING("Invalid Slider type!"); return;
    }
    // Kept within 0 to the whole-pixel track length; only SetSliderPercent can go beyond it.
    if (SliderPos < 0) SliderPos = 0;
    if (SliderPos > static_cast<int32_t>(track)) SliderPos = static_cast<int32_t>(track);
}

bool OSlider::IsInside(float x, float y) const {
    // Coordinates are the slider's own, with the bottom and right edges excluded.
    return 0.0f <= x && x < static_cast<float>(Width) && 0.0f <= y && y < static_cast<float>(Height);
}

bool OSlider::IsMouseTarget(int32_t x, int32_t y) {
    // Without a type the slider keeps the window-wide size it was attached
    // with; it must not take every press of the window.
    if (Type == TYPE_INVALID) return false;
    return OWidget::IsMouseTarget(x, y);
}

bool OSlider::OnMouseDown(int32_t button, float x, float y) {
    // The knob stays until the pointer moves.
    if (MessageWindow) MessageWindow->CapturedWidget = this;
    // Any button and any point on the widget starts the drag; the press is always consumed.
    Dragging = true;
    return true;
}

void OSlider::OnMouseMove(float x, float y) {
    MouseInside = IsInside(x, y);
    if (!Dragging) return;
    CalculateSliderPosDelta(x, y);
    SendEvent(this, WIDGET_EVENT_SLIDER_MOVED, 0);
}

bool OSlider::OnMouseUp(int32_t button, float x, float y) {
    // A release without a drag is left to other widgets.
    if (!Dragging) return false;
    // The capture is dropped before the event, so a handler already sees the drag ended. The
    // handler's answer becomes the return value.
    EndDrag();
    MouseInside = IsInside(x, y);
    CalculateSliderPosDelta(x, y);
    return SendEvent(this, WIDGET_EVENT_SLIDER_MOVED, 0);
}

void OSlider::OnMouseOver() { MouseInside = true; }

void OSlider::OnMouseOut() { MouseInside = false; }

void OSlider::EndDrag() {
    // The capture is cleared only when this slider holds it, so another widget's capture is left
    // alone.
    if (MessageWindow && MessageWindow->CapturedWidget == this) MessageWindow->CapturedWidget = nullptr;
    Dragging = false;
}

void OSlider::SetVisible(bool visible) {
    // Hiding or disabling mid-drag ends the drag, so the slider neither keeps the capture nor
    // stays drawn as pressed.
    if (!visible) {
        MouseInside = false;
        EndDrag();
    }
    OWidget::SetVisible(visible);
}

void OSlider::SetEnabled(bool enabled) {
    if (!enabled) {
        MouseInside = false;
        EndDrag();
    }
    OWidget::SetEnabled(enabled);
}

const OSlider::PartList& OSlider::GetShownParts() const {
    // Precedence is disabled, then pressed, then over, then normal. An empty chosen list falls
    // back to the normal parts; for example, hover with no over parts draws the normal ones.
    const PartList* shown = &DisabledParts;
    if (Enabled) shown = Dragging ? &PressedParts : (MouseInside ? &OverParts : &NormalParts);
    return shown->empty() ? NormalParts : *shown;
}

void OSlider::Render() {
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    OVector2 knob(x, y);
    const float track = GetTrackLength();
    const float position = static_cast<float>(SliderPos);
    switch (Type) {
        // The widget's corner sits half a knob before MinPos, so this centre is MinPos plus
        // SliderPos in absolute terms.
        case TYPE_HORIZONTAL: knob = OVector2(x + KnobWidth() * 0.5f + position, y + KnobHeight() * 0.5f); break;
        case TYPE_VERTICAL:
            // At SliderPos 0 this lands a track length below the top end, which is MinPos.
            knob = OVector2(x + KnobWidth() * 0.5f, y + track - position + KnobHeight() * 0.5f);
            break;
        // An invalid slider draws its parts at the widget's corner.
        default: O_WARNING("Invalid Slider type!"); break;
    }
    // The knob pictures carry their own offsets to centre themselves.
    for (const auto& part : GetShownParts()) part->Blit(knob, FadeData.Alpha);
}

void OSlider::Tick(uint64_t tick, int32_t ticksPerSecond) {
    // All four lists are ticked, so parts not shown at the moment keep their timing.
    for (const PartList* list : {&NormalParts, &OverParts, &PressedParts, &DisabledParts})
        for (const auto& part : *list) part->Tick(tick, ticksPerSecond);
}
