// The HUD's centre bar: its sub-panels by game mode, the request flags it
// reads each tick and the presses it hands to the managers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/widget/WidgetEvent.h"
#include "game/main/OGame.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/minigame/OMinigameManager.h"
#include "engine/core/OTickTimer.h"
#include "game/play/OHintManager.h"
#include "game/world/OGameLogic.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using M = OGameManager::GAME_MODE;

class HudCentre : public hudtest::HudTest {
protected:
    HudCentre() : centre(panels->GuiCenter) { Step(40); }

    // The sub-panels' tops after the ticks, in the order of their modes.
    std::vector<float> Tops() {
        return {Top(centre.InventoryBar), Top(centre.HOGList), Top(centre.ReverseBar), Top(centre.SpiritBar),
                Top(centre.SkipBar)};
    }

    OGuiCenter& centre;
};

TEST_F(HudCentre, TheOldSubPanelGoesDownBeforeTheNewOneRises) {
    EXPECT_EQ(Tops(), (std::vector<float>{0, 160, 160, 160, 124}));
    SetMode(M::GAME_MODE_HOG);
    Step();  // the change is seen
    Step(31);
    EXPECT_EQ(Top(centre.InventoryBar), 155.0f);
    Step();
    EXPECT_EQ(Tops(), (std::vector<float>{160, 160, 160, 160, 124}));
    Step();
    EXPECT_EQ(centre.PanelToHide, nullptr);
    EXPECT_EQ(Top(centre.HOGList), 160.0f);
    Step(32);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 0, 160, 160, 124}));

    // The skip bar is lower and shorter: it rises from 124 to 54.
    SetMode(M::GAME_MODE_MINIGAME);
    Step(1 + 32 + 1 + 14);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 160, 160, 160, 54}));
    // A cut-scene world puts the current sub-panel away, and the next mode's comes up.
    SetMode(M::GAME_MODE_CUTSCENE);
    Step(20);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 160, 160, 160, 124}));
    SetMode(M::GAME_MODE_SPIRIT_HO);
    Step(40);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 160, 160, 0, 124}));
}

// A monologue is not remembered: the mode after it is matched with the one
// before it.
TEST_F(HudCentre, AMonologueBetweenTwoModesLeavesTheBarAsTheyWant) {
    SetMode(M::GAME_MODE_MONOLOGUE);
    Step(80);
    SetMode(M::GAME_MODE_ADVENTURE);
    Step(80);
    EXPECT_EQ(Tops(), (std::vector<float>{0, 160, 160, 160, 124}));
    SetMode(M::GAME_MODE_MONOLOGUE);
    Step(10);
    SetMode(M::GAME_MODE_HOG);
    Step(80);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 0, 160, 160, 124}));
    SetMode(M::GAME_MODE_MONOLOGUE);
    Step(10);
    SetMode(M::GAME_MODE_HOG);
    Step();
    EXPECT_EQ(centre.PanelToHide, nullptr);
    EXPECT_EQ(centre.PanelToShow, nullptr);
    // An unlisted move changes nothing; an unknown mode warns.
    SetMode(M::GAME_MODE_REVERSE_HO);
    Step(80);
    EXPECT_EQ(Tops(), (std::vector<float>{160, 0, 160, 160, 124}));
    SetMode(0);
    Step();
    EXPECT_TRUE(setup.log.Contains("Unhandled OGameManager::GameMode"));
}

// A mini-game entered from any other mode, a cut-scene world's included,
// raises the skip bar and puts the last sub-panel away.
TEST_F(HudCentre, AMiniGameRaisesTheSkipBarWhateverModeCameBefore) {
    for (int32_t before : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(before);
        SetMode(before);
        Step(80);
        SetMode(M::GAME_MODE_MINIGAME);
        Step(80);
        EXPECT_EQ(Tops(), (std::vector<float>{160, 160, 160, 160, 54}));
        SetMode(M::GAME_MODE_ADVENTURE);
        Step(80);
    }
}

TEST_F(HudCentre, TheSkipIndicatorChimesWhenTheSkipIsReady) {
    SetMode(M::GAME_MODE_MINIGAME);
    int chimes = 0;
    for (float percent : {40.0f, 100.0f, 100.0f, 10.0f, 100.0f}) {
        OMinigameManager::G()->SkipPercent = percent;
        Step();
        EXPECT_EQ(centre.SkipIndicatorFull.IsVisible(), percent >= 100.0f);
        chimes += Plays("hint_reloaded");
        setup.sound.calls.clear();
    }
    EXPECT_EQ(chimes, 2);
}

TEST_F(HudCentre, TheBookButtonFollowsTheBookDialog) {
    OVariables* vars = OVariables::G();
    OButton& book = centre.BookButton;
    EXPECT_FALSE(book.IsVisible());
    // Shown once the book itself is in the bar and no longer flies; never hidden again.
    OBookManager* manager = OBookManager::G();
    auto journal = std::make_unique<OJournalBook::sItem>();
    journal->Name = "journal";
    journal->GuiID = "book_button";
    journal->T = 0.5f;
    manager->Items.push_back(std::move(journal));
    manager->Changed = true;
    Step();
    EXPECT_FALSE(book.IsVisible());
    manager->Items[0]->T = 1.0f;
    Step();
    EXPECT_FALSE(book.IsVisible()) << "waits for the next change";
    manager->Changed = true;
    Step();
    EXPECT_TRUE(book.IsVisible());
    EXPECT_FALSE(manager->Changed);
    manager->Items.clear();
    manager->Changed = true;
    Step();
    EXPECT_TRUE(book.IsVisible());

    vars->ScriptVariables.JournalHighlightRequest = true;
    Step();
    EXPECT_TRUE(book.IsChecked());
    EXPECT_FALSE(vars->ScriptVariables.JournalHighlightRequest);
    EXPECT_EQ(Plays("open_book"), 1);

    vars->JournalHighlightEndRequest = true;
    Step();
    EXPECT_FALSE(book.IsChecked());
    EXPECT_FALSE(vars->JournalHighlightEndRequest);
    for (int tick = 1; tick < OGuiCenter::kBookRestTicks; ++tick) Step();
    EXPECT_FALSE(book.IsEnabled());
    Step();
    EXPECT_TRUE(book.IsEnabled());
}

TEST_F(HudCentre, ThePressOnTheBookButtonOpensTheBookOnlyWhileAllowed) {
    OVariables::G()->ScriptVariables.BookButtonPressingEnabled = false;
    EXPECT_FALSE(centre.OnEvent(&centre.BookButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_EQ(game->DialogBook, nullptr);
    OVariables::G()->ScriptVariables.BookButtonPressingEnabled = true;
    EXPECT_TRUE(centre.OnEvent(&centre.BookButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_TRUE(centre.BookButton.IsChecked());
    EXPECT_EQ(Plays("open_book"), 1);
    EXPECT_NE(game->DialogBook, nullptr);
}

// The inactive button only says so while the ability may be used; every
// release of the bar's buttons counts as handled.
TEST_F(HudCentre, TheReleasesGoToTheirManagers) {
    OAbility* ability = OAbility::G();
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        OVariables::G()->ScriptVariables.AbilityButtonEnabled = enabled;
        game->MessageQueue.Messages.clear();
        ability->Changed = false;
        EXPECT_TRUE(centre.OnEvent(&centre.AbilityInactiveButton, WIDGET_EVENT_BUTTON_UP, 0));
        EXPECT_TRUE(centre.OnEvent(&centre.AbilityActiveButton, WIDGET_EVENT_BUTTON_UP, 0));
        ASSERT_EQ(game->MessageQueue.Messages.size(), enabled ? 1u : 0u);
        if (enabled) {
            EXPECT_EQ(game->MessageQueue.Messages[0].MainMessage, "message_ability_inactive_button_pressed");
        }
        // The charged button's press makes the ability rebuild its buttons.
        EXPECT_TRUE(centre.OnEvent(&centre.AbilityChargedButton, WIDGET_EVENT_BUTTON_UP, 0));
        EXPECT_EQ(ability->Changed, enabled);
    }
    // Scrolling moves a bar of seven items by one either way.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) OInventory::G()->AddItem(name, OVector2());
    OInventory::G()->ScrollOffset = 0;
    EXPECT_TRUE(centre.OnEvent(&centre.InventoryRightButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_EQ(OInventory::G()->ScrollOffset, 1);
    EXPECT_TRUE(centre.OnEvent(&centre.InventoryLeftButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_EQ(OInventory::G()->ScrollOffset, 0);
    EXPECT_TRUE(centre.OnEvent(&centre.SkipButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_FALSE(centre.OnEvent(&centre.InventoryBar, WIDGET_EVENT_BUTTON_UP, 0));
}

// Every press lowers the ability's music sheet first; a slot press picks up the
// slot's item, a list entry asks for the hint on its item.
TEST_F(HudCentre, ThePressesPickUpItemsAndAskForListHints) {
    OInventory::G()->AddItem("key", OVector2());
    OInventory::G()->AddItem("coin", OVector2());
    centre.InventoryItemButtons.push_back(std::make_unique<OItemButton>());
    centre.InventoryItemButtons.push_back(std::make_unique<OItemButton>());
    EXPECT_TRUE(centre.OnEvent(centre.InventoryItemButtons[1].get(), WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_EQ(OInventory::G()->GetMouseItemName(), "coin");
    // A list entry asks for its slot's hint: with the hint spent, the
    // not-ready notice answers a listed slot only.
    OHintManager::G()->RechargeTimerIdx = OGameManager::G()->GetLogic()->GetTickTimer()->AddTimer(0, 100000);
    OHOGManager::G()->HOGDatas["a"] = std::make_unique<OHOGManager::sHOGData>();
    OHOGManager::G()->HOGDatas["a"]->AppearedItemNames[6] = "shell";
    OHOGManager::G()->CurrentHOGWorldID = "a";
    auto& messages = OGameManager::G()->MessageQueue.Messages;
    messages.clear();
    EXPECT_TRUE(centre.OnEvent(&centre.HOGRedEntries[6], WIDGET_EVENT_BUTTON_DOWN, 0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].MainMessage, "message_hint_button_pressed_but_not_ready");
    messages.clear();
    EXPECT_TRUE(centre.OnEvent(&centre.HOGBlackEntries[0], WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_TRUE(messages.empty());
    RaiseMusicSheet();
    EXPECT_FALSE(centre.OnEvent(&centre.SkipButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_FALSE(OAbility::G()->MusicSheetShown);
    centre.InventoryItemButtons.clear();
}

// The flags the managers raise are read and cleared on the next tick; the
// list's only while a list scene shows.
// The inventory's items stand in six slots from the scroll offset on; the
// scroll buttons are enabled only towards hidden items.
TEST_F(HudCentre, TheInventoryFillsSixSlotsAndScrollsOnlyWhereItemsAreHidden) {
    const char* const names[] = {"key", "attic_coin", "shelf_coin", "garden_coin"};
    struct Case {
        int32_t items, offset;
        size_t buttons;
        bool left, right;
    };
    for (const Case& c : {Case{3, 0, 3, false, false}, Case{8, 0, 6, false, true}, Case{8, 1, 6, true, true},
                          Case{8, 2, 6, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items from " << c.offset);
        OInventory* inventory = OInventory::G();
        inventory->Items.clear();
        for (int32_t i = 0; i < c.items; ++i) {
            inventory->AddItem(names[i % 4], OVector2());
            inventory->Items.back()->T = 1.0f;
        }
        inventory->ScrollOffset = c.offset;
        inventory->Changed = true;
        Step();
        ASSERT_EQ(centre.InventoryItemButtons.size(), c.buttons);
        for (size_t slot = 0; slot < c.buttons; ++slot) {
            EXPECT_EQ(centre.InventoryItemButtons[slot]->GetPos(), OVector2(217.0f + 98.0f * slot, 14.0f)) << slot;
        }
        EXPECT_EQ(centre.InventoryLeftButton.IsEnabled(), c.left);
        EXPECT_EQ(centre.InventoryRightButton.IsEnabled(), c.right);
    }
}

TEST_F(HudCentre, TheTickClearsTheRequestFlags) {
    OInventory::G()->Changed = true;
    OAbility::G()->Changed = false;
    OAbility::G()->ChargedButtonPressRequested = true;
    OHOGManager::G()->Changed = true;
    OHOGManager::G()->ClickedItemSlot = 3;
    Step();
    EXPECT_FALSE(OInventory::G()->Changed);
    EXPECT_FALSE(OAbility::G()->ChargedButtonPressRequested);
    EXPECT_TRUE(OAbility::G()->Changed) << "the charged button was pressed";
    Step();
    EXPECT_FALSE(OAbility::G()->Changed);
    EXPECT_TRUE(OHOGManager::G()->Changed);
    SetMode(M::GAME_MODE_HOG);
    Step();
    EXPECT_FALSE(OHOGManager::G()->Changed);
    EXPECT_EQ(OHOGManager::G()->ClickedItemSlot, -1);
}

}  // namespace
