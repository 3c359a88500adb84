// The item bars of the HUD's centre: the slots built from the managers, the
// scroll buttons, the slots' tooltips and the ability's display.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/WidgetEvent.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OTooltipManager.h"
#include "game/play/ability/OAbility.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/world/OGameLogic.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using M = OGameManager::GAME_MODE;

class HudBars : public hudtest::HudTest {
protected:
    HudBars() : centre(panels->GuiCenter) {
        Step(40);
        for (int32_t i = 0; i < 10; ++i)
            OMessageResources::G()->MessageTexts["item" + std::to_string(i)] = "Thing " + std::to_string(i);
        Home.Write("data/gui/ten_items.gui", ItemsLayout(10));
        OInventory::G()->LoadGui("gui/ten_items.gui");
    }
    ~HudBars() override { OInventory::G()->ReleaseGui(); }

    // The trail, then items "item0" on, each a button showing the key.
    static std::string ItemsLayout(int32_t count) {
        std::string layout =
            R"(<gui><effect id="object_to_inventory" filename="sparkle" autoplay="0" loop="1" offset_x="0" )"
            R"(offset_y="0" blit_x="0" blit_y="0" fastforward_in_sec="0"/>)";
        for (int32_t i = 0; i < count; ++i)
            layout += "<button id=\"item" + std::to_string(i) +
                      "\"><parameters blit_x=\"0\" blit_y=\"0\" align_x=\"left\" align_y=\"top\" type=\"rect\" "
                      "rect_width=\"83\" rect_height=\"87\"/><data><sprite id=\"normal\" "
                      "image=\"images/items/key.png\" x=\"0\" y=\"0\" w=\"96\" h=\"96\"/></data></button>";
        return layout + "</gui>";
    }
    // A scene's layout of that many items.
    std::string SceneLayout(int32_t count) {
        const std::string name = "scene_" + std::to_string(count);
        Home.Write("data/gui/" + name + ".gui", ItemsLayout(count));
        return name;
    }
    void FillInventory(int32_t count, int32_t offset) {
        OInventory* inventory = OInventory::G();
        inventory->Items.clear();
        for (int32_t i = 0; i < count; ++i) {
            inventory->AddItem("item" + std::to_string(i), OVector2());
            inventory->Items.back()->T = 1.0f;
        }
        inventory->ScrollOffset = offset;
        inventory->Changed = true;
    }
    OTooltipManager& Tooltips() { return *centre.GetGameWindow()->TooltipManager; }
    // GUI ticks with the window's tooltips, as the game window runs them.
    void StepWithTooltips(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Tooltips().Tick(60);
            Step();
        }
    }
    // The text of each slot's tooltip, in slot order; "-" for a slot without one.
    std::string TooltipTexts(const OGuiCenter::ItemButtons& buttons) {
        std::string texts;
        for (const auto& button : buttons) {
            std::string text = "-";
            for (const auto& [widget, tooltip] : Tooltips().Tooltips)
                if (widget == button.get() && !tooltip->TextWidgetBox.Rows.empty())
                    text = tooltip->TextWidgetBox.Rows[0].Text;
            texts += text + ";";
        }
        return texts;
    }

    // "<inactive><charged><active>": each "-" when hidden, else "on" or "off".
    std::string AbilityButtons() {
        std::string buttons;
        for (OButton* button : std::initializer_list<OButton*>{&centre.AbilityInactiveButton,
                                                               &centre.AbilityChargedButton, &centre.AbilityActiveButton})
            buttons += !button->IsVisible() ? "-" : button->IsEnabled() ? "on" : "off";
        return buttons;
    }

    OGuiCenter& centre;
};

// The inventory shows six slots from its scroll offset, the reverse bar
// eight; each scroll button is enabled only towards hidden items.
TEST_F(HudBars, TheSlotsShowTheItemsFromTheOffsetAndScrollOnlyTowardsHiddenOnes) {
    struct Case {
        bool reverse;
        int32_t items, offset;
        const char* shown;
        bool left, right;
    };
    const Case cases[] = {
        {false, 7, 0, "Thing 0;Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;", false, true},
        {false, 7, 1, "Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;Thing 6;", true, false},
        {false, 8, 1, "Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;Thing 6;", true, true},
        {false, 6, 0, "Thing 0;Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;", false, false},
        {true, 9, 1, "Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;Thing 6;Thing 7;Thing 8;", true, false},
        {true, 9, 0, "Thing 0;Thing 1;Thing 2;Thing 3;Thing 4;Thing 5;Thing 6;Thing 7;", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.reverse ? "reverse " : "inventory ") << c.items << " from "
                                        << c.offset);
        if (c.reverse) {
            OReverseHOManager* reverse = OReverseHOManager::G();
            reverse->InventoryDatas.clear();
            reverse->Start("a", SceneLayout(c.items).c_str());
            reverse->GetInventoryData()->ScrollOffset = c.offset;
            for (const auto& item : reverse->GetInventoryData()->Items) item->T = 1.0f;
        } else {
            FillInventory(c.items, c.offset);
        }
        Step();
        const OGuiCenter::ItemButtons& buttons = c.reverse ? centre.ReverseHOItemButtons : centre.InventoryItemButtons;
        EXPECT_EQ(TooltipTexts(buttons), c.shown);
        const float x0 = c.reverse ? 119.0f : 217.0f;
        for (size_t slot = 0; slot < buttons.size(); ++slot)
            EXPECT_EQ(buttons[slot]->GetPos(), OVector2(x0 + 98.0f * slot, c.reverse ? 15.0f : 14.0f)) << slot;
        OButton& left = c.reverse ? static_cast<OButton&>(centre.ReverseLeftButton) : centre.InventoryLeftButton;
        OButton& right = c.reverse ? static_cast<OButton&>(centre.ReverseRightButton) : centre.InventoryRightButton;
        EXPECT_EQ(left.IsEnabled(), c.left);
        EXPECT_EQ(right.IsEnabled(), c.right);
    }
    // Without a current scene the reverse bar builds nothing and offers no scrolling.
    OReverseHOManager::G()->CurrentWorldID.clear();
    OReverseHOManager::G()->Changed = true;
    Step();
    EXPECT_TRUE(centre.ReverseHOItemButtons.empty());
    EXPECT_FALSE(centre.ReverseLeftButton.IsEnabled());
    EXPECT_FALSE(centre.ReverseRightButton.IsEnabled());
}

// Five silhouettes 168 pixels apart; a sixth object waits without a slot.
// A silhouette shows its name but cannot be picked up before it is found.
TEST_F(HudBars, TheSpiritBarShowsFiveSilhouettesThatCannotBePickedUp) {
    OSpiritHOManager* spirit = OSpiritHOManager::G();
    spirit->Start("a", SceneLayout(6).c_str());
    Step();
    ASSERT_EQ(centre.SpiritHOItemButtons.size(), 5u);
    EXPECT_EQ(centre.SpiritHOItemButtons[4]->GetPos(), OVector2(107.0f + 168.0f * 4, 7.0f));
    EXPECT_EQ(TooltipTexts(centre.SpiritHOItemButtons), "Thing 0;Thing 1;Thing 2;Thing 3;Thing 4;");
    EXPECT_TRUE(centre.OnEvent(centre.SpiritHOItemButtons[2].get(), WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_FALSE(spirit->GetInventoryData()->HoldsItem());
    // Once found, the object is picked up from its slot.
    spirit->GetInventoryData()->Item(2).Shade = false;
    EXPECT_TRUE(centre.OnEvent(centre.SpiritHOItemButtons[2].get(), WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_EQ(spirit->GetInventoryData()->GetMouseItemName(), "item2");
}

// Each slot's tooltip stands centred over it on the bar's top edge; a
// rebuild, even of the slot under the mouse, gives the old ones back first.
TEST_F(HudBars, EachSlotHasItsTooltipOverItAndARebuildReplacesThem) {
    FillInventory(3, 0);
    Step();
    ASSERT_EQ(Tooltips().Tooltips.size(), 3u);
    for (size_t slot = 0; slot < 3; ++slot) {
        OButton& button = *centre.InventoryItemButtons[slot];
        float x = 0.0f;
        float y = 0.0f;
        button.GetAbsolutePos(x, y);
        EXPECT_EQ(Tooltips().Tooltips[slot].first, &button);
        EXPECT_EQ(Tooltips().Tooltips[slot].second->GetPos(),
                  OVector2(x + static_cast<float>(button.GetWidth() / 2), 738.0f))
            << slot;
    }
    // The mouse rests on the second slot until its tooltip shows.
    game->FadeWidget->SetVisible(false);
    OMessageWindow* window = centre.GetMessageWindow();
    window->MousePos = centre.InventoryItemButtons[1]->GetAbsoluteCenterPos();
    window->RefreshMouseOver();
    ASSERT_EQ(window->MouseOverWidget, centre.InventoryItemButtons[1].get());
    StepWithTooltips(14);
    EXPECT_TRUE(Tooltips().Tooltips[1].second->IsVisible());
    FillInventory(2, 0);
    StepWithTooltips(3);
    window->RefreshMouseOver();
    StepWithTooltips(3);
    EXPECT_EQ(TooltipTexts(centre.InventoryItemButtons), "Thing 0;Thing 1;");
    EXPECT_EQ(Tooltips().Tooltips.size(), 2u);
}

// The ability's phases pick the button on show and the widgets that play
// over it.
TEST_F(HudBars, TheAbilityDisplayFollowsThePhases) {
    OAbility* ability = OAbility::G();
    OTickTimer* timers = game->GetLogic()->GetTickTimer();
    auto refresh = [&] {
        ability->Changed = true;
        Step();
    };
    refresh();
    EXPECT_EQ(AbilityButtons(), "on--");

    // Charging: the charge and its effect appear once, with one chime.
    ability->AbilityCharge = true;
    ability->AbilityChargingTimer = timers->AddTimer(0, 1000);
    refresh();
    OPicture* charge = centre.AbilityCharge.get();
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(centre.AbilityChargeEffect, nullptr);
    EXPECT_FALSE(charge->IsEnabled());
    refresh();
    EXPECT_EQ(centre.AbilityCharge.get(), charge);
    EXPECT_EQ(Plays("ability_charged"), 1);
    EXPECT_EQ(AbilityButtons(), "---");

    timers->DeleteTimer(ability->AbilityChargingTimer);
    refresh();
    EXPECT_EQ(AbilityButtons(), "-on-");
    EXPECT_EQ(centre.AbilityCharge, nullptr);
    EXPECT_EQ(centre.AbilityChargeEffect, nullptr);

    ability->AbilityCharge = false;
    ability->AbilityItemUsed = true;
    refresh();
    EXPECT_EQ(AbilityButtons(), "-off-");

    ability->AbilityItemUsed = false;
    ability->AbilityActivated = true;
    ability->AbilityActivatingTimer = timers->AddTimer(0, 1000);
    refresh();
    EXPECT_EQ(AbilityButtons(), "---");
    ASSERT_NE(centre.AbilityActivate, nullptr);

    timers->DeleteTimer(ability->AbilityActivatingTimer);
    refresh();
    EXPECT_EQ(AbilityButtons(), "--on");
    EXPECT_EQ(centre.AbilityActivate, nullptr);
    // The active button rests while the sheet it raised is moving.
    ability->MusicSheetTimer = timers->AddTimer(0, 1000);
    refresh();
    EXPECT_EQ(AbilityButtons(), "--off");
    timers->DeleteTimer(ability->MusicSheetTimer);

    // Clearing: the use animation is made anew on every refresh.
    ability->AbilityActivated = false;
    ability->MusicSheetClearTimer = timers->AddTimer(0, 1000);
    refresh();
    ASSERT_NE(centre.AbilityUse, nullptr);
    const OVector2 place = centre.AbilityUse->GetPos();
    centre.AbilityUse->SetPos(-5.0f, -5.0f);
    refresh();
    ASSERT_NE(centre.AbilityUse, nullptr);
    EXPECT_EQ(centre.AbilityUse->GetPos(), place);
    EXPECT_EQ(AbilityButtons(), "---");
    timers->DeleteTimer(ability->MusicSheetClearTimer);
    refresh();
    EXPECT_EQ(AbilityButtons(), "on--");
    EXPECT_EQ(centre.AbilityUse, nullptr);
    EXPECT_EQ(Plays("ability_charged"), 1);
}

// The first row that matches decides: each case holds its row's phase and
// every later row's that can go with it. A second item charged while the
// ability is active shows the charged button, and an item deleted then
// leaves it out of use, both over the active button.
TEST_F(HudBars, TheFirstMatchingPhaseDecidesTheAbilityDisplay) {
    struct sCase {
        const char* row;
        bool charge, charging, itemUsed, activated, activating, clearing;
        const char* buttons;
        const char* widgets;
    };
    const sCase cases[] = {
        {"charging", true, true, true, true, true, true, "---", "charge effect "},
        {"charged", true, false, true, true, false, true, "-on-", ""},
        {"item spent", false, false, true, true, false, true, "-off-", ""},
        {"activating", false, false, false, true, true, true, "---", "activate "},
        {"activated", false, false, false, true, false, true, "--on", ""},
        {"clearing", false, false, false, false, false, true, "---", "use "},
        {"otherwise", false, false, false, false, false, false, "on--", ""},
    };
    OAbility* ability = OAbility::G();
    OTickTimer* timers = game->GetLogic()->GetTickTimer();
    auto timer = [&](bool running) { return running ? timers->AddTimer(0, 1000) : OIdx(); };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.row);
        centre.AbilityCharge.reset();
        centre.AbilityChargeEffect.reset();
        centre.AbilityActivate.reset();
        centre.AbilityUse.reset();
        ability->AbilityCharge = c.charge;
        ability->AbilityChargingTimer = timer(c.charging);
        ability->AbilityItemUsed = c.itemUsed;
        ability->AbilityActivated = c.activated;
        ability->AbilityActivatingTimer = timer(c.activating);
        ability->MusicSheetClearTimer = timer(c.clearing);
        ability->Changed = true;
        Step();
        EXPECT_EQ(AbilityButtons(), c.buttons);
        std::string widgets;
        if (centre.AbilityCharge) widgets += "charge ";
        if (centre.AbilityChargeEffect) widgets += "effect ";
        if (centre.AbilityActivate) widgets += "activate ";
        if (centre.AbilityUse) widgets += "use ";
        EXPECT_EQ(widgets, c.widgets);
        for (OIdx* running : {&ability->AbilityChargingTimer, &ability->AbilityActivatingTimer,
                              &ability->MusicSheetClearTimer})
            if (running->IsValid()) timers->DeleteTimer(*running);
    }
}

}  // namespace
