#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"
#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/OWidget.h"

class OMessageBubble;
class OXmlData;

// The bubble of one message, as wide as the screen at the top of the game
// view: the message's text, its second line below it when it has one. It
// closes itself after a reading time that grows with the text, when a newer
// message has waited past its first second, or when a fixed bubble is up.
class OMBFBubble : public OWidget {
public:
    static constexpr int32_t kFillWidth = 1306;
    static constexpr float kFadeSeconds = 0.1667f;
    // From the bubble's top edge to the first row of a two-part message.
    static constexpr int32_t kTopMargin = 4;
    static constexpr const char* kFont = "message_bubble_normal";

    ~OMBFBubble() override;
    void Tick(uint64_t tick, int32_t tickRate) override;
    // The end of the closing fade deletes this bubble.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    void FadeOut(int32_t param) override;
    // Takes the newest waiting message; the older ones are dropped.
    virtual void Create(OWidget* parent, OMessageBubble* owner, OXmlData* guiData);
    using OWidget::Create;

    // Ticks the text stays up: a twentieth of a second per character and
    // two seconds, at least three seconds a row from three rows on and four
    // seconds for two.
    static uint32_t ReadingTicks(int32_t textLength, int32_t rows, int32_t tickRate);

    OMessageBubble* MBF = nullptr;
    OBubbleBackGround BackGround;
    OTextWidgetBox MainTextBox;
    OTextWidgetBox SecondTextBox;
    OIdx DisplayTimerIdx = -1;
    int32_t NumRows = 0;
    int32_t MainTextLength = 0;

private:
    bool MustClose(int32_t tickRate);
};
