#pragma once

#include <cstdint>

#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

class OXmlData;

// The HUD's right panel: the hint button with its needle filling while the
// hint recharges and its light coming on when it is ready, the mini-games'
// help button in its place, and the strategy guide's button.
class OGuiRight : public OWidget {
public:
    OGuiRight() = default;
    ~OGuiRight() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override { TickInternal(); }
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    virtual void Create(OWidget* parent, OXmlData* guiData);

    void TickInternal();

    OWoodenButton HintButton;
    OWoodenButton HelpButton;
    OWoodenButton StrategyGuideButton;
    OPicture HintActiveLight;
    OPicture HintNeedle;
    OEffectWidget HintActiveLightStartLeft;
    OEffectWidget HintActiveLightStartRight;
    int32_t LastGameMode = 0;

private:
    void AdaptToGameMode(int32_t mode);
    void ShowRecharge();
    void UseHint();
};
