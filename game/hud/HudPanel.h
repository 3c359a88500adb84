#pragma once

#include <cstdint>

class OButton;
class OWidget;

// What the HUD's panels share: the slide in and out of the screen's bottom
// edge, the game mode they follow and the sounds they play.
namespace hud {

// Bottom edges of a panel in view and out of view, and the step per tick.
constexpr float kShownBottom = 854.0f;
constexpr float kHiddenBottom = 1044.0f;
constexpr float kSlideStep = 5.0f;

// A panel anchored at its bottom-left corner, made out of view at x.
void CreatePanel(OWidget& panel, OWidget* parent, float x, int32_t width, int32_t height);
// The game-play module's mode; 0 while there is no module.
int32_t GameMode();
// Monologues and cut-scene worlds show the whole screen.
bool HidesPanels(int32_t mode);
// One step along y toward `target`, down or up (the last step covers what
// is left). Once nothing is left to move, y is set to the target and the
// answer is true.
bool SlideTowards(OWidget& widget, float target, bool down);
// One step of a panel toward its place for the current mode.
void Slide(OWidget& panel);
// At the widget's centre; `keepIfPlaying`: not restarted while it plays.
void PlaySound(OWidget& widget, const char* id, bool keepIfPlaying);
// Keeps the pressed look while what it opened is open.
void SetChecked(OButton& button, bool checked);

}  // namespace hud
