#pragma once

#include <cstdint>
#include <memory>

#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/bubble/OBubbleWidget.h"

// The script's one bubble as wide as the screen, on the bottom edge of the
// game view or on its top edge, framed from "gui/bubble.gui". It raises
// GAME_EVENT_FIXED_BUBBLE_CLOSED when its closing fade has ended.
class OFixedBubble : public OBubbleWidget {
public:
    static constexpr const char* kGuiFile = "gui/bubble.gui";
    static constexpr int32_t kFillWidth = 1306;
    static constexpr float kScreenHeight = 854.0f;

    OFixedBubble();
    ~OFixedBubble() override;
    // Any press closes a bubble that closes on a click.
    bool OnMouseDown(int32_t button, float x, float y) override;
    virtual void Create(OWidget* parent, const char* textID, const char* fontID, bool atTop, bool closeOnClick);
    using OWidget::Create;

    // Only when it closes on a click: a disabled widget under the frame, so
    // that a press on the frame lands on the bubble itself.
    std::unique_ptr<OWidget> BackGroundHolder;
    std::unique_ptr<OBubbleBackGround> BackGround;
    OTextWidgetBox TextBox;
};
