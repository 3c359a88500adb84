/*
 * Keeps the tooltips of one game window and decides on each GUI tick which of them fade. Tick
 * compares the widget under the mouse with HoveredWidget. A change starts the fade-out of the old
 * widget's tooltip and a show timer for the new widget. When that timer ends while the mouse
 * stays, the tooltip is shown and faded in. Update runs the tooltips every frame, because they are
 * kept out of the window's update pass.
 */
#include "game/gui/OTooltipManager.h"

#include "engine/core/OTickTimer.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OMessageWindow.h"

namespace {
constexpr float kFadeSeconds = 0.1667f;
// At 60 ticks a second the delay is int(60 * 0.2) = 12 ticks.
constexpr float kShowDelaySeconds = 0.2f;
}  // namespace

OTooltipManager::~OTooltipManager() {
    if (ShowTimer != -1) gGuiTickTimer.DeleteTimer(ShowTimer);
    O_ASSERT(Tooltips.size() == 0);
    // Only reached without a log: leave no tooltip behind.
    for (auto& pair : Tooltips) delete pair.second;
}

void OTooltipManager::AddTooltip(OWidget* widget, const OTooltip::sTooltipData& data) {
    widget->SetEnabled(true);
    auto* tooltip = new OTooltip;
    tooltip->Create(Owner, data);
    tooltip->UpdateWithParent = false;
    // A tooltip that ignores its parent's alpha keeps its alpha, and any other starts fully
    // transparent.
    if (!tooltip->FadeData.IgnoreParentAlpha) tooltip->SetFadeAlpha(0.0f);
    tooltip->FadeData.FadeTime = kFadeSeconds;
    tooltip->SetVisible(false);
    Tooltips.emplace_back(widget, tooltip);
}

void OTooltipManager::RemoveTooltip(OWidget* widget) {
    for (auto it = Tooltips.begin(); it != Tooltips.end();) {
        if (it->first != widget) {
            ++it;
            continue;
        }
        delete it->second;
        // erase returns the next element, so a widget with several tooltips loses all of them in
        // one pass.
        it = Tooltips.erase(it);
    }
}

void OTooltipManager::Update(float frameMs) {
    for (auto& pair : Tooltips) pair.second->Update(frameMs);
}

void OTooltipManager::Tick(int32_t tickFps) {
    OMessageWindow* window = Owner->GetMessageWindow();
    OWidget* under = window ? window->MouseOverWidget : nullptr;
    OWidget* hovered = HoveredWidget.Get();
    const bool changed = under != hovered;
    // Moving off a widget drops the pending timer, so no tooltip appears for a widget the mouse
    // has already left.
    if (changed && ShowTimer != -1) gGuiTickTimer.DeleteTimer(ShowTimer);
    const bool finished = !changed && ShowTimer != -1 && gGuiTickTimer.IsTimerFinished(ShowTimer);
    if (finished) gGuiTickTimer.DeleteTimer(ShowTimer);
    if (!changed && !finished) return;

    for (auto& [widget, tooltip] : Tooltips) {
        // This only sets the fade state. The fade runs in Update, and the tooltip hides itself
        // when the fade-out ends.
        if (changed && hovered && widget == hovered) tooltip->FadeData.FadeState = OWidget::FADE_STATE_OUT;
        // A timer is added only when none is pending, so several tooltips on one widget share one
        // timer and all of them show when it ends.
        if (changed && under && widget == under && ShowTimer == -1)
            ShowTimer = gGuiTickTimer.AddTimer(0, static_cast<int32_t>(static_cast<float>(tickFps) * kShowDelaySeconds));
        if (finished && widget == hovered) {
            tooltip->SetVisible(true);
            tooltip->FadeData.FadeState = OWidget::FADE_STATE_IN;
        }
    }
    // Set after the loop, so that the loop still compares against the old widget.
    if (changed) HoveredWidget = under;
}
