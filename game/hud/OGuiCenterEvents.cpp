/*
 * Routes the centre bar's button events to the game managers. Releases drive scrolling, the
 * ability buttons and the skip, while presses pick up slot items, open the book or ask for a hint.
 * Each handler returns true for its own widgets and false for any other sender.
 */
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/hud/HudPanel.h"
#include "game/hud/OGuiCenter.h"
#include "game/play/ability/OAbility.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/minigame/OMinigameManager.h"

namespace {

const char kOpenBookSound[] = "open_book";
const char kAbilityInactiveMessage[] = "message_ability_inactive_button_pressed";

// The ability buttons act only when the script allows it and an ability exists.
bool AbilityButtonEnabled() {
    return OVariables::Exists() && OVariables::G()->ScriptVariables.AbilityButtonEnabled && OAbility::Exists();
}

}  // namespace

bool OGuiCenter::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_BUTTON_UP) return OnButtonUp(sender);
    if (id == WIDGET_EVENT_BUTTON_DOWN) return OnButtonDown(sender);
    return false;
}

bool OGuiCenter::OnButtonUp(OWidget* sender) {
    if (sender == &InventoryLeftButton || sender == &InventoryRightButton) {
        // Left scrolls by -1, right by +1.
        if (OInventory::Exists()) OInventory::G()->Scroll(sender == &InventoryLeftButton ? -1 : 1);
    } else if (sender == &ReverseLeftButton || sender == &ReverseRightButton) {
        OReverseHOManager::sInventoryData* data =
            OReverseHOManager::Exists() ? OReverseHOManager::G()->GetInventoryData() : nullptr;
        if (data) data->Scroll(sender == &ReverseLeftButton ? -1 : 1);
    } else if (sender == &AbilityInactiveButton) {
        // The inactive button only queues a message on the game manager's queue.
        if (AbilityButtonEnabled() && OGameManager::Exists()) {
            OMessageResources::sMessage message;
            message.MainMessage = kAbilityInactiveMessage;
            OGameManager::G()->MessageQueue.Messages.push_back(message);
        }
    } else if (sender == &AbilityChargedButton) {
        if (AbilityButtonEnabled()) OAbility::G()->OnAbilityChargedButtonPressed();
    } else if (sender == &AbilityActiveButton) {
        if (AbilityButtonEnabled()) OAbility::G()->OnAbilityActiveButtonPressed();
    } else if (sender == &SkipButton) {
        if (OMinigameManager::Exists()) OMinigameManager::G()->OnSkipButtonPressed();
    } else {
        return false;
    }
    return true;
}

bool OGuiCenter::OnButtonDown(OWidget* sender) {
    // Runs for every press, even one no handler below claims.
    if (OAbility::Exists()) OAbility::G()->HideAbilityMusicSheet();
    if (sender == &BookButton) {
        // A press while the script disables the book returns false.
        if (!OVariables::Exists() || !OVariables::G()->ScriptVariables.BookButtonPressingEnabled) return false;
        PressBookButton();
        return true;
    }
    // The slot is the button's index in its vector, counted from the first visible slot.
    if (const int32_t slot = SlotOf(InventoryItemButtons, sender); slot >= 0) {
        OInventory::G()->PickUpItemToMouse(slot);
        return true;
    }
    if (const int32_t slot = SlotOf(SpiritHOItemButtons, sender); slot >= 0) {
        // A silhouette takes the mouse only for its tooltip: its object is
        // not found yet, so there is nothing to pick up.
        auto* data = OSpiritHOManager::G()->GetInventoryData();
        if (data && !data->Item(static_cast<size_t>(slot)).Shade) data->PickUpItemToMouse(slot);
        return true;
    }
    if (const int32_t slot = SlotOf(ReverseHOItemButtons, sender); slot >= 0) {
        if (auto* data = OReverseHOManager::G()->GetInventoryData()) data->PickUpItemToMouse(slot);
        return true;
    }
    // Black entries are tried first, then red; either gives the same entry index.
    int32_t entry = EntryOf(HOGBlackEntries, sender);
    if (entry < 0) entry = EntryOf(HOGRedEntries, sender);
    if (entry < 0) return false;
    OHOGManager::G()->ShowHint(entry);
    return true;
}

void OGuiCenter::PressBookButton() {
    hud::SetChecked(BookButton, true);
    hud::PlaySound(BookButton, kOpenBookSound, true);
    // The bar only shows the press; the opening is left to whoever handles GAME_EVENT_BOOK_OPEN.
    SendEvent(this, GAME_EVENT_BOOK_OPEN, 0);
}

int32_t OGuiCenter::SlotOf(const ItemButtons& buttons, const OWidget* sender) {
    // A linear search; no bar holds more than eight buttons.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == sender) return static_cast<int32_t>(i);
    return -1;
}

int32_t OGuiCenter::EntryOf(const HOGEntries& entries, const OWidget* sender) {
    for (int32_t i = 0; i < kHOGEntries; ++i)
        if (&entries[i] == sender) return i;
    return -1;
}
