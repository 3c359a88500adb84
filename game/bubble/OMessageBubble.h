#pragma once

class OMBFBubble;
class OWidget;
class OXmlData;

// Shows the game play's short messages one at a time at the top of the game
// view: each GUI tick it closes the bubble when the game manager asks, and
// when messages wait and no bubble is up it shows the newest of them.
class OMessageBubble {
public:
    static constexpr const char* kGuiFile = "gui/bubble.gui";

    OMessageBubble();
    OMessageBubble(const OMessageBubble&) = delete;
    OMessageBubble& operator=(const OMessageBubble&) = delete;
    // Forgets the waiting messages and the bubble.
    ~OMessageBubble();

    // Every bubble goes under the parent; waiting messages are forgotten.
    void Create(OWidget* parent);
    void Update();
    // The bubble's closing fade has ended.
    void DeleteBubble();

    OXmlData* GuiData = nullptr;
    OWidget* Parent = nullptr;
    OMBFBubble* Bubble = nullptr;  // owned
};
