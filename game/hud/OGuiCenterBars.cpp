/*
 * Builds and tears down the slot buttons of the inventory, ability, book, reverse and spirit bars,
 * and keeps the scroll and ability buttons matched to their managers. CreateSlots lays buttons
 * along a row, then registers a tooltip for each with the game window's manager, which DeleteSlots
 * unregisters before freeing them. Each create asserts its vector is empty, so its delete must run
 * first, as the ticks do. UpdateAbilityDisplay picks the visible ability button and the phase
 * pictures from the ability's state.
 */
#include <memory>

#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OButton.h"
#include "game/gui/GameButtons.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OTooltipManager.h"
#include "game/hud/HudPanel.h"
#include "game/hud/OGuiCenter.h"
#include "game/main/OGame.h"
#include "game/play/PlayAssert.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"

// The slot buttons of the bars. The manager of each bar raises its changed
// flag; the tick then deletes a bar's buttons and builds them again from
// the manager, which decides how each slot looks.

namespace {

const char kGuiFile[] = "gui/gui.gui";
const char kSlotTooltip[] = "tooltip_inventory_item";
// The tooltips of the slots stand on the top edge of the shown bar.
constexpr float kSlotTooltipY = 738.0f;
const char kAbilityChargedSound[] = "ability_charged";

// Left while items lie before the first slot, right while some lie past
// the last.
void SetScrollButtons(OButton& left, OButton& right, int32_t offset, int32_t count, int32_t slots) {
    // With 9 items and 6 slots, offset 0 enables only the right button; offset 3 enables only the
    // left, since 3 + 6 is not below 9.
    left.SetEnabled(offset > 0);
    right.SetEnabled(offset + slots < count);
}

int32_t CountOf(const OItemBar& bar) { return static_cast<int32_t>(bar.Items.size()); }

// Ties each row's slot count to its manager's at compile time, so layout and scrolling agree.
static_assert(OGuiCenter::kInventoryRow.Slots == OInventory::kSlots);
static_assert(OGuiCenter::kReverseRow.Slots == OReverseHOManager::sInventoryData::kSlots);
static_assert(OGuiCenter::kSpiritRow.Slots == OSpiritHOManager::sInventoryData::kSlots);

}  // namespace

void OGuiCenter::CreateSlots(OItemBar& bar, OWidget& parent, ItemButtons& buttons, const sSlotRow& row,
                             int32_t count) {
    // Stops at the row's slots, the items left, or EndX. In the reverse row slot 7 sits at 119 +
    // 98 × 7 = 805, and a slot 8 would start at 903, the EndX. A count of zero or less makes no
    // buttons.
    for (int32_t slot = 0; slot < row.Slots && slot < count; ++slot) {
        const float x = row.X + row.Step * static_cast<float>(slot);
        if (x >= row.EndX) break;
        std::unique_ptr<OButton> button = std::make_unique<OItemButton>();
        // The bar fills in the button for the slot; the vector then owns it.
        bar.CreateItemButton(&parent, slot, button);
        button->SetPos(x, row.Y);
        buttons.push_back(std::move(button));
    }
    OTooltipManager* tooltips = Tooltips();
    // Without a game window the buttons exist but carry no tooltips.
    if (!tooltips) return;
    for (size_t slot = 0; slot < buttons.size(); ++slot) {
        OButton& button = *buttons[slot];
        OTooltip::sTooltipData data;
        data.GuiData = GuiData;
        data.ElementID = kSlotTooltip;
        // Uses the same slot index the bar used to build the button.
        data.Text = OMessageResources::G()->GetMessageText(bar.GetItem(static_cast<int32_t>(slot)).Name.c_str());
        float x = 0.0f;
        float y = 0.0f;
        button.GetAbsolutePos(x, y);
        // Centred on the button horizontally in screen space, at the fixed height above.
        data.Position = OVector2(x + static_cast<float>(button.GetWidth() / 2), kSlotTooltipY);
        tooltips->AddTooltip(&button, data);
    }
}

// Needs a non-empty vector; both callers push a button just before.
void OGuiCenter::HideLastSlot(ItemButtons& buttons) {
    buttons.back()->SetPos(0.0f, 0.0f);
    buttons.back()->SetVisible(false);
}

void OGuiCenter::DeleteSlots(ItemButtons& buttons) {
    // Tooltips go first so the manager keeps no pointer to a freed button.
    if (OTooltipManager* tooltips = Tooltips())
        for (const auto& button : buttons) tooltips->RemoveTooltip(button.get());
    buttons.clear();
}

OTooltipManager* OGuiCenter::Tooltips() const {
    OGameWindow* window = GetGameWindow();
    return window ? window->TooltipManager : nullptr;
}

void OGuiCenter::CreateInventoryItemButtons() {
    O_PLAY_ASSERT(InventoryItemButtons.empty(), "InventoryItemButtons.size() == 0");
    OInventory* inventory = OInventory::G();
    CreateSlots(*inventory, InventoryBar, InventoryItemButtons, kInventoryRow,
                CountOf(*inventory) - inventory->ScrollOffset);
}

void OGuiCenter::DeleteInventoryItemButtons() { DeleteSlots(InventoryItemButtons); }

void OGuiCenter::UpdateInventoryScrollButtons() {
    OInventory* inventory = OInventory::G();
    SetScrollButtons(InventoryLeftButton, InventoryRightButton, inventory->ScrollOffset, CountOf(*inventory),
                     OInventory::kSlots);
}

void OGuiCenter::CreateReverseHOItemButtons() {
    O_PLAY_ASSERT(ReverseHOItemButtons.empty(), "ReverseHOItemButtons.size() == 0");
    OReverseHOManager::sInventoryData* data = OReverseHOManager::G()->GetInventoryData();
    if (!data) return;
    CreateSlots(*data, ReverseBar, ReverseHOItemButtons, kReverseRow, CountOf(*data) - data->ScrollOffset);
}

void OGuiCenter::DeleteReverseHOItemButtons() { DeleteSlots(ReverseHOItemButtons); }

void OGuiCenter::UpdateReverseScrollButtons() {
    OReverseHOManager::sInventoryData* data = OReverseHOManager::G()->GetInventoryData();
    if (!data) {
        ReverseLeftButton.SetEnabled(false);
        ReverseRightButton.SetEnabled(false);
        return;
    }
    SetScrollButtons(ReverseLeftButton, ReverseRightButton, data->ScrollOffset, CountOf(*data),
                     OReverseHOManager::sInventoryData::kSlots);
}

void OGuiCenter::CreateSpiritHOItemButtons() {
    O_PLAY_ASSERT(SpiritHOItemButtons.empty(), "SpiritHOItemButtons.size() == 0");
    OSpiritHOManager::sInventoryData* data = OSpiritHOManager::G()->GetInventoryData();
    if (!data) return;
    // The spirit bar does not scroll: items are placed from the first.
    CreateSlots(*data, SpiritBar, SpiritHOItemButtons, kSpiritRow, CountOf(*data));
}

void OGuiCenter::DeleteSpiritHOItemButtons() { DeleteSlots(SpiritHOItemButtons); }

void OGuiCenter::CreateBookItemButtons() {
    O_PLAY_ASSERT(BookItemButtons.empty(), "BookItemButtons.size() == 0");
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    // Both managers are used through their OJournalBook base.
    OJournalBook& book = extra ? static_cast<OJournalBook&>(*OBookManagerCE::G()) : *OBookManager::G();
    if (book.Items.empty()) return;
    std::unique_ptr<OButton> button = std::make_unique<OItemButton>();
    book.CreateItemButton(&InventoryBar, button);
    BookItemButtons.push_back(std::move(button));
    HideLastSlot(BookItemButtons);
}

// A plain clear: book and ability buttons get no tooltips, so there is nothing to unregister.
void OGuiCenter::DeleteBookItemButtons() { BookItemButtons.clear(); }

void OGuiCenter::CreateAbilityItemButtons() {
    O_PLAY_ASSERT(AbilityItemButtons.empty(), "AbilityItemButtons.size() == 0");
    OAbility* ability = OAbility::G();
    // A button only while FirstItemIdx names an existing item; the display is updated either way.
    if (ability->FirstItemIdx >= 0 && ability->FirstItemIdx < CountOf(*ability)) {
        std::unique_ptr<OButton> button = std::make_unique<OItemButton>();
        ability->CreateItemButton(&InventoryBar, 0, button);
        AbilityItemButtons.push_back(std::move(button));
        HideLastSlot(AbilityItemButtons);
    }
    UpdateAbilityDisplay();
}

void OGuiCenter::DeleteAbilityItemButtons() { AbilityItemButtons.clear(); }

bool OGuiCenter::CreateAbilityPicture(std::unique_ptr<OPicture>& picture, const char* id) {
    // False when the picture exists, so callers tell a new phase from a repeated one.
    if (picture) return false;
    picture = std::make_unique<OPicture>();
    picture->Create(this, GuiData, kGuiFile, id, nullptr);
    picture->SetEnabled(false);
    return true;
}

void OGuiCenter::CreateAbilityChargeEffect() {
    if (AbilityChargeEffect) return;
    AbilityChargeEffect = std::make_unique<OEffectWidget>();
    AbilityChargeEffect->Create(this, GuiData, "ability_charge_effect");
    AbilityChargeEffect->SetEnabled(false);
}

// One of the three buttons shown (none: all hidden).
void OGuiCenter::ShowAbilityButton(OWoodenButton* shown, bool enabled) {
    for (OWoodenButton* button : {&AbilityInactiveButton, &AbilityChargedButton, &AbilityActiveButton}) {
        button->SetVisible(button == shown);
        if (button == shown) button->SetEnabled(enabled);
    }
}

// Branch order settles overlaps: charging, then charged or spent, activating, activated, the sheet
// clear timer, and last the idle inactive button.
void OGuiCenter::UpdateAbilityDisplay() {
    OAbility* ability = OAbility::G();
    if (ability->IsCharging()) {
        ShowAbilityButton(nullptr, false);
        // The sound plays only when the picture is made, so once per charging phase.
        if (CreateAbilityPicture(AbilityCharge, "ability_charge"))
            hud::PlaySound(AbilityChargedButton, kAbilityChargedSound, true);
        CreateAbilityChargeEffect();
    } else if (ability->IsCharged() || ability->AbilityItemUsed) {
        // A spent item leaves the charged button on show, out of use.
        ShowAbilityButton(&AbilityChargedButton, ability->IsCharged());
        AbilityChargeEffect.reset();
        AbilityCharge.reset();
    } else if (ability->IsActivating()) {
        ShowAbilityButton(nullptr, false);
        AbilityChargeEffect.reset();
        AbilityCharge.reset();
        CreateAbilityPicture(AbilityActivate, "ability_activate");
    } else if (ability->IsActivated()) {
        ShowAbilityButton(&AbilityActiveButton, true);
        AbilityActivate.reset();
    } else if (ability->MusicSheetClearTimer.IsValid()) {
        // Made anew so that its animation starts again.
        ShowAbilityButton(nullptr, false);
        AbilityUse.reset();
        CreateAbilityPicture(AbilityUse, "ability_use");
    } else {
        ShowAbilityButton(&AbilityInactiveButton, true);
        AbilityUse.reset();
    }
    // Applied after every branch, so the active button shown by the activated branch is disabled
    // while MusicSheetTimer runs.
    AbilityActiveButton.SetEnabled(ability->IsActivated() && ability->MusicSheetTimer.IsNotValid());
}
