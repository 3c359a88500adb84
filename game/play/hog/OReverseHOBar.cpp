/*
 * Runs the reverse hidden-object bar: every layout item starts at rest in the bar, AddItem flies
 * one back in at the end, and DeleteItem takes one out and tells the script when none is left.
 * ScrollOffset chooses which eight items show, and each of these methods keeps it within 0..max(0,
 * count − 8); LoadTail checks that range on load.
 */
#include "game/play/hog/OReverseHOBar.h"

#include <algorithm>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

namespace {

// Eight slots 98 apart; the flying button's corner lies as the inventory's.
const sItemBarLook kLook = {OReverseHOBar::kSlots, OVector2(119.0f + 221.5f, 912.5f), 98.0f,
                            OVector2(41.5f, 43.5f), "object_to_inventory"};

constexpr const char* kBadOffset = "Corrupt save: reverse hidden-object bar offset";

}  // namespace

// The empty cursor record is at rest, like the records NewItem makes.
OReverseHOBar::OReverseHOBar() : OHOItemBar(kLook, std::make_unique<sItem>()) { MouseItem->T = 1.0f; }

std::unique_ptr<OItemBar::sItem> OReverseHOBar::NewItem() const {
    auto item = std::make_unique<sItem>();
    item->T = 1.0f;
    return item;
}

std::unique_ptr<OItemBar::sItem> OReverseHOBar::MakeItem(const OXmlDataElement& element) const {
    std::unique_ptr<sItem> item = NewItem();
    item->Name = element.GetId();
    item->Visible = true;
    return item;
}

void OReverseHOBar::AddItem(const std::string& name, const OVector2& from) {
    if (!HasLayout()) return;
    auto item = std::make_unique<sItem>();
    item->Name = name;
    item->Visible = true;
    // The slot is chosen before the push: with 3 items already in the bar it is slot 3, and with
    // 10 it is slot 7, the last one shown.
    SetItemFlightPath(*item, std::min(Count(), kSlots - 1), from);
    Items.push_back(std::move(item));
    // This only ever raises the offset: with 11 items after the push, an offset of 0..3 becomes 3,
    // so the new item lands in the last slot; with 8 or fewer items the offset stays 0.
    if (ScrollOffset <= Count() - kSlots) ScrollOffset = Count() - kSlots;
    Changed = true;
}

void OReverseHOBar::DeleteItem(const std::string& name) {
    auto found = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return item->Name == name; });
    if (found != Items.end()) Items.erase(found);
    // With 10 items at offset 2, one removal leaves 9 items, so the offset is clamped to 1.
    ScrollOffset = std::clamp(ScrollOffset, 0, std::max(0, Count() - kSlots));
    if (Items.empty() && OScriptSystem::Exists())
        OScriptSystem::G()->CallEventFunction(
            String_Format(script_event::kOnReverseHOInventoryEmpty, GuiName.c_str()).c_str());
    Changed = true;
}

void OReverseHOBar::Scroll(int32_t delta) {
    if (Count() <= kSlots) return;
    ScrollOffset = std::clamp(ScrollOffset + delta, 0, Count() - kSlots);
    Changed = true;
}

void OReverseHOBar::SaveTail(OGameSaver& saver) const { saver.Write(ScrollOffset); }

void OReverseHOBar::LoadTail(OGameSaver& saver) {
    saver.Read(ScrollOffset);
    if (ScrollOffset < 0 || ScrollOffset > std::max(0, Count() - kSlots)) throw kBadOffset;
}
