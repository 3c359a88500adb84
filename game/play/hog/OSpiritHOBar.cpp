/*
 * Runs the spirit hidden-object bar. The layout gives every object as a silhouette at rest; only
 * the first five positions of Items are shown, and the rest wait in order behind them. AddItem
 * starts the flight of a found object into its own slot, and OnItemArrived turns its silhouette
 * off when it lands. DeleteItem delivers an object, either emptying its slot or moving the first
 * waiting object in. RaiseShadeEvent tells the script about each silhouette that comes into view.
 */
#include "game/play/hog/OSpiritHOBar.h"

#include <algorithm>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/widget/OButton.h"
#include "game/main/OSoundManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

namespace {

// Five slots 168 apart; the flying button's corner lies 60 left and 49.5
// above the curve.
const sItemBarLook kLook = {OSpiritHOBar::kSlots, OVector2(107.0f + 240.0f, 910.5f), 168.0f, OVector2(60.0f, 49.5f),
                            "object_to_inventory"};

constexpr const char* kFoundSound = "object_found";

}  // namespace

// The cursor record is of this bar's item kind, so the casts in SaveItem and LoadItem hold for it
// too.
OSpiritHOBar::OSpiritHOBar() : OHOItemBar(kLook, std::make_unique<sItem>()) { MouseItem->T = 1.0f; }

std::unique_ptr<OItemBar::sItem> OSpiritHOBar::NewItem() const {
    auto item = std::make_unique<sItem>();
    item->T = 1.0f;
    return item;
}

std::unique_ptr<OItemBar::sItem> OSpiritHOBar::MakeItem(const OXmlDataElement& element) const {
    auto item = std::make_unique<sItem>();
    item->Name = element.GetId();
    item->World = element.GetString("world", "");
    // Each object starts as a silhouette that is still to be delivered and already at rest, so it
    // needs no flight.
    item->Visible = item->Shade = item->Remaining = true;
    item->T = 1.0f;
    return item;
}

void OSpiritHOBar::Create(const std::string& layoutName) {
    OHOItemBar::Create(layoutName);
    for (size_t i = 0; i < std::min(Count(), static_cast<size_t>(kSlots)); ++i) RaiseShadeEvent(i);
}

void OSpiritHOBar::RaiseShadeEvent(size_t position) const {
    if (!OScriptSystem::Exists()) return;
    OScriptSystem* scripts = OScriptSystem::G();
    // The event data is filled in before the call so that it is in place while the event function
    // runs.
    scripts->EventData.String = Item(position).World;
    scripts->EventData.ScriptID = Item(position).Name;
    scripts->CallEventFunction(
        String_Format(script_event::kOnSpiritHOItemShadeVisible, Item(position).Name.c_str()).c_str());
}

void OSpiritHOBar::AddItem(const std::string& name, const OVector2& from) {
    for (size_t i = 0; i < Count(); ++i) {
        if (Item(i).Name != name) continue;
        if (OSoundManager::Exists()) OSoundManager::G()->PlaySfxAtPosition(kFoundSound, from, false);
        // The object flies to its own position i, not to the end of the bar; Shade stays true
        // until it lands.
        SetItemFlightPath(Item(i), static_cast<int32_t>(i), from);
        break;
    }
    Changed = true;
}

void OSpiritHOBar::DeleteItem(const std::string& name) {
    auto found = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return item->Name == name; });
    if (found != Items.end()) {
        const auto position = static_cast<size_t>(found - Items.begin());
        // With five or fewer items, the slot keeps its place and is emptied, and no other object
        // moves.
        if (Count() <= static_cast<size_t>(kSlots)) {
            sItem& item = Item(position);
            item.Remaining = item.Visible = false;
            item.Shade = true;
            item.T = 1.0f;
            item.DeleteSplineWidgets();
        } else if (position < static_cast<size_t>(kSlots)) {
            // The first waiting object takes the freed slot.
            *found = std::move(Items[kSlots]);
            Items.erase(Items.begin() + kSlots);
            RaiseShadeEvent(position);
        } else {
            // Never shown: it only leaves the queue.
            Items.erase(found);
        }
    }
    Changed = true;
}

int32_t OSpiritHOBar::GetNumRemainingItems() const {
    return static_cast<int32_t>(
        std::count_if(Items.begin(), Items.end(), [](const auto& item) { return static_cast<sItem&>(*item).Remaining; }));
}

bool OSpiritHOBar::HasItem(const std::string& name) const {
    for (size_t i = 0; i < std::min(Count(), static_cast<size_t>(kSlots)); ++i)
        if (Item(i).Name == name && Item(i).Remaining && !Item(i).Shade) return true;
    return false;
}

void OSpiritHOBar::OnItemArrived(OItemBar::sItem& item) {
    static_cast<sItem&>(item).Shade = false;
    Changed = true;
}

void OSpiritHOBar::ShowSlotButton(const OItemBar::sItem& base, OButton& button) const {
    const auto& item = static_cast<const sItem&>(base);
    // The button is hidden only while the object flies after its silhouette is already gone; on a
    // first flight, Shade is still true, so the silhouette keeps showing until OnItemArrived.
    button.SetVisible(item.Visible && !(item.T < 1.0f && !item.Shade));
    button.SetChecked(item.Shade);
    button.SetEnabled(!item.Shade);
}

void OSpiritHOBar::SaveItem(OGameSaver& saver, const OItemBar::sItem& base) const {
    const auto& item = static_cast<const sItem&>(base);
    saver.Write(item.Name);
    saver.Write(item.World);
    saver.Write(item.Visible);
    saver.Write(item.Shade);
    saver.Write(item.Remaining);
    SaveFlight(saver, item);
}

void OSpiritHOBar::LoadItem(OGameSaver& saver, OItemBar::sItem& base) const {
    auto& item = static_cast<sItem&>(base);
    saver.Read(item.Name);
    saver.Read(item.World);
    saver.Read(item.Visible);
    saver.Read(item.Shade);
    saver.Read(item.Remaining);
    LoadFlight(saver, item);
}
