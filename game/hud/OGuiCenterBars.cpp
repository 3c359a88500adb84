#include <memory>

#include "engine/widget/OButton.h"
#include "game/hud/OGuiCenter.h"
#include "game/play/PlayAssert.h"
#include "game/play/items/OInventory.h"

// The slot buttons of the bars and the list's entries. The manager of each
// bar raises its changed flag; the tick then deletes a bar's buttons and
// builds them again from the manager.

namespace {

// The inventory's slots on its bar: six, 98 pixels apart, none from x 805 on.
constexpr int32_t kInventorySlots = 6;
constexpr float kInventorySlotX = 217.0f;
constexpr float kInventorySlotStep = 98.0f;
constexpr float kInventorySlotY = 14.0f;
constexpr float kInventorySlotsEndX = 805.0f;

}  // namespace

void OGuiCenter::CreateInventoryItemButtons() {
    O_PLAY_ASSERT(InventoryItemButtons.empty(), "InventoryItemButtons.size() == 0");
    OInventory* inventory = OInventory::G();
    const int32_t count = static_cast<int32_t>(inventory->Items.size());
    for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
        const float x = kInventorySlotX + kInventorySlotStep * static_cast<float>(slot);
        if (x >= kInventorySlotsEndX || slot + inventory->ScrollOffset >= count) break;
        std::unique_ptr<OButton> button;
        inventory->CreateItemButton(&InventoryBar, slot, button);
        button->SetPos(x, kInventorySlotY);
        InventoryItemButtons.push_back(std::move(button));
    }
    // Scrolling is offered only where there is something to scroll to.
    InventoryLeftButton.SetEnabled(inventory->ScrollOffset > 0);
    InventoryRightButton.SetEnabled(inventory->ScrollOffset + kInventorySlots < count);
}

void OGuiCenter::DeleteInventoryItemButtons() { InventoryItemButtons.clear(); }

void OGuiCenter::CreateAbilityItemButtons() {}

void OGuiCenter::DeleteAbilityItemButtons() { AbilityItemButtons.clear(); }

void OGuiCenter::CreateBookItemButtons() {}

void OGuiCenter::DeleteBookItemButtons() { BookItemButtons.clear(); }

void OGuiCenter::CreateReverseHOItemButtons() {}

void OGuiCenter::DeleteReverseHOItemButtons() { ReverseHOItemButtons.clear(); }

void OGuiCenter::CreateSpiritHOItemButtons() {}

void OGuiCenter::DeleteSpiritHOItemButtons() { SpiritHOItemButtons.clear(); }

void OGuiCenter::UpdateHOGItemButtons() {}

void OGuiCenter::UpdateHOGFinalItem() {}

void OGuiCenter::UpdateReverseHOFinalItem() {}

void OGuiCenter::UpdateSpiritHOFinalItem() {}
