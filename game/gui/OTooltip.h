#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OVector2.h"
#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/OWidget.h"

class OXmlData;

// A speech-bubble box of text rows that the tooltip manager fades in over a
// hovered widget. Never a mouse target; it hides itself when its fade-out ends.
class OTooltip : public OWidget {
public:
    // What a widget's owner gives to register a tooltip.
    struct sTooltipData {
        OXmlData* GuiData = nullptr;  // holds the "tooltip" element; none: no tooltip is built
        std::string ElementID;
        std::string Text;  // shown as it is instead of the element's message when set
        OVector2 Position;  // the anchor; (0, 0) takes the element's screen point
    };

    OTooltip() = default;
    ~OTooltip() override;

    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, const sTooltipData& data);

    OBubbleBackGround BubbleBackGround;
    OTextWidgetBox TextWidgetBox;

private:
    void BuildBox(OWidget* parent, const OTextProto::sTextProtoProperties& properties, int32_t boxWidth);
};
