#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/play/hog/OHOItemBar.h"

// The bar of a reverse hidden-object scene: it starts full and the player
// empties it into the picture. Eight slots show the items from the scroll
// offset on; the script hears when the last item is gone.
class OReverseHOBar : public OHOItemBar {
public:
    static constexpr int32_t kSlots = 8;

    OReverseHOBar();

    // Flies into the last free slot, at most the eighth, and the bar scrolls
    // to show it. Nothing on a bar without a layout.
    void AddItem(const std::string& name, const OVector2& from);
    // The first item of that name goes; an empty bar, now or already, raises
    // "OnReverseHOInventoryEmpty_<layout>".
    void DeleteItem(const std::string& name);
    // Only while more items than slots: clamped to the items.
    void Scroll(int32_t delta);

    int32_t ScrollOffset = 0;  // the item shown in the leftmost slot

protected:
    int32_t GetFirstVisibleIdx() const override { return ScrollOffset; }
    // A new record rests in its slot.
    std::unique_ptr<sItem> NewItem() const override;
    std::unique_ptr<sItem> MakeItem(const OXmlDataElement& element) const override;
    void SaveTail(OGameSaver& saver) const override;
    // Throws at an offset outside the items.
    void LoadTail(OGameSaver& saver) override;

private:
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
};
