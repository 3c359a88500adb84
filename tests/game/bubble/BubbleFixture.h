#pragma once

#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OMessageWindow.h"
#include "tests/game/play/SavedGamePlayFixture.h"

namespace bubbletest {

inline std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// Texts of known lengths and rows in the 20-pixel mono font, 12 pixels a
// character: "short" and its copies are 144 pixels wide, "hundred" and
// "hundred_cyrillic" (200 bytes) are 100 characters on one row, "two" and
// "three" break into rows with '#'.
inline std::string BubbleTexts() {
    return "<messages>"
           "<text id=\"short\" t=\"Hello there.\"/>"
           "<text id=\"short_2\" t=\"Hello there.\"/>"
           "<text id=\"short_3\" t=\"Hello there.\"/>"
           "<text id=\"other\" t=\"Something else.\"/>"
           "<text id=\"newest\" t=\"The newest one.\"/>"
           "<text id=\"hundred\" t=\"" +
           std::string(100, 'x') +
           "\"/>"
           "<text id=\"hundred_cyrillic\" t=\"" +
           Repeat("\xD0\xB6", 100) +
           "\"/>"
           "<text id=\"two\" t=\"Hi#there\"/>"
           "<text id=\"three\" t=\"aaaaaa#bbbbbb#cccccc\"/>"
           "<text id=\"found\" t=\"Found @INT1@ of 3\"/>"
           "</messages>";
}

// Game play on the demo's bubble layouts with the texts above. The GUI
// ticks and the frames that run the fades are driven by hand: the clock
// stands still, so no frame ticks on its own.
class BubbleFixture : public testsupport::SavedGamePlayFixture {
protected:
    static constexpr float kFrameMs = 17.0f;

    BubbleFixture() {
        Home.Write("data/message_texts.xml", BubbleTexts());
        OMessageResources::G()->LoadMessageTexts();
        Start();
        FinishFade();
    }

    // A tick of the GUI clock over the game view and its children.
    void GuiTick() {
        gGuiTickTimer.TickAll();
        game->GetActiveView()->TickTree(guiTick++, 60);
    }
    void GuiTicks(int count) {
        for (int i = 0; i < count; ++i) GuiTick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) GameWindow(0)->GetMessageWindow()->Update(kFrameMs);
    }
    static void Press(float x, float y) {
        OMessageWindow* window = GameWindow(0)->GetMessageWindow();
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        window->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_DOWN;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        window->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_UP;
        window->ProcessEvent(event);
    }

    uint64_t guiTick = 0;
};

}  // namespace bubbletest
