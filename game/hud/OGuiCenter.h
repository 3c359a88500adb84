#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

class OItemBar;
class OTooltipManager;
class OXmlData;

// The middle of the HUD: a bar of five sub-panels of which the game mode
// shows one (the inventory in adventures, the list or the bar of a
// hidden-object scene, the skip bar of mini-games). On a change of mode
// the old sub-panel slides down out of the bar before the new one slides
// up. It owns no game state: each tick it reads and clears the managers'
// request flags and rebuilds what they name, and it hands the player's
// presses to the managers.
class OGuiCenter : public OWidget {
public:
    static constexpr int32_t kHOGEntries = 8;
    static constexpr int32_t kBookRestTicks = 44;
    // Where a bar's slot buttons lie in its sub-panel: the top left corner
    // of slot 0 and the step to the next.
    struct sSlotRow {
        int32_t Slots;
        float X;
        float Step;
        float Y;
        float EndX;  // no slot starts here or further right
    };
    // The inventory's bar and those of the reverse and the spirit
    // hidden-object scenes; each shows as many slots as its bar holds.
    static constexpr sSlotRow kInventoryRow{6, 217.0f, 98.0f, 14.0f, 805.0f};
    static constexpr sSlotRow kReverseRow{8, 119.0f, 98.0f, 15.0f, 903.0f};
    static constexpr sSlotRow kSpiritRow{5, 107.0f, 168.0f, 7.0f, 947.0f};
    using ItemButtons = std::vector<std::unique_ptr<OButton>>;
    using HOGEntries = std::array<OHOGItemButton, kHOGEntries>;
    using HOGEffects = std::array<OEffectWidget, kHOGEntries>;

    OGuiCenter() = default;
    ~OGuiCenter() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override { TickInternal(); }
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    virtual void Create(OWidget* parent, OXmlData* guiData);

    void TickInternal();

    // The slot buttons of each bar, rebuilt from their manager.
    void CreateInventoryItemButtons();
    void DeleteInventoryItemButtons();
    void CreateAbilityItemButtons();
    void DeleteAbilityItemButtons();
    void CreateBookItemButtons();
    void DeleteBookItemButtons();
    void CreateReverseHOItemButtons();
    void DeleteReverseHOItemButtons();
    void CreateSpiritHOItemButtons();
    void DeleteSpiritHOItemButtons();
    // The list's entries and the final items of the three scenes.
    void UpdateHOGItemButtons();
    void UpdateHOGFinalItem();
    void UpdateReverseHOFinalItem();
    void UpdateSpiritHOFinalItem();

    OXmlData* GuiData = nullptr;

    OWidget InventoryBar;
    OPicture InventoryBackground;
    OWoodenButton InventoryLeftButton;
    OWoodenButton InventoryRightButton;
    ItemButtons InventoryItemButtons;
    ItemButtons AbilityItemButtons;
    OWoodenButton AbilityInactiveButton;
    OWoodenButton AbilityChargedButton;
    OWoodenButton AbilityActiveButton;
    OWoodenButton BookButton;
    OIdx BookButtonTimer;
    ItemButtons BookItemButtons;
    std::unique_ptr<OEffectWidget> AbilityChargeEffect;
    std::unique_ptr<OPicture> AbilityCharge;
    std::unique_ptr<OPicture> AbilityActivate;
    std::unique_ptr<OPicture> AbilityUse;

    OWidget HOGList;
    OPicture HOGBackground;
    OPicture HOGFinalItem;
    std::array<std::unique_ptr<OTextWidget>, 2> HOGFinalItemTexts;
    HOGEntries HOGBlackEntries;
    HOGEntries HOGRedEntries;
    HOGEffects HOGBlackFoundEffects;
    HOGEffects HOGRedFoundEffects;
    HOGEffects HOGBlackNewEffects;
    HOGEffects HOGRedNewEffects;
    OTextWidget HOGItemNumber;

    OWidget ReverseBar;
    OPicture ReverseBackground;
    OPicture ReverseFinalItem;
    std::array<std::unique_ptr<OTextWidget>, 2> ReverseFinalItemTexts;
    OWoodenButton ReverseLeftButton;
    OWoodenButton ReverseRightButton;
    ItemButtons ReverseHOItemButtons;

    OWidget SpiritBar;
    OPicture SpiritBackground;
    OPicture SpiritFinalItem;
    std::array<std::unique_ptr<OTextWidget>, 2> SpiritFinalItemTexts;
    ItemButtons SpiritHOItemButtons;

    OWidget SkipBar;
    OPicture SkipBackground;
    OPicture SkipIndicator;
    OPicture SkipIndicatorFull;
    OWoodenButton SkipButton;

    int32_t LastGameMode = 0;
    OWidget* PanelToHide = nullptr;
    OWidget* PanelToShow = nullptr;

private:
    void CreateSubPanel(OWidget& panel, float y, int32_t height);
    void CreateInventoryBar();
    void CreateHOGList();
    void CreateReverseBar();
    void CreateSpiritBar();
    void CreateSkipBar();

    // The sub-panel a mode shows; null outside modes 1 to 5.
    OWidget* SubPanelOf(int32_t mode);
    float HiddenYOf(const OWidget* panel) const;
    float ShownYOf(const OWidget* panel) const;
    void MoveSubPanels();
    void AdaptToGameMode(int32_t mode);

    // The slots of a bar: from slot 0 up, one per item shown, each at its
    // place with its tooltip.
    void CreateSlots(OItemBar& bar, OWidget& parent, ItemButtons& buttons, const sSlotRow& row, int32_t count);
    // The ability's and the book's single button stays hidden at the bar's
    // corner: their own buttons show them.
    static void HideLastSlot(ItemButtons& buttons);
    void DeleteSlots(ItemButtons& buttons);
    // Of the panel's game window; null while the panel is in none.
    OTooltipManager* Tooltips() const;
    void UpdateInventoryScrollButtons();
    void UpdateReverseScrollButtons();
    // The ability buttons and the widgets showing the ability's phase.
    void UpdateAbilityDisplay();
    void ShowAbilityButton(OWoodenButton* shown, bool enabled);
    // Made when missing, from the panel's layout, never a mouse target;
    // true when it was made now.
    bool CreateAbilityPicture(std::unique_ptr<OPicture>& picture, const char* id);
    void CreateAbilityChargeEffect();

    // Every entry fully shown again; with onlyResting, only those not fading.
    void ResetHOGFades(bool onlyResting);
    // The entry of the slot that shows its name; fatal outside the list.
    OHOGItemButton& ShownEntry(int32_t slot);
    void TickHOGList();
    void TickSpiritBar();
    void TickReverseBar();
    void TickInventory();
    void TickBookButton();
    void TickBookItems();
    void TickAbility();
    void TickSkipBar();

    void PressBookButton();
    // The slot of `sender` among the buttons; -1 when it is none of them.
    static int32_t SlotOf(const ItemButtons& buttons, const OWidget* sender);
    static int32_t EntryOf(const HOGEntries& entries, const OWidget* sender);
    bool OnButtonUp(OWidget* sender);
    bool OnButtonDown(OWidget* sender);
};
