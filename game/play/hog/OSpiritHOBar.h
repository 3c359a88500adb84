#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/play/hog/OHOItemBar.h"

// The bar of a spirit hidden-object scene: five slots show the silhouettes
// of the objects to find, the others wait behind them. A found object flies
// into its silhouette; a delivered one leaves its slot to the first waiting
// object, whose silhouette the script then hears of, or leaves an empty slot
// when none waits.
class OSpiritHOBar : public OHOItemBar {
public:
    static constexpr int32_t kSlots = 5;

    struct sItem : OItemBar::sItem {
        std::string World;     // where the object lies
        bool Shade = false;    // the slot shows the silhouette
        bool Remaining = false;  // not yet delivered
    };

    OSpiritHOBar();

    // The layout's items, then the silhouette event of each shown one.
    void Create(const std::string& layoutName);
    // The object was found at a screen point: it flies into its slot.
    void AddItem(const std::string& name, const OVector2& from);
    // The object was delivered.
    void DeleteItem(const std::string& name);
    int32_t GetNumRemainingItems() const;
    // A found object lies in one of the shown slots.
    bool HasItem(const std::string& name) const;
    sItem& Item(size_t position) const { return static_cast<sItem&>(*Items[position]); }

protected:
    // Emptied: not shown, no silhouette, nothing left to deliver, at rest.
    std::unique_ptr<OItemBar::sItem> NewItem() const override;
    std::unique_ptr<OItemBar::sItem> MakeItem(const OXmlDataElement& element) const override;
    // The silhouette gives way to the object.
    void OnItemArrived(OItemBar::sItem& item) override;
    // Checked (the silhouette) while it shows, enabled once the object is in.
    void ShowSlotButton(const OItemBar::sItem& item, OButton& button) const override;
    void SaveItem(OGameSaver& saver, const OItemBar::sItem& item) const override;
    void LoadItem(OGameSaver& saver, OItemBar::sItem& item) const override;

private:
    // The script learns which object's silhouette shows at that position.
    void RaiseShadeEvent(size_t position) const;
    size_t Count() const { return Items.size(); }
};
