/*
 * Moves a slipper through three phases: sliding in, staying and sliding out. While SlidingIn it
 * steps right by kSlideStep each tick until kShownX, then starts the stay timer and plays the
 * sound of its kind. Once StayEnds holds, the timer is deleted and the slipper slides left to
 * kHiddenX, where it sets Finished for the panel to delete it.
 */
#include "game/hud/OSlipperWidget.h"

#include "engine/core/OTickTimer.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/hud/HudPanel.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"

namespace {

const char kStorySound[] = "slipper_book";
// Spelled so in the sound data.
const char kTrophySound[] = "slippper_trophy";

}  // namespace

OSlipperWidget::~OSlipperWidget() {
    if (StayTimer.IsValid()) gGuiTickTimer.DeleteTimer(StayTimer);
    TextBox.reset();
}

void OSlipperWidget::CreateText(const OTextProto::sTextProtoProperties& properties) {
    TextBox = std::make_unique<OTextWidgetBox>();
    TextBox->CalculateNumRows(properties, kTextBoxWidth);
    TextBox->CreateTextWidgets(this);
}

bool OSlipperWidget::StayEnds() const {
    // Checked only while the stay timer is valid, so the game mode can cut the stay short.
    if (gGuiTickTimer.IsTimerFinished(StayTimer)) return true;
    const int32_t mode = hud::GameMode();
    // A cut-scene ends the stay unless the script allows trophies during it.
    if (mode == OGameManager::GAME_MODE_MONOLOGUE) return true;
    return mode == OGameManager::GAME_MODE_CUTSCENE &&
           !(OVariables::Exists() && OVariables::G()->ScriptVariables.TrophyEnabledDuringCutscene);
}

void OSlipperWidget::Tick(uint64_t tick, int32_t ticksPerSecond) {
    OVector2 pos = GetPos();
    if (SlidingIn) {
        pos.x += kSlideStep;
        // From -390 at 5 per tick the slipper reaches 0 after 78 ticks, and the position is
        // clamped to exactly 0.
        if (pos.x >= kShownX) {
            pos.x = kShownX;
            SlidingIn = false;
            StayTimer = gGuiTickTimer.AddTimer(0, kStayTicks);
            hud::PlaySound(*this, Kind == KIND_STORY ? kStorySound : kTrophySound, true);
        }
        SetPos(pos.x, pos.y);
    }
    // The timer is valid only during the stay, so this ends the stay and starts the slide out.
    if (StayTimer.IsValid() && StayEnds()) {
        gGuiTickTimer.DeleteTimer(StayTimer);
        SlidingIn = false;
        SlidingOut = true;
    }
    if (SlidingOut) {
        pos.x -= kSlideStep;
        // Finished is set only after the slide out is complete; DeleteFinishedSlipperWidgets
        // relies on it.
        if (pos.x <= kHiddenX) {
            pos.x = kHiddenX;
            SlidingOut = false;
            Finished = true;
        }
        SetPos(pos.x, pos.y);
    }
}

bool OSlipperWidget::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP || sender != &Button) return false;
    // Which event is sent depends on the slipper's Kind; any other Kind still counts the release
    // as handled.
    if (Kind == KIND_STORY)
        SendEvent(this, GAME_EVENT_BOOK_OPEN, 0);
    else if (Kind == KIND_ACHIEVEMENT)
        SendEvent(this, GAME_EVENT_TROPHIES_OPEN, 0);
    return true;
}
