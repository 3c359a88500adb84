#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/play/items/OItemBar.h"

// The inventory bar at the bottom of the game-play screen: what the player
// picked up, oldest first, six slots shown at a time from ScrollOffset. A
// new item scrolls the bar so that it lands in the last shown slot.
class OInventory : public OItemBar {
    O_SINGLETON(OInventory);

public:
    static constexpr int32_t kSlots = 6;
    static constexpr const char* kGuiFile = "gui/inventory_items.gui";

    void AddItem(const std::string& name, const OVector2& from);
    // The first item of that name; a name not in the bar changes nothing.
    // Every item taken out counts for the "gatherer" and "never_boring"
    // trophies.
    void DeleteItem(const std::string& name);
    // Only while more items than slots are in the bar.
    void Scroll(int32_t delta);

    void SaveGamePlay(OGameSaver& saver) const;
    // Throws "Missing marker", or "Corrupt save: ..." for an item off its
    // curve or an offset the bar cannot show.
    void LoadGamePlay(OGameSaver& saver);

    int32_t ScrollOffset = 0;  // the item in the leftmost slot

protected:
    int32_t GetFirstVisibleIdx() const override { return ScrollOffset; }

private:
    OInventory();
    ~OInventory() override = default;

    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    // The highest offset that still fills every slot; 0 for a short bar.
    int32_t GetMaxScrollOffset() const { return GetCount() > kSlots ? GetCount() - kSlots : 0; }
};
