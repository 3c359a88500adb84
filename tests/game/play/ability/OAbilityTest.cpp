/*
 * Drives the ability panel through the fixture: items added and deleted, their flight curves, the
 * 156-tick charge, the 204-tick activation, the music sheet's pop-up, hide and clear with the
 * timed emptying of the ability world, the Lua functions, and saving and loading. Step runs the
 * logic's timers before the panel's Tick, so every tick count here is counted in those steps.
 * Transformations drains the recorded calls, so some tests call it once only to discard earlier
 * ones. PanelFlights adds a helper that ticks a flying item until it rests, for the HUD's flying
 * copies and the book button.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OButton.h"
#include "game/play/OVariables.h"
#include "game/play/book/OBookManager.h"
#include "tests/game/play/ability/AbilityFixture.h"

namespace {

using Ability = testsupport::AbilityFixture;

TEST_F(Ability, ThePanelShowsTheNewestItemAndDeletionsBringItBack) {
    // Each row gives the FirstItemIdx expected after its step: after +a, +b and +c it is 2,
    // deleting c drops it to 1, deleting a while b remains makes it 0.
    const struct {
        const char* step;  // "+name" adds, "-name" deletes
        int32_t firstItemIdx;
    } kSteps[] = {{"+a", 0}, {"+b", 1}, {"+c", 2}, {"-c", 1}, {"-x", 1}, {"-a", 0}, {"-b", 0}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        // Changed is reset before every step, so each add and each delete, even of the absent name
        // "x", must set it again.
        ability->Changed = false;
        // Skipping the first character drops the sign and leaves the item name.
        const std::string name = step.step + 1;
        if (step.step[0] == '+')
            EXPECT_TRUE(ability->AddItem(name, OVector2(10, 20)));
        else
            ability->DeleteItem(name);
        EXPECT_EQ(ability->FirstItemIdx, step.firstItemIdx);
        EXPECT_TRUE(ability->Changed);
    }
    // Once the last item is gone the panel marks the ability item as used and holds no charge.
    EXPECT_TRUE(ability->Items.empty());
    EXPECT_TRUE(ability->AbilityItemUsed);
    EXPECT_FALSE(ability->AbilityCharge);
}

TEST_F(Ability, AnItemFliesFromBelowThePointIntoThePanel) {
    ability->AddItem("crystal", OVector2(300, 400));
    const OAbility::sItem& item = *ability->Items[0];
    EXPECT_TRUE(item.Visible);
    // The start lies 116 pixels below the given point (400 + 116 = 516) and the end is the panel
    // slot (247, 911).
    EXPECT_EQ(item.Start, OVector2(300, 516));
    EXPECT_EQ(item.End, OVector2(247, 911));
    // (516 - 911) x 0.6 = -237 toward zero.
    EXPECT_EQ(item.Control1, OVector2(300, 753));
    EXPECT_EQ(item.Control2, OVector2(247, 674));
    // HasItem looks up by item name, so only the added crystal is found.
    EXPECT_TRUE(ability->HasItem("crystal"));
    EXPECT_FALSE(ability->HasItem("glyph"));
}

TEST_F(Ability, AnArrivalChargesFor156TicksAndAPressEndsTheCharge) {
    ability->AddItem("crystal", OVector2());
    ability->StartCharge(60);
    const OIdx timer = ability->AbilityChargingTimer;
    Step(10);
    // A second arrival during the charge starts no new one.
    ability->AddItem("crystal", OVector2());
    ability->StartCharge(60);
    // The same timer index shows that the running charge was kept, not restarted.
    EXPECT_EQ(ability->AbilityChargingTimer, timer);
    // The charge counts from StartCharge: after 10 + 145 = 155 steps it is still charging, and the
    // 156th step makes it charged and frees the timer.
    Step(145);
    EXPECT_TRUE(ability->IsCharging());
    Step();
    EXPECT_TRUE(ability->IsCharged());
    EXPECT_TRUE(ability->AbilityChargingTimer.IsNotValid());
}

TEST_F(Ability, APressCallsTheOpenNookOrElseTheActiveWorld) {
    ability->StartCharge(60);
    Step(10);
    // A script asks; only the HUD's next tick presses.
    EXPECT_EQ(Run("_PressAbilityChargedButton()"), "");
    // The script call only sets the request flag; nothing is heard until
    // OnAbilityChargedButtonPressed runs.
    EXPECT_TRUE(ability->ChargedButtonPressRequested);
    EXPECT_EQ(Heard(), "");
    // With no nook set, the press goes to the active world "cellar"; it ends the charge timer, but
    // the panel stays charged.
    ability->OnAbilityChargedButtonPressed();
    EXPECT_TRUE(ability->AbilityChargingTimer.IsNotValid());
    EXPECT_TRUE(ability->IsCharged());
    // Once the logic has a nook and its id, the same press goes to the nook "tiles" instead, as
    // the second heard call shows.
    abilityLogic.Nook = world.get();
    abilityLogic.NookID = "tiles";
    ability->OnAbilityChargedButtonPressed();
    EXPECT_EQ(Heard(), "OnAbilityChargedButtonPressed_cellar 0;OnAbilityChargedButtonPressed_tiles 0;");
}

TEST_F(Ability, ActivatingAgainRestartsTheActivation) {
    ability->ActivateAbility("cellar");
    Step(100);
    // The second ActivateAbility restarts the count: the 100 earlier steps are lost, and the
    // activation completes on the 204th step after the restart, not on the 203rd.
    ability->ActivateAbility("cellar");
    Step(203);
    EXPECT_FALSE(ability->IsActivated());
    Step();
    EXPECT_TRUE(ability->IsActivated());
    EXPECT_EQ(ability->AbilityActivatedTargetWorld, "cellar");
}

TEST_F(Ability, TheActiveButtonRaisesAndLowersTheMusicSheet) {
    ability->ActivateAbility("cellar");
    // Neither a press nor a clear acts while the activation runs.
    ability->OnAbilityActiveButtonPressed();
    ability->ClearAbilityMusicSheet();
    EXPECT_FALSE(ability->MusicSheetShown);
    EXPECT_TRUE(ability->AbilityActivated);
    // After the 204-step activation, a press raises the sheet, gives the sheet and the first sign
    // their pop-up transformations and tells the cellar world once.
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    EXPECT_TRUE(ability->MusicSheetShown);
    EXPECT_EQ(SheetEntities(), 4);
    EXPECT_EQ(Transformations(), "ability_sheet_pop_up;ability_sign_pop_up;");
    EXPECT_EQ(Heard(), "OnAbilityActiveButtonPressed_cellar 0;");
    // A press during the 90-tick pop-up is ignored.
    Step(89);
    ability->OnAbilityActiveButtonPressed();
    EXPECT_TRUE(ability->MusicSheetShown);
    // The 90th step ends the pop-up, so hiding is now allowed.
    Step();
    // The scripts may keep the sheet up.
    OVariables::G()->ScriptVariables.KeepAbilityMusicSheetOnScreen = true;
    ability->HideAbilityMusicSheet();
    EXPECT_TRUE(ability->MusicSheetShown);
    OVariables::G()->ScriptVariables.KeepAbilityMusicSheetOnScreen = false;
    ability->HideAbilityMusicSheet();
    EXPECT_FALSE(ability->MusicSheetShown);
    // A hide gives hide transformations and keeps the activation; the world is emptied 60 steps
    // later, since after 59 steps it still holds four entities.
    EXPECT_EQ(Transformations(), "ability_sheet_hide;ability_sign_hide;");
    Step(59);
    EXPECT_EQ(SheetEntities(), 4);
    Step();
    EXPECT_EQ(SheetEntities(), 0);
    EXPECT_TRUE(ability->IsActivated());
}

TEST_F(Ability, AClearWithTheSheetUpLowersItAndEmptiesTheWorldAfter42Ticks) {
    ability->ActivateAbility("cellar");
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    Step(90);
    // Discards the pop-up calls so that only the clear's transformations are compared.
    Transformations();
    ability->ClearAbilityMusicSheet();
    EXPECT_EQ(Transformations(), "ability_sheet_hide;ability_sign_hide;");
    // Unlike a hide, a clear ends the activation and forgets the target world; the entities go 42
    // steps later.
    EXPECT_FALSE(ability->AbilityActivated);
    EXPECT_EQ(ability->AbilityActivatedTargetWorld, "");
    Step(41);
    EXPECT_EQ(SheetEntities(), 4);
    Step();
    EXPECT_EQ(SheetEntities(), 0);
    // The sheet is down: a press does nothing until the next activation.
    Step(18);
    // The press is ignored because the activation has ended.
    ability->OnAbilityActiveButtonPressed();
    EXPECT_EQ(SheetEntities(), 0);
}

TEST_F(Ability, AClearDuringThePopUpFadesTheSheetOut) {
    ability->ActivateAbility("cellar");
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    Step(30);
    Transformations();
    // Clearing 30 steps into the 90-step pop-up fades both recorded prototypes out instead of
    // hiding them, and the world is still emptied 42 steps later.
    ability->ClearAbilityMusicSheet();
    EXPECT_EQ(Transformations(), "ability_fade_out;ability_fade_out;");
    Step(42);
    EXPECT_EQ(SheetEntities(), 0);
}

// Activating again with the sheet up used to end the game on the next press
// or hide; they now wait for the activation to end.
TEST_F(Ability, ReactivatingWithTheSheetUpWaitsForTheActivation) {
    ability->ActivateAbility("cellar");
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    Step(90);
    // Activating again with the sheet up starts a new 204-step activation; during it, the hide and
    // the press that follow are ignored and the sheet stays up.
    ability->ActivateAbility("cellar");
    ability->HideAbilityMusicSheet();
    ability->OnAbilityActiveButtonPressed();
    EXPECT_TRUE(ability->MusicSheetShown);
    Step(204);
    Transformations();
    // Once that activation has run, hiding works as a plain hide does.
    ability->HideAbilityMusicSheet();
    EXPECT_FALSE(ability->MusicSheetShown);
    EXPECT_EQ(Transformations(), "ability_sheet_hide;ability_sign_hide;");
}

TEST_F(Ability, TheScriptsReadThePhases) {
    // Charging needs the charge with a running charging timer, charged needs the charge with no
    // timer, and activated needs the activation with no activating timer; while the activating
    // timer runs, all three read false.
    const struct {
        bool charge, chargingTimer, activated, activatingTimer;
        const char* phases;  // charging, charged, activated
    } kCases[] = {
        {false, false, false, false, "false false false"}, {true, true, false, false, "true false false"},
        {true, false, false, false, "false true false"},   {false, false, true, true, "false false false"},
        {false, false, true, false, "false false true"},   {true, false, true, false, "false true true"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.phases);
        ability->AbilityCharge = c.charge;
        // 0 and 1 make a timer count as running, and -1 makes it count as absent.
        ability->AbilityChargingTimer = c.chargingTimer ? 0 : -1;
        ability->AbilityActivated = c.activated;
        ability->AbilityActivatingTimer = c.activatingTimer ? 1 : -1;
        EXPECT_EQ(Run("phases = tostring(_IsAbilityCharging()) .. ' ' .. tostring(_IsAbilityCharged()) .. ' ' .. "
                      "tostring(_IsAbilityActivated())"),
                  "");
        EXPECT_EQ(Lua("phases"), c.phases);
    }
    // Sets the hand-set timers back to absent so that nothing after the test sees them as running.
    ability->AbilityChargingTimer = -1;
    ability->AbilityActivatingTimer = -1;
}

TEST_F(Ability, TheScriptsAddAndDeleteItemsAndDriveTheSheet) {
    EXPECT_EQ(Run("_AddAbilityItem('crystal', 100, 200.7) have = _IsItemInAbility('crystal')"), "");
    EXPECT_EQ(Lua("have"), "true");
    // The script's y of 200.7 loses its fraction before the 116-pixel drop: 200 + 116 = 316.
    EXPECT_EQ(ability->Items[0]->Start, OVector2(100, 316));
    EXPECT_EQ(Run("_ActivateAbility('cellar')"), "");
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    Step(90);
    EXPECT_EQ(Run("_HideAbilityMusicSheet()"), "");
    EXPECT_FALSE(ability->MusicSheetShown);
    // 60 steps let the hide's emptying finish before the clear and the delete.
    Step(60);
    EXPECT_EQ(Run("_ClearAbilityMusicSheet() _DeleteAbilityItem('crystal') have = _IsItemInAbility('crystal')"), "");
    EXPECT_EQ(Lua("have"), "false");
    EXPECT_FALSE(ability->AbilityActivated);
}

}  // namespace

namespace {

using AbilitySave = testsupport::AbilityFixture;

// The save keeps the items with their progress, the cursor item's name, the newest-item index, the
// charge and the activation; after the load, Changed is set, the sheet is down with no timer, and
// saving again gives the same bytes.
TEST_F(AbilitySave, AHeldItemAndTheFlagsComeBackWithoutTimersOrSheet) {
    ability->AddItem("crystal", OVector2(10, 20));
    ability->AddItem("glyph", OVector2(30, 40));
    ability->Items[1]->T = 0.75f;
    ability->MouseItem->Name = "crystal";
    ability->ActivateAbility("cellar");
    Step(204);
    ability->OnAbilityActiveButtonPressed();
    ability->StartCharge(60);
    ability->Changed = false;
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { ability->SaveGamePlay(saver); });
    // A fresh panel with only its logic set takes the load, so nothing carries over except what
    // the bytes hold.
    OAbility::Delete();
    ability = OAbility::New();
    ability->Logic = &abilityLogic;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { ability->LoadGamePlay(saver); }), "");
    ASSERT_EQ(ability->Items.size(), 2u);
    EXPECT_FLOAT_EQ(ability->Items[1]->T, 0.75f);
    EXPECT_EQ(ability->MouseItem->Name, "crystal");
    EXPECT_EQ(ability->FirstItemIdx, 1);
    EXPECT_TRUE(ability->Changed);
    EXPECT_TRUE(ability->IsCharged());
    EXPECT_TRUE(ability->IsActivated());
    EXPECT_FALSE(ability->MusicSheetShown);
    EXPECT_TRUE(ability->MusicSheetTimer.IsNotValid());
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { ability->SaveGamePlay(saver); }), bytes);
}

TEST_F(AbilitySave, ADamagedPanelIsRefused) {
    ability->AddItem("crystal", OVector2(10, 20));
    ability->Items[0]->T = 0.25f;
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { ability->SaveGamePlay(saver); });
    // The first item index follows the cursor item's record and the two flags.
    const auto replaced = [&](const std::string& from, const std::string& to, size_t after = 0) {
        // Takes the first match at or after the given offset, so the search for the flags can
        // start past any earlier text.
        const size_t at = bytes.find(from, after);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.substr(0, at) + to + bytes.substr(at + from.size());
    };
    const std::string flags = "\r\n1\r\n0\r\n0\r\n";  // Changed, returned, first item
    const struct {
        std::string bytes;
        const char* error;
    } kCases[] = {
        {replaced("0.25", "-0.5"), "Corrupt save: item bar progress outside 0..1"},
        {replaced(flags, "\r\n1\r\n0\r\n1\r\n"), "OAbility::LoadGamePlay - Invalid first item"},
        {replaced(flags, "\r\n1\r\n0\r\n-1\r\n"), "OAbility::LoadGamePlay - Invalid first item"},
        {bytes.substr(bytes.find('\n') + 1), "Missing marker"},
    };
    // Each damaged copy must fail with its own message: progress below 0, a first-item index of 1
    // or -1 when only index 0 exists, and bytes whose first line is cut off, which loses the
    // marker.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(LoadBytes(c.bytes, [&](OGameSaver& saver) { ability->LoadGamePlay(saver); }), c.error);
    }
}

}  // namespace

namespace {

// Items flying into the ability's button and the book button once the HUD
// has made their flying copies.
class PanelFlights : public testsupport::AbilityFixture {
protected:
    // Ticks until the item rests, at most 100.
    int32_t FlyHome(const OItemBar::sItem& item, const std::function<void()>& tick) {
        int32_t ticks = 0;
        // The 100-tick cap ends the loop even if an item never reaches T = 1; the returned count
        // shows how long the flight took.
        while (item.T < 1.0f && ticks < 100) {
            tick();
            ++ticks;
        }
        return ticks;
    }
    std::unique_ptr<OButton> button;
};

TEST_F(PanelFlights, AnArrivingItemChargesAndALaterOneStartsNoSecondCharge) {
    ability->AddItem("crystal", OVector2(247, 700));
    // While the charge is unfinished, CreateItemButton hides the panel button and gives the flying
    // item a spline button.
    ability->CreateItemButton(panel, 0, button);
    EXPECT_FALSE(button->IsVisible());
    OItemBar::sItem& crystal = *ability->Items[0];
    ASSERT_NE(crystal.SplineButton, nullptr);
    // 95 pixels straight down, 500 / 95 / 42 of the way per tick.
    EXPECT_EQ(FlyHome(crystal, [&] { Step(); }), 8);
    // At rest, the spline button sits at the end (247, 911) less (180, 854) and less half of the
    // layout's 83 by 87 rect: 247 - 180 - 41.5 = 25.5 and 911 - 854 - 43.5 = 13.5.
    EXPECT_EQ(crystal.SplineButton->GetPos(), OVector2(247 - 180 - 41.5f, 911 - 854 - 43.5f));
    EXPECT_TRUE(ability->IsCharging());
    const OIdx charge = ability->AbilityChargingTimer;
    ability->AddItem("glyph", OVector2(247, 700));
    ability->Changed = false;
    // Rebuilding the buttons for the second item hides the first item's flying copy.
    ability->CreateItemButton(panel, 0, button);
    EXPECT_FALSE(crystal.SplineButton->IsVisible());
    EXPECT_EQ(FlyHome(*ability->Items[1], [&] { Step(); }), 8);
    EXPECT_TRUE(ability->Changed);
    // The second arrival leaves the first charge running.
    EXPECT_EQ(ability->AbilityChargingTimer, charge);
    // The charge ends 156 ticks after the first arrival.
    Step(156 - 8 - 1);
    EXPECT_TRUE(ability->IsCharging());
    Step();
    EXPECT_TRUE(ability->IsCharged());
    // Once the panel is charged, the rebuilt panel button is visible.
    ability->CreateItemButton(panel, 0, button);
    EXPECT_TRUE(button->IsVisible());
}

TEST_F(PanelFlights, TheBookButtonFliesInAndAFlightSavedHalfWayGoesOn) {
    OBookManager* book = OBookManager::New();
    // The book reads the same layout, in which "journal" carries the book_button gui id, so adding
    // it starts the book button's flight.
    book->LoadGui(kAbilityGui);
    book->AddItem("journal", OVector2(1121, 500));
    book->CreateItemButton(panel, button);
    EXPECT_TRUE(book->IsBookButtonFlying());
    for (int32_t i = 0; i < 5; ++i) book->Tick();
    const float halfWay = book->Items[0]->T;
    // After five ticks the button is part way; its spline button follows the item's current Pos
    // less (180, 854) and a further fixed offset.
    EXPECT_EQ(book->Items[0]->SplineButton->GetPos(),
              OVector2(book->Items[0]->Pos.x - 180 - 50.5f, book->Items[0]->Pos.y - 854 - 48.5f));
    // The flight is saved mid-way, and a fresh manager with the same layout loads it with the same
    // progress.
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { book->SaveGamePlay(saver); });
    OBookManager::Delete();
    book = OBookManager::New();
    book->LoadGui(kAbilityGui);
    ASSERT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { book->LoadGamePlay(saver); }), "");
    EXPECT_FLOAT_EQ(book->Items[0]->T, halfWay);
    book->CreateItemButton(panel, button);
    book->Changed = false;
    // The reloaded flight goes on from halfWay under the book's own Tick; at rest it stops flying,
    // sets Changed, and the rebuilt button shows.
    FlyHome(*book->Items[0], [&] { book->Tick(); });
    EXPECT_FALSE(book->IsBookButtonFlying());
    EXPECT_TRUE(book->Changed);
    book->CreateItemButton(panel, button);
    EXPECT_TRUE(button->IsVisible());
    OBookManager::Delete();
}

}  // namespace
