#pragma once

#include <cstdint>

#include "engine/widget/OWidget.h"

class OMessageWindow;

// The game's widget under each window's message window: parent of every
// screen, view, dialog and module router. It runs the GUI clock, which ticks
// the whole widget tree 60 times a second of the millisecond clock, and turns
// the game events that screens and modules send into game state switches.
class OGameWindow : public OWidget {
public:
    static constexpr int32_t kGuiTicksPerSecond = 60;
    // Further behind than this, the clock drops the missed ticks.
    static constexpr uint64_t kMaxCatchUpMs = 200;
    // A new base every so many ticks keeps truncation errors from adding up.
    static constexpr int32_t kTicksPerBase = 100;

    OGameWindow() = default;
    ~OGameWindow() override = default;

    // Not virtual: the window is its own game window before it joins the tree.
    void Create(OMessageWindow* messageWindow);
    bool Update(float frameMs) override;
    // The state events; a switch may delete the sender, so it is not looked
    // at. Other ids are not handled.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // Code 200 leaves game play or a cut-scene for the menu.
    void OnApplicationEvent(int32_t code) override;

    // Runs the GUI ticks that are due.
    void UpdateGuiClock();
    void UpdateGuiPreciseTick(uint64_t guiTickTime, bool rebase);

    uint64_t LastGuiTickTime = 0;  // 0: never ticked
    uint64_t GuiTickCounter = 0;
    float GuiTickStep = 1000.0f / 60.0f;
    uint64_t GuiBaseTime = 0;
    int32_t GuiTicksSinceBase = 0;
};
