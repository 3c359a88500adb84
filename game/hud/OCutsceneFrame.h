#pragma once

#include "engine/widget/OWidget.h"

class OXmlData;

// The frame over the game view in which cut-scene pictures are placed: as
// big as the window and 85 pixels more above it. It draws nothing and takes
// no input; it keeps "gui/cutscene.gui" loaded while it lives.
class OCutsceneFrame : public OWidget {
public:
    static constexpr float kReachAbove = 85.0f;

    OCutsceneFrame() = default;
    ~OCutsceneFrame() override;
    void Create(OWidget* parent) override;

    OXmlData* GuiData = nullptr;
};
