/*
 * Shows an effect from an "effect" description as a widget. Create reads the description into
 * EffectProto, makes Effect from it and sizes the widget 1 by 1 at the proto offset plus the
 * effect position. Each Tick moves the effect to the widget's absolute position less that offset,
 * and Render draws it through the engine's effect system.
 */
#include "engine/widget/OEffectWidget.h"

#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IEngine.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"

OEffectWidget::~OEffectWidget() {
    // The effect before its prototype.
    Effect.reset();
}

void OEffectWidget::Create(OWidget* parent, OXmlData* guiData, const char* id) {
    OWidget::Create(parent);
    GuiData = guiData;
    // The widget stays disabled after creation.
    OWidget::SetEnabled(false);
    CreateModelPart(nullptr, id);
    O_ASSERT(Effect);
    if (!Effect) return;
    OWidget::SetPosSize(EffectProto.EffectProtoProperties.Offset + Effect->GetPos(), 1, 1);
}

void OEffectWidget::CreateModelPart(const char* xmlFileName, const char* id) {
    OGuiDescription description(GuiData, xmlFileName, id);
    if (!description.IsFound()) return;
    description.AssertName("effect");
    EffectProto.Create(description.GetElement());
    Effect.reset(EffectProto.CreateEffect());
}

void OEffectWidget::PlayEffect() {
    O_ASSERT(Effect);
    if (Effect) Effect->PlayEffect();
}

void OEffectWidget::StopEffect() {
    O_ASSERT(Effect);
    if (Effect) Effect->Stop();
}

OVector2 OEffectWidget::GetOffsetPos() {
    O_ASSERT(Effect);
    return EffectProto.EffectProtoProperties.Offset;
}

void OEffectWidget::Tick(uint64_t tick, int32_t ticksPerSecond) {
    O_ASSERT(Effect);
    if (!Effect) return;
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    const OVector2 at = OVector2(x, y) - GetOffsetPos();
    Effect->SetPos(at.x, at.y);
    // HoldEffect stops the effect's own ticking, but it still follows the widget.
    if (!HoldEffect) Effect->Tick(tick, static_cast<uint32_t>(ticksPerSecond));
}

void OEffectWidget::Render() {
    O_ASSERT(Effect);
    // An effect without a valid internal index draws nothing.
    if (!Effect || Effect->GetInternalEffectIdx().IsNotValid()) return;
    gEngine->GetEffectSystem()->Render(Effect->GetInternalEffectIdx(), OVector2());
}
