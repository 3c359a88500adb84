#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OWidget.h"

class OMessageWindow;
class OMouseManager;
class OTooltipManager;

// The game's widget under each window's message window: parent of every
// screen, view, dialog and module router. It runs the GUI clock, which ticks
// the whole widget tree 60 times a second of the millisecond clock, and turns
// the game events that screens and modules send into game state switches.
// It owns the window's cursors and tooltips and draws them, and then the
// extra-brightness overlay, after the tree. The primary game window alone
// advances the GUI timers and answers activation and the full-screen key.
class OGameWindow : public OWidget {
public:
    static constexpr int32_t kGuiTicksPerSecond = 60;
    // Further behind than this, the clock drops the missed ticks.
    static constexpr uint64_t kMaxCatchUpMs = 200;
    // A new base every so many ticks keeps truncation errors from adding up.
    static constexpr int32_t kTicksPerBase = 100;
    // The brightness pictures' layout.
    static constexpr const char* kBrightnessFile = "gui/brightness.gui";

    OGameWindow() = default;
    ~OGameWindow() override;

    using OWidget::Create;
    // Not virtual: the window is its own game window before it joins the tree.
    // Makes the tooltips, the cursors with the hidden default one and the
    // hidden brightness overlay.
    void Create(OMessageWindow* messageWindow);
    // The clock, the tree, the tooltips, the cursor (while the window is
    // active) and the overlay (while the option is on).
    bool Update(float frameMs) override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    // The state events; a switch may delete the sender, so it is not looked
    // at. Other ids are not handled.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // Sound and videos go on (primary window only).
    void OnWindowActivated() override;
    // Game play hears of it, then sound and videos pause (primary only).
    void OnWindowDeactivated() override;
    // Alt+Enter: flips the full-screen option and saves it, unless the
    // desktop cannot hold the window (primary only).
    void OnToggleFullscreen() override;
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
    OTooltipManager* TooltipManager = nullptr;  // owned
    OMouseManager* MouseManager = nullptr;      // owned
    int32_t DefaultMouse = -1;
    OPicture BrightnessAdditiveP1;
    OPicture BrightnessAdditiveP2;
    OPicture BrightnessOverlayP1;
    OPicture BrightnessOverlayP2;
    bool BrightnessShown = false;  // the extra_brightness that the overlay shows

private:
    bool IsPrimary() const;
    void CreateBrightness();
    void UpdateBrightness(float frameMs);
};
