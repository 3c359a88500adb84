#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OVector2.h"
#include "engine/core/modelparts/OEffect.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/widget/OWidget.h"

class OXmlData;

// Shows one particle effect of a layout file. Display only: it disables
// itself, so the pointer passes through it. The widget is a 1 x 1 point at
// the effect's place, and the effect follows it wherever it is moved.
class OEffectWidget : public OWidget {
public:
    OEffectWidget() = default;
    ~OEffectWidget() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    using OWidget::Create;
    // The description is looked up in guiData only.
    virtual void Create(OWidget* parent, OXmlData* guiData, const char* id);
    virtual void CreateModelPart(const char* xmlFileName, const char* id);

    // Starts the effect from its beginning (fast-forwarded as described).
    void PlayEffect();
    // The effect stops emitting; PlayEffect starts it again.
    void StopEffect();
    OVector2 GetOffsetPos();

    OXmlData* GuiData = nullptr;
    OEffectProto EffectProto;
    std::unique_ptr<OEffect> Effect;
    // While set the effect follows the widget but does not advance.
    bool HoldEffect = false;
};
