#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/OVector2.h"
#include "engine/widget/OWidget.h"
#include "engine/widget/OWidgetPart.h"
#include "engine/widget/sRect.h"

class OXmlData;
class OXmlDataElement;

// A knob dragged along a horizontal or vertical track, from a "slider"
// description. Its value is the knob's distance in pixels from the minimum
// end, read and set as a percentage; a vertical slider has its maximum above
// its minimum and grows upward. The widget covers the track plus half a knob
// beyond each end. A press anywhere on it starts a drag that holds the mouse
// capture; every move of the drag and its release raise
// WIDGET_EVENT_SLIDER_MOVED.
class OSlider : public OWidget {
public:
    static constexpr int32_t TYPE_INVALID = 0;
    static constexpr int32_t TYPE_HORIZONTAL = 1;
    static constexpr int32_t TYPE_VERTICAL = 2;

    struct sSliderPart : OWidgetPart {
        sSliderPart() : OWidgetPart("sSliderPart") {}
    };
    using PartList = std::vector<std::unique_ptr<sSliderPart>>;

    OSlider() = default;
    ~OSlider() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseUp(int32_t button, float x, float y) override;
    void OnMouseOver() override;
    void OnMouseOut() override;
    bool IsMouseTarget(int32_t x, int32_t y) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    virtual void CreateModelPart(const char* xmlFileName, const char* id);

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData, const char* id);
    // Not clamped: above 100 % the knob goes past the maximum end.
    void SetSliderPercent(int32_t percent);
    int32_t GetSliderPercent();
    // Puts the knob's centre under (x, y), in the slider's own coordinates,
    // kept on the track.
    void CalculateSliderPosDelta(float x, float y);
    // Pixels from the minimum to the maximum end along the slider's axis.
    float GetTrackLength() const;
    // The list the slider draws now.
    const PartList& GetShownParts() const;

    OXmlData* GuiData = nullptr;
    OVector2 MinPos;  // knob centre at 0 %, parent coordinates
    OVector2 MaxPos;  // knob centre at 100 %
    int32_t Type = TYPE_INVALID;
    sRect ButtonRect;  // the knob
    int32_t SliderPos = 0;
    bool MouseInside = false;
    bool Dragging = false;
    std::vector<std::unique_ptr<OWidgetPart::sProtos>> PartProtos;
    PartList NormalParts;
    PartList OverParts;
    PartList PressedParts;
    PartList DisabledParts;

private:
    float KnobWidth() const { return ButtonRect.x2 - ButtonRect.x1; }
    float KnobHeight() const { return ButtonRect.y2 - ButtonRect.y1; }
    bool IsInside(float x, float y) const;
    void EndDrag();
    void AddPart(const OXmlDataElement& partElement);
    void ReleaseParts();
};
