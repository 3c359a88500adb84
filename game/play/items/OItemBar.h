#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OVector2.h"

class OButton;
class OEffectWidget;
class OGameSaver;
class OWidget;
class OXmlData;

// What tells one item bar of the HUD from another: where its slots are, how
// big its item buttons are and which trail follows a flying item.
struct sItemBarLook {
    int32_t Slots = 1;          // shown at once
    OVector2 FirstSlotEnd;      // a flight into slot 0 ends here; its y is also the
                                // control line's
    float SlotStep = 0.0f;      // from one slot's end to the next, along x
    OVector2 ButtonHalfSize;    // the flying button's corner lies this far up-left
                                // of the curve
    const char* EffectID = "";  // the trail's effect in the bar's layout
};

// An item bar of the HUD: items in the order they came, each flying along a
// curve from where it was picked up into its slot, a flying copy of its
// button with a trail while it flies, and one item that may be held on the
// cursor. The inventory, the hidden-object bars, the ability panel and the
// books are bars with their own look; they add their own rules around these.
class OItemBar {
public:
    // One item of a bar. Bars with more to know about an item extend it.
    struct sItem {
        sItem();
        virtual ~sItem();
        sItem(const sItem&) = delete;
        sItem& operator=(const sItem&) = delete;

        bool IsValid() const { return !Name.empty(); }
        void DeleteSplineWidgets();

        std::string Name;  // also the id of the item's button in the layout
        bool Visible = false;
        OVector2 Start;
        OVector2 End;
        OVector2 Control1;
        OVector2 Control2;
        float T = 0.0f;  // progress along the curve; 1 is at rest in the slot
        OVector2 Pos;
        std::unique_ptr<OButton> SplineButton;
        std::unique_ptr<OEffectWidget> SplineEffect;
    };
    using ItemList = std::vector<std::unique_ptr<sItem>>;

    // The flying widgets are children of the HUD panel whose origin lies here.
    static constexpr float kPanelX = 180.0f;
    static constexpr float kPanelY = 854.0f;
    // A flight starts this far below the point of pick-up or use.
    static constexpr float kStartDrop = 116.0f;

    // emptyMouseItem: the bar's kind of record, the cursor's when nothing is
    // held.
    explicit OItemBar(const sItemBarLook& look, std::unique_ptr<sItem> emptyMouseItem = std::make_unique<sItem>());
    virtual ~OItemBar();
    OItemBar(const OItemBar&) = delete;
    OItemBar& operator=(const OItemBar&) = delete;

    // The layout through the XML cache (root "gui"); a layout held before is
    // given back first.
    void LoadGui(const char* fileName);
    void ReleaseGui();

    OVector2 GetSlotEnd(int32_t slot) const;
    // Into that slot from a screen point: down from the point, then into the
    // slot from above.
    void SetItemFlightPath(sItem& item, int32_t slot, const OVector2& from) const;
    // Each flying item whose widgets the HUD has made moves one step.
    void Tick();

    // The first item of that name; null when there is none.
    sItem* FindItem(const std::string& name) const;
    bool HasItem(const std::string& name) const { return FindItem(name) != nullptr; }
    // The item shown at that visible index; a broken invariant outside the bar.
    sItem& GetItem(int32_t visibleIdx) const;
    // The HUD rebuilds a slot: `button` becomes the item's button under
    // `parent`, built in place when it holds a button not yet made. The
    // first slot also makes or parks the flying copies.
    void CreateItemButton(OWidget* parent, int32_t visibleIdx, std::unique_ptr<OButton>& button);

    void PickUpItemToMouse(int32_t visibleIdx);
    bool HoldsItem() const { return MouseItem->IsValid(); }
    // The held item flies back into its slot from the point of use.
    void ReturnMouseItem(const OVector2& from);
    const std::string& GetMouseItemName() const;
    // Nothing while no item is held.
    void CreateMouseItemButton(OWidget* view, std::unique_ptr<OButton>& button) const;

    // marker, then the item block.
    void SaveItems(OGameSaver& saver) const;
    // Replaces the items. Throws "Missing marker", or "Corrupt save: ..."
    // for a progress outside 0..1.
    void LoadItems(OGameSaver& saver);
    // Item count; marker; the items; marker; the cursor item. Bars that keep
    // more before their items write it between the marker and this block.
    void SaveItemBlock(OGameSaver& saver) const;
    void LoadItemBlock(OGameSaver& saver);

    sItemBarLook Look;
    OXmlData* GuiData = nullptr;
    ItemList Items;
    std::unique_ptr<sItem> MouseItem;
    bool Changed = false;           // the HUD rebuilds the slots; it clears this
    bool MouseItemChanged = false;  // the game view rebuilds the cursor button; it clears this

protected:
    // The position in Items of the item at visible index 0.
    virtual int32_t GetFirstVisibleIdx() const { return 0; }
    // A fresh record of this bar's kind.
    virtual std::unique_ptr<sItem> NewItem() const { return std::make_unique<sItem>(); }
    // An item has come to rest in its slot.
    virtual void OnItemArrived(sItem& item) { Changed = true; }
    // How a rebuilt slot button shows its item: only while visible and at rest.
    virtual void ShowSlotButton(const sItem& item, OButton& button) const;
    // The saved record: name, visibility, then the flight.
    virtual void SaveItem(OGameSaver& saver, const sItem& item) const;
    virtual void LoadItem(OGameSaver& saver, sItem& item) const;
    static void SaveFlight(OGameSaver& saver, const sItem& item);
    // Throws "Corrupt save: ..." for a progress outside 0..1.
    static void LoadFlight(OGameSaver& saver, sItem& item);

private:
    // Makes the flying copies of the items still to fly, parks those at rest.
    void PrepareSplineWidgets(OWidget* parent);
    void MoveAlongFlight(sItem& item) const;
};
