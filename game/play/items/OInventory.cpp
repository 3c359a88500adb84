/*
 * Keeps the inventory bar: AddItem appends an item that flies into the last shown slot, DeleteItem
 * removes the first item of a name and counts two trophies, and Scroll moves the view of six
 * slots. Each of them keeps ScrollOffset between 0 and the item count minus six.
 */
#include "game/play/items/OInventory.h"

#include <algorithm>

#include "engine/core/OGameSaver.h"
#include "game/main/OProfile.h"

namespace {

// Slot s ends at (98 s + 217 + 221.5, 911.5); the buttons are 83 x 87.
const sItemBarLook kLook = {OInventory::kSlots, OVector2(438.5f, 911.5f), 98.0f, OVector2(41.5f, 43.5f),
                            "object_to_inventory"};

constexpr const char* kBadScrollOffset = "Corrupt save: inventory scroll offset outside the bar";

}  // namespace

OInventory::OInventory() : OItemBar(kLook) {}

void OInventory::AddItem(const std::string& name, const OVector2& from) {
    auto item = std::make_unique<sItem>();
    item->Name = name;
    item->Visible = true;
    // With 8 items already in the bar, the new one flies to slot 5, and after the push the offset
    // rises to at least 9 − 6 = 3.
    SetItemFlightPath(*item, std::min(GetCount(), kSlots - 1), from);
    Items.push_back(std::move(item));
    ScrollOffset = std::max(ScrollOffset, GetCount() - kSlots);
    Changed = true;
}

void OInventory::DeleteItem(const std::string& name) {
    auto found = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return item->Name == name; });
    // A name that is not found counts no trophy.
    if (found == Items.end()) return;
    Items.erase(found);
    // With 7 items at offset 1, one removal leaves 6 items, and the offset drops to 0.
    ScrollOffset = std::min(ScrollOffset, GetMaxScrollOffset());
    Changed = true;
    OProfile::G()->TrophiesData.AddIntValue("gatherer", 1);
    OProfile::G()->TrophiesData.AddIntValue("never_boring", 1);
}

void OInventory::Scroll(int32_t delta) {
    if (GetCount() <= kSlots) return;
    ScrollOffset = std::clamp(ScrollOffset + delta, 0, GetMaxScrollOffset());
    Changed = true;
}

void OInventory::SaveGamePlay(OGameSaver& saver) const {
    SaveItems(saver);
    // The HUD builds the bar anew after a load, whatever this says.
    saver.Write(true);
    saver.Write(MouseItemChanged);
    saver.Write(ScrollOffset);
}

void OInventory::LoadGamePlay(OGameSaver& saver) {
    LoadItems(saver);
    bool rebuild = true;
    // The saved flag is read only to keep the stream in order; its value is not used.
    saver.Read(rebuild);
    Changed = true;
    saver.Read(MouseItemChanged);
    saver.Read(ScrollOffset);
    // The HUD would show items past the end of the bar.
    if (ScrollOffset < 0 || ScrollOffset > GetMaxScrollOffset()) throw kBadScrollOffset;
}
