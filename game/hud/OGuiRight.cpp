/*
 * Runs the HUD's right panel. Each tick slides the panel and compares the game mode with the last
 * one seen. On a change it shows either the hint widgets or the help button. In scene modes it
 * drives the needle and the ready light from the hint manager's recharge percent, playing effects
 * and a sound when the hint becomes ready. A button release hides the ability's music sheet, then
 * uses a hint for the current mode, asks the mini-game for help or opens the guide.
 */
#include "game/hud/OGuiRight.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/hud/HudPanel.h"
#include "game/play/ability/OAbility.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/minigame/OMinigameManager.h"

namespace {

const char kGuiFile[] = "gui/gui.gui";
const char kHintReloadedSound[] = "hint_reloaded";
constexpr float kHintReady = 100.0f;

// Every mode numbered from ADVENTURE through SPIRIT_HO counts as a scene with hints.
bool IsSceneMode(int32_t mode) {
    return mode >= OGameManager::GAME_MODE_ADVENTURE && mode <= OGameManager::GAME_MODE_SPIRIT_HO;
}

}  // namespace

OGuiRight::~OGuiRight() = default;

void OGuiRight::Create(OWidget* parent, OXmlData* guiData) {
    hud::CreatePanel(*this, parent, 1186.0f, 180, 176);
    HelpButton.Create(this, guiData, kGuiFile, "help_button");
    HintButton.Create(this, guiData, kGuiFile, "hint_button");
    HintActiveLight.Create(this, guiData, kGuiFile, "hint_active_light", nullptr);
    HintNeedle.Create(this, guiData, kGuiFile, "hint_needle", nullptr);
    HintActiveLightStartLeft.Create(this, guiData, "hint_active_light_start_left");
    HintActiveLightStartRight.Create(this, guiData, "hint_active_light_start_right");
    StrategyGuideButton.Create(this, guiData, kGuiFile, "strategy_guide_button");
    // One tick at creation sets the widgets for the current mode straight away.
    TickInternal();
}

void OGuiRight::TickInternal() {
    hud::Slide(*this);
    const int32_t mode = hud::GameMode();
    if (mode != LastGameMode) {
        AdaptToGameMode(mode);
        // The mode is recorded even when AdaptToGameMode returned early, so an unhandled mode
        // warns only once per change.
        LastGameMode = mode;
    }
    if (IsSceneMode(mode)) ShowRecharge();
}

void OGuiRight::AdaptToGameMode(int32_t mode) {
    // Modes that hide the panels leave the widgets as they are.
    if (hud::HidesPanels(mode)) return;
    if (mode != OGameManager::GAME_MODE_MINIGAME && !IsSceneMode(mode)) {
        O_WARNING("Unhandled OGameManager::GameMode");
        return;
    }
    // In a mini-game the hint widgets are hidden and the help button takes their place.
    const bool hints = IsSceneMode(mode);
    HintButton.SetVisible(hints);
    HintActiveLight.SetVisible(hints);
    HintNeedle.SetVisible(hints);
    HelpButton.SetVisible(!hints);
}

void OGuiRight::ShowRecharge() {
    if (!OHintManager::Exists()) return;
    const float percent = OHintManager::G()->RechargePercent;
    // Read before the update so the effects and sound fire only on the tick the percent first
    // reaches 100. For example, 99.5 followed by 100 plays them once, and further ticks at 100
    // play nothing.
    const bool wasLit = HintActiveLight.IsVisible();
    HintActiveLight.SetVisible(percent >= kHintReady);
    HintNeedle.SetIndicatorPercent(percent);
    if (percent < kHintReady || wasLit) return;
    HintActiveLightStartLeft.PlayEffect();
    HintActiveLightStartRight.PlayEffect();
    hud::PlaySound(HintActiveLight, kHintReloadedSound, false);
}

bool OGuiRight::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    // Runs on any button release sent to this panel, before the sender is checked.
    if (OAbility::Exists()) OAbility::G()->HideAbilityMusicSheet();
    if (sender == &HintButton) {
        UseHint();
    } else if (sender == &HelpButton) {
        if (OMinigameManager::Exists()) OMinigameManager::G()->OnHelpButtonPressed();
    } else if (sender == &StrategyGuideButton) {
        SendEvent(this, GAME_EVENT_GUIDE_OPEN, 0);
    } else {
        // A release from any other widget is not handled here, though the music sheet is already
        // hidden.
        return false;
    }
    return true;
}

void OGuiRight::UseHint() {
    // Both managers must exist, even for modes that use only the hint manager.
    if (!OHintManager::Exists() || !OHOGManager::Exists()) return;
    OHintManager* hints = OHintManager::G();
    switch (hud::GameMode()) {
        case OGameManager::GAME_MODE_ADVENTURE:
            hints->UseAdventureHint();
            break;
        case OGameManager::GAME_MODE_HOG:
            // While names remain a random one is hinted; once none remain, the hint points to the
            // final item.
            if (OHOGManager::G()->GetNumRemainingItemNames() > 0) {
                OHOGManager::G()->ShowRandomHint();
            } else {
                OHOGManager::G()->ShowLastItemHint();
            }
            break;
        case OGameManager::GAME_MODE_REVERSE_HO:
            hints->UseReverseHOHint();
            break;
        case OGameManager::GAME_MODE_SPIRIT_HO:
            hints->UseSpiritHOHint();
            break;
        // Other modes use no hint.
        default:
            break;
    }
}
