/*
 * Helpers shared by the HUD panels. They create a bottom-aligned panel, slide it down out of view
 * in monologue and cutscene modes and back up otherwise, play a sound at a widget's centre and set
 * a box's check state with its animations reset.
 */
#include "game/hud/HudPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/widget/OButton.h"
#include "engine/widget/OWidget.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"

namespace hud {

void CreatePanel(OWidget& panel, OWidget* parent, float x, int32_t width, int32_t height) {
    panel.OWidget::Create(parent);
    panel.SetPosSize(x, kHiddenBottom, width, height);
    panel.SetAlign(ALIGN_LEFT | ALIGN_BOTTOM);
}

int32_t GameMode() { return OGameManager::Exists() ? OGameManager::G()->GameMode : 0; }

bool HidesPanels(int32_t mode) {
    return mode == OGameManager::GAME_MODE_MONOLOGUE || mode == OGameManager::GAME_MODE_CUTSCENE;
}

bool SlideTowards(OWidget& widget, float target, bool down) {
    const OVector2 pos = widget.GetPos();
    const bool moving = down ? pos.y < target : pos.y > target;
    float y = target;
    // Each call moves at most kSlideStep, and only whole units of the gap. With pos.y at 100 and
    // the target at 103.5 moving down, the step is min(3, kSlideStep). Once the target is reached
    // or passed, y snaps to it exactly.
    if (moving) y = down ? pos.y + std::min(std::trunc(target - pos.y), kSlideStep)
                         : pos.y - std::min(std::trunc(pos.y - target), kSlideStep);
    widget.SetPos(pos.x, y);
    // Returns true once no further move is needed.
    return !moving;
}

void Slide(OWidget& panel) {
    const bool hide = HidesPanels(GameMode());
    // Hiding slides down toward kHiddenBottom, and showing slides up toward kShownBottom.
    SlideTowards(panel, hide ? kHiddenBottom : kShownBottom, hide);
}

void PlaySound(OWidget& widget, const char* id, bool keepIfPlaying) {
    if (OSoundManager::Exists()) OSoundManager::G()->PlaySfxAtPosition(id, widget.GetAbsoluteCenterPos(), keepIfPlaying);
}

void SetChecked(OButton& button, bool checked) {
    button.ResetAnimations();
    button.SetChecked(checked);
    button.ResetAnimations();
}

}  // namespace hud
