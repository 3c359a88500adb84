#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OIdx.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

// A notice that slides in from the left edge of the game view, stays four
// and a half seconds and slides out again: a story page of the journal was
// unlocked, or a trophy was won. Its button opens the book or the trophies.
// The slipper panel makes it and deletes it once it has finished.
class OSlipperWidget : public OWidget {
public:
    static constexpr int32_t KIND_STORY = 1;
    static constexpr int32_t KIND_ACHIEVEMENT = 2;
    static constexpr int32_t kWidth = 336;
    static constexpr int32_t kHeight = 106;
    // Left edges out of view and in view, and the step per tick.
    static constexpr float kHiddenX = -390.0f;
    static constexpr float kShownX = 0.0f;
    static constexpr float kSlideStep = 5.0f;
    static constexpr int32_t kStayTicks = 270;
    // The title's rows wrap within this width beside the picture.
    static constexpr uint32_t kTextBoxWidth = 227;

    OSlipperWidget() = default;
    ~OSlipperWidget() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    // The title's rows on the slipper.
    void CreateText(const OTextProto::sTextProtoProperties& properties);

    int32_t Kind = 0;
    OWoodenButton Button;
    OPicture Picture;
    std::unique_ptr<OTextWidgetBox> TextBox;
    bool SlidingIn = true;
    bool SlidingOut = false;
    bool Finished = false;
    OIdx StayTimer;

private:
    // The stay is over, or the screen belongs to a monologue or a cut-scene
    // that shows no trophies.
    bool StayEnds() const;
};
