#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"
#include "engine/core/sColor.h"
#include "engine/widget/OWidget.h"
#include "engine/widget/sRect.h"

// A rectangle of one colour whose opacity follows the widget's fade: laid
// over a view, it fades the screen to the colour and back. When a fade ends
// it tells its ancestors (4 with the fade-in's parameter, 3 after hiding
// itself at the end of a fade out). It has no size of its own, so it covers
// the whole window and, while visible, swallows the clicks beneath it.
class OFadeWidget : public OWidget {
public:
    static constexpr int32_t EVENT_FADE_OUT_ENDED = 3;
    static constexpr int32_t EVENT_FADE_IN_ENDED = 4;

    OFadeWidget() = default;
    ~OFadeWidget() override;

    void Render() override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    using OWidget::Create;
    // r in window coordinates; each component of c is clamped into 0..1.
    void Create(OWidget* parent, const sRect& r, const sColor& c);
    // Turns the overlay opaque; param comes back with the event 4.
    void StartFadeIn(int32_t param, float seconds);
    void StartFadeOut(float seconds);

    OIdx ImageIdx = -1;  // drawing image of the resource manager
    sRect Rect;
    sColor Color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t FadeInParam = 0;
};
