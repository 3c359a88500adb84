/*
 * Builds the centre bar with its five sub-panels and runs it each tick. TickInternal slides the
 * bar toward its place for the mode and moves at most one sub-panel one step. On a change of mode,
 * AdaptToGameMode picks which sub-panel to lower and which to raise through PanelToHide and
 * PanelToShow, and MoveSubPanels then consumes them. The remaining steps poll the managers' flags,
 * clearing each as it is read, and rebuild only the bars whose manager raised one. LastGameMode is
 * shared by the mode logic and the skip bar.
 */
#include "game/hud/OGuiCenter.h"

#include <utility>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/hud/HudPanel.h"
#include "game/main/OGame.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/minigame/OMinigameManager.h"

namespace {

// Every child below is read by id from this layout inside GuiData.
const char kGuiFile[] = "gui/gui.gui";
const char kOpenBookSound[] = "open_book";
const char kHintReloadedSound[] = "hint_reloaded";
const char kBookButtonItem[] = "book_button";
constexpr int32_t kBarWidth = 1006;
constexpr int32_t kBarHeight = 116;
constexpr int32_t kSkipBarHeight = 62;
// Sub-panel tops: below the bar's visible area, and in it.
constexpr float kSubPanelHiddenY = 160.0f;
constexpr float kSubPanelShownY = 0.0f;
// With its 62-pixel height, the skip bar shown at 54 reaches down to 116, the bar's bottom. Hidden
// at 124 it lies wholly below it, as the 116-high sub-panels do at 160.
constexpr float kSkipBarHiddenY = 124.0f;
constexpr float kSkipBarShownY = 54.0f;
// At or above this percentage the full indicator shows and the reload sound plays.
constexpr float kSkipReady = 100.0f;

// Reads a request flag and clears it in one step.
bool Take(bool& flag) { return std::exchange(flag, false); }

// The book itself has come to rest in the bar.
template <typename Book>
bool HoldsBookButton(const Book& book) {
    // A template so one check serves both book managers; it stays false while the button item is
    // still flying.
    return book.HasItem(kBookButtonItem) && !book.IsBookButtonFlying();
}

}  // namespace

// The inventory, reverse and spirit deletes also take their tooltips off the game window's manager
// before the buttons go.
OGuiCenter::~OGuiCenter() {
    if (BookButtonTimer.IsValid()) gGuiTickTimer.DeleteTimer(BookButtonTimer);
    AbilityChargeEffect.reset();
    AbilityCharge.reset();
    AbilityActivate.reset();
    AbilityUse.reset();
    DeleteInventoryItemButtons();
    DeleteAbilityItemButtons();
    DeleteBookItemButtons();
    DeleteReverseHOItemButtons();
    DeleteSpiritHOItemButtons();
    for (auto* texts : {&HOGFinalItemTexts, &ReverseFinalItemTexts, &SpiritFinalItemTexts})
        for (auto& text : *texts) text.reset();
}

// guiData is kept, not loaded here; the bar starts out of view at x 180 and every sub-panel at its
// hidden y.
void OGuiCenter::Create(OWidget* parent, OXmlData* guiData) {
    GuiData = guiData;
    hud::CreatePanel(*this, parent, 180.0f, kBarWidth, kBarHeight);
    CreateInventoryBar();
    CreateHOGList();
    CreateReverseBar();
    CreateSpiritBar();
    CreateSkipBar();
    // One tick at once, so the bar follows the current mode without waiting for the next Tick.
    TickInternal();
}

// Children are placed relative to the sub-panel, so sliding it along y carries all of them.
void OGuiCenter::CreateSubPanel(OWidget& panel, float y, int32_t height) {
    panel.Create(this);
    panel.SetPosSize(0.0f, y, kBarWidth, height);
}

void OGuiCenter::CreateInventoryBar() {
    CreateSubPanel(InventoryBar, kSubPanelHiddenY, kBarHeight);
    InventoryBackground.Create(&InventoryBar, GuiData, kGuiFile, "inventory_background", nullptr);
    InventoryLeftButton.Create(&InventoryBar, GuiData, kGuiFile, "inventory_left_button");
    InventoryRightButton.Create(&InventoryBar, GuiData, kGuiFile, "inventory_right_button");
    // Disabled until UpdateInventoryScrollButtons finds items beyond the visible slots.
    InventoryLeftButton.SetEnabled(false);
    InventoryRightButton.SetEnabled(false);
    AbilityInactiveButton.Create(&InventoryBar, GuiData, kGuiFile, "ability_inactive_button");
    AbilityChargedButton.Create(&InventoryBar, GuiData, kGuiFile, "ability_charged_button");
    AbilityActiveButton.Create(&InventoryBar, GuiData, kGuiFile, "ability_active_button");
    AbilityChargedButton.SetVisible(false);
    AbilityActiveButton.SetVisible(false);
    BookButton.Create(&InventoryBar, GuiData, kGuiFile, "book_button");
    // Shown by TickBookItems once the book button item is at rest.
    BookButton.SetVisible(false);
}

void OGuiCenter::CreateHOGList() {
    CreateSubPanel(HOGList, kSubPanelHiddenY, kBarHeight);
    HOGBackground.Create(&HOGList, GuiData, kGuiFile, "hog_background", nullptr);
    HOGFinalItem.Create(&HOGList, GuiData, kGuiFile, "hog_final_item", nullptr);
    HOGItemNumber.Create(&HOGList, GuiData, "hog_item_number");
    // Entry i reads the ids numbered i + 1 in two digits: entry 0 uses "hog_item_black_01_button",
    // entry 7 "hog_item_black_08_button".
    for (int32_t i = 0; i < kHOGEntries; ++i) {
        const std::string number = String_Format("%02u", static_cast<unsigned>(i + 1));
        HOGBlackEntries[i].Create(&HOGList, GuiData, kGuiFile, ("hog_item_black_" + number + "_button").c_str());
        HOGBlackEntries[i].SetVisible(false);
        HOGRedEntries[i].Create(&HOGList, GuiData, kGuiFile, ("hog_item_red_" + number + "_button").c_str());
        HOGRedEntries[i].SetVisible(false);
        // Children of their entry, so they move and hide with it.
        HOGBlackNewEffects[i].Create(&HOGBlackEntries[i], GuiData, "hog_text_new_item");
        HOGRedNewEffects[i].Create(&HOGRedEntries[i], GuiData, "hog_text_new_item");
        HOGBlackFoundEffects[i].Create(&HOGBlackEntries[i], GuiData, "hog_text_found");
        HOGRedFoundEffects[i].Create(&HOGRedEntries[i], GuiData, "hog_text_found");
    }
}

void OGuiCenter::CreateReverseBar() {
    CreateSubPanel(ReverseBar, kSubPanelHiddenY, kBarHeight);
    ReverseBackground.Create(&ReverseBar, GuiData, kGuiFile, "reverse_hog_background", nullptr);
    ReverseFinalItem.Create(&ReverseBar, GuiData, kGuiFile, "reverse_hog_final_item", nullptr);
    ReverseLeftButton.Create(&ReverseBar, GuiData, kGuiFile, "reverse_hog_left_button");
    ReverseRightButton.Create(&ReverseBar, GuiData, kGuiFile, "reverse_hog_right_button");
    ReverseLeftButton.SetEnabled(false);
    ReverseRightButton.SetEnabled(false);
}

void OGuiCenter::CreateSpiritBar() {
    CreateSubPanel(SpiritBar, kSubPanelHiddenY, kBarHeight);
    SpiritBackground.Create(&SpiritBar, GuiData, kGuiFile, "spirit_hog_background", nullptr);
    SpiritFinalItem.Create(&SpiritBar, GuiData, kGuiFile, "spirit_hog_final_item", nullptr);
}

void OGuiCenter::CreateSkipBar() {
    CreateSubPanel(SkipBar, kSkipBarHiddenY, kSkipBarHeight);
    SkipBackground.Create(&SkipBar, GuiData, kGuiFile, "skip_background", nullptr);
    SkipIndicator.Create(&SkipBar, GuiData, kGuiFile, "skip_indicator", nullptr);
    SkipIndicatorFull.Create(&SkipBar, GuiData, kGuiFile, "skip_indicator_full", nullptr);
    SkipButton.Create(&SkipBar, GuiData, kGuiFile, "skip_button");
}

// Mode 0, the cut-scene and the monologue give null, which AdaptToGameMode treats as nothing to
// show or hide.
OWidget* OGuiCenter::SubPanelOf(int32_t mode) {
    switch (mode) {
        case OGameManager::GAME_MODE_ADVENTURE:
            return &InventoryBar;
        case OGameManager::GAME_MODE_HOG:
            return &HOGList;
        case OGameManager::GAME_MODE_REVERSE_HO:
            return &ReverseBar;
        case OGameManager::GAME_MODE_SPIRIT_HO:
            return &SpiritBar;
        case OGameManager::GAME_MODE_MINIGAME:
            return &SkipBar;
        default:
            return nullptr;
    }
}

float OGuiCenter::HiddenYOf(const OWidget* panel) const {
    return panel == &SkipBar ? kSkipBarHiddenY : kSubPanelHiddenY;
}

float OGuiCenter::ShownYOf(const OWidget* panel) const {
    return panel == &SkipBar ? kSkipBarShownY : kSubPanelShownY;
}

void OGuiCenter::TickInternal() {
    // Movement runs before the mode check, so a sub-panel chosen on this tick starts moving on the
    // next.
    hud::Slide(*this);
    MoveSubPanels();
    const int32_t mode = hud::GameMode();
    // A monologue never updates LastGameMode, so while it lasts this call repeats each tick and
    // returns at once.
    if (mode != LastGameMode) AdaptToGameMode(mode);
    TickHOGList();
    TickSpiritBar();
    TickReverseBar();
    TickInventory();
    TickBookButton();
    TickBookItems();
    TickAbility();
    TickSkipBar();
}

// The new sub-panel starts to rise only once the old one is fully down.
void OGuiCenter::MoveSubPanels() {
    if (PanelToHide) {
        // True once y equals the target; clearing the pointer lets the waiting panel rise next
        // tick. At 5 pixels a step, lowering from 0 to 160 takes 32 steps.
        if (hud::SlideTowards(*PanelToHide, HiddenYOf(PanelToHide), true)) PanelToHide = nullptr;
    } else if (PanelToShow) {
        if (hud::SlideTowards(*PanelToShow, ShownYOf(PanelToShow), false)) PanelToShow = nullptr;
    }
}

void OGuiCenter::AdaptToGameMode(int32_t mode) {
    using M = OGameManager::GAME_MODE;
    const int32_t last = LastGameMode;
    // Neither mode 0 nor the cut-scene has a sub-panel up, so the new one only rises.
    const bool fromNothing = last == 0 || last == M::GAME_MODE_CUTSCENE;
    // The modes from adventure to mini-game are the five that own a sub-panel.
    const bool fromBar = last >= M::GAME_MODE_ADVENTURE && last <= M::GAME_MODE_MINIGAME;
    bool moves = false;
    switch (mode) {
        case M::GAME_MODE_ADVENTURE:
            moves = fromNothing || (fromBar && last != M::GAME_MODE_ADVENTURE);
            break;
        case M::GAME_MODE_HOG:
        case M::GAME_MODE_REVERSE_HO:
        case M::GAME_MODE_SPIRIT_HO:
            // From one hidden-object mode straight to another nothing moves: the old sub-panel
            // stays up and the new one is not raised.
            moves = fromNothing || last == M::GAME_MODE_ADVENTURE || last == M::GAME_MODE_MINIGAME;
            break;
        case M::GAME_MODE_MINIGAME:
            // A mini-game entered straight from a cut-scene world has its
            // skip too: every other mode raises the bar.
            moves = last != M::GAME_MODE_MINIGAME;
            break;
        case M::GAME_MODE_MONOLOGUE:
            // A monologue leaves the bar as it was and is not remembered: the
            // mode after it is matched against the mode before it.
            return;
        case M::GAME_MODE_CUTSCENE:
            // SubPanelOf gives null for the cut-scene, so the old sub-panel only lowers.
            moves = fromBar;
            break;
        default:
            // An unknown mode moves nothing but is still remembered below, so the next mode is
            // judged against it.
            O_WARNING("Unhandled OGameManager::GameMode");
            break;
    }
    if (moves) {
        // Overwrites any slide in progress; when last had no sub-panel, PanelToHide is null and
        // the new panel rises at once.
        PanelToShow = SubPanelOf(mode);
        PanelToHide = SubPanelOf(last);
    }
    if (mode == M::GAME_MODE_HOG) {
        // Fades that ran while the list was away start over.
        ResetHOGFades(true);
        UpdateHOGFinalItem();
    }
    LastGameMode = mode;
}

void OGuiCenter::TickSpiritBar() {
    if (!OSpiritHOManager::Exists()) return;
    OSpiritHOManager* spirit = OSpiritHOManager::G();
    OSpiritHOManager::sInventoryData* data = spirit->GetInventoryData();
    // Taken into a variable first so both flags clear on the same tick: inside the || the second
    // Take would be skipped whenever the first was true.
    const bool dataChanged = data && Take(data->Changed);
    if (!(Take(spirit->Changed) || dataChanged)) return;
    // Delete before create: each create asserts its vector is empty.
    DeleteSpiritHOItemButtons();
    CreateSpiritHOItemButtons();
    UpdateSpiritHOFinalItem();
}

void OGuiCenter::TickReverseBar() {
    if (!OReverseHOManager::Exists()) return;
    OReverseHOManager* reverse = OReverseHOManager::G();
    OReverseHOManager::sInventoryData* data = reverse->GetInventoryData();
    // As for the spirit bar, both flags are cleared together.
    const bool dataChanged = data && Take(data->Changed);
    if (!(Take(reverse->Changed) || dataChanged)) return;
    DeleteReverseHOItemButtons();
    CreateReverseHOItemButtons();
    UpdateReverseHOFinalItem();
    UpdateReverseScrollButtons();
}

void OGuiCenter::TickInventory() {
    // The rebuild runs only when the flag was set; reading it clears it.
    if (!OInventory::Exists() || !Take(OInventory::G()->Changed)) return;
    DeleteInventoryItemButtons();
    CreateInventoryItemButtons();
    UpdateInventoryScrollButtons();
}

void OGuiCenter::TickBookButton() {
    if (!OVariables::Exists()) return;
    OVariables* vars = OVariables::G();
    if (Take(vars->ScriptVariables.JournalHighlightRequest)) {
        hud::SetChecked(BookButton, true);
        hud::PlaySound(BookButton, kOpenBookSound, true);
    }
    if (Take(vars->JournalHighlightEndRequest)) {
        hud::SetChecked(BookButton, false);
        // After a highlight ends the button rests disabled for kBookRestTicks (44) ticks.
        BookButton.SetEnabled(false);
        // An older rest timer is dropped, so the rest counts from the latest end request.
        if (BookButtonTimer.IsValid()) gGuiTickTimer.DeleteTimer(BookButtonTimer);
        BookButtonTimer = gGuiTickTimer.AddTimer(0, kBookRestTicks);
    }
    // Checked every tick; when finished, the handle is freed and the button enabled again.
    if (BookButtonTimer.IsValid() && gGuiTickTimer.IsTimerFinished(BookButtonTimer)) {
        gGuiTickTimer.DeleteTimer(BookButtonTimer);
        BookButton.SetEnabled(true);
    }
}

void OGuiCenter::TickBookItems() {
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    if (extra ? !OBookManagerCE::Exists() : !OBookManager::Exists()) return;
    if (!Take(extra ? OBookManagerCE::G()->Changed : OBookManager::G()->Changed)) return;
    DeleteBookItemButtons();
    CreateBookItemButtons();
    // Once shown the button stays.
    const bool owned = extra ? HoldsBookButton(*OBookManagerCE::G()) : HoldsBookButton(*OBookManager::G());
    // Checked after each rebuild; nothing here hides it again.
    if (!BookButton.IsVisible() && owned) BookButton.SetVisible(true);
}

void OGuiCenter::TickAbility() {
    if (!OAbility::Exists()) return;
    OAbility* ability = OAbility::G();
    if (Take(ability->Changed)) {
        DeleteAbilityItemButtons();
        CreateAbilityItemButtons();
    }
    // Forwarded whenever the request is set, whether or not the ability changed.
    if (Take(ability->ChargedButtonPressRequested)) ability->OnAbilityChargedButtonPressed();
}

void OGuiCenter::TickSkipBar() {
    // During a monologue LastGameMode stays at mini-game, so the indicator keeps updating.
    if (LastGameMode != OGameManager::GAME_MODE_MINIGAME || !OMinigameManager::Exists()) return;
    const float percent = OMinigameManager::G()->SkipPercent;
    // Read before the update, so the sound plays only on the tick the percentage first reaches
    // 100: 98 then 100 plays it, 100 then 100 does not.
    const bool wasFull = SkipIndicatorFull.IsVisible();
    SkipIndicatorFull.SetVisible(percent >= kSkipReady);
    SkipIndicator.SetIndicatorPercent(percent);
    if (percent >= kSkipReady && !wasFull) hud::PlaySound(SkipIndicatorFull, kHintReloadedSound, false);
}
