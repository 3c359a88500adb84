#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/widget/OCustomBubbleBackGround.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/bubble/OBubbleWidget.h"

// A bubble of the script's own, named by its id, which is also the id of
// the text it shows: anchored where the script says, kept on the screen,
// framed from "gui/bubble_tutorial.gui" round the text, or without frame
// for subtitles. It raises GAME_EVENT_CUSTOM_BUBBLE_CLOSED when its closing
// fade has ended.
class OCustomBubble : public OBubbleWidget {
public:
    static constexpr const char* kGuiFile = "gui/bubble_tutorial.gui";
    // Room on the right of the text for the "click" picture.
    static constexpr int32_t kClickRoom = 13;

    OCustomBubble();
    ~OCustomBubble() override;
    // Raises "OnCustomBubbleMouseDown_%s", then closes a bubble that closes
    // on a click. The script event may delete this bubble: nothing of it is
    // touched after.
    bool OnMouseDown(int32_t button, float x, float y) override;
    // (x, y) is the point of the bubble that align names.
    virtual void Create(OWidget* parent, const char* bubbleID, const char* fontID, int32_t x, int32_t y,
                        int32_t textWidth, int32_t align, bool closeOnClick, bool noBackGround);
    using OWidget::Create;

    std::unique_ptr<OCustomBubbleBackGround> BackGround;  // none without frame
    OTextWidgetBox TextBox;
    bool NoBackGround = false;
    std::string BubbleID;
};
