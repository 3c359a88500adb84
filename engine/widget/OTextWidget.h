#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OVector2.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/widget/OWidget.h"

class OXmlData;

// One line of text, from a "text" description of a layout file or from text
// properties given by code. The widget covers exactly the text and is
// anchored where the text's alignment says; the text itself draws from the
// widget's top-left. Display only: it is never a mouse target.
class OTextWidget : public OWidget {
public:
    OTextWidget() = default;
    ~OTextWidget() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    virtual void CreateModelPart(const char* xmlFileName, const char* id);

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData, const char* id);
    void Create(OWidget* parent, const OTextProto::sTextProtoProperties& properties);
    // Keeps the anchor: a centred text stays centred as it grows.
    void SetText(const char* text);
    OVector2 GetOffsetPos() const;

    OXmlData* GuiData = nullptr;
    OTextProto TextProto;
    std::unique_ptr<OText> Text;  // made from TextProto

private:
    // Takes the text's alignment and sizes the widget to the text.
    void PlaceOverText();
};
