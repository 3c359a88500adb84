#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

class OXmlData;

// The HUD's left panel: the map button, which opens the map on its press
// and rests for a second after the map closes, and the in-game menu button.
class OGuiLeft : public OWidget {
public:
    static constexpr int32_t kMapRestTicks = 60;

    OGuiLeft() = default;
    ~OGuiLeft() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override { TickInternal(); }
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    virtual void Create(OWidget* parent, OXmlData* guiData);

    void TickInternal();

    OWoodenButton MapButton;
    OWoodenButton MenuButton;
    OIdx MapButtonTimer;
};
