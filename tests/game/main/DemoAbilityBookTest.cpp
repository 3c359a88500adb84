#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "_sdk/luakit/State.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "game/entity/OEntityProto.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/hud/OGuiPanels.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"

namespace {

// The demo's ability in the cellar and its journal, from the shore on.
class DemoAbilityBook : public gametest::DemoGame {
protected:
    void Play() {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil([] {
            return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists();
        }));
        game = OGameManager::G();
        logic = game->GetLogic();
    }
    void Run(const char* code) { ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code; }
    // A press on the entity as the view hands it on.
    OEntity* Press(const char* worldID, const char* scriptID) {
        OEntity* entity = logic->GetWorld(worldID)->GetEntity(scriptID);
        EXPECT_NE(entity, nullptr) << scriptID;
        if (entity) entity->OnMouseDown(entity->GetPos());
        return entity;
    }
    // "<prototype> <shown>;" per entity of the ability world: shown when its
    // sprite has its picture rather than the placeholder.
    std::string SheetPictures() {
        std::string pictures;
        const OCollection<OEntity*>& dumbs = logic->AbilityWorld->DumbCollection;
        for (int32_t i = 0; i < dumbs.GetSize(); ++i) {
            if (!dumbs.IsValid(i)) continue;
            const auto& elements = static_cast<const OModel*>(dumbs[i]->Model)->GetModelElementCollection();
            for (int32_t e = 0; e < elements.GetSize(); ++e) {
                const auto* sprite = elements.IsValid(e) ? dynamic_cast<OModel::sSpriteData*>(elements[e]) : nullptr;
                if (!sprite) continue;
                const bool shown = sprite->Sprite->GetProto()->ImageIdx != OResourceManager::G()->GetDummyImageIdx();
                pictures += dumbs[i]->Proto->Name + " " + (shown ? "1" : "0") + ";";
            }
        }
        return pictures;
    }
    // "<kind> <title>;" per notice on screen, top slot first.
    std::string Slippers() {
        std::string shown;
        for (const auto& slipper : OSlipperWidgetsPanel::G()->SlipperWidgets) {
            if (!slipper) continue;
            shown += std::to_string(slipper->Kind);
            for (const auto& row : slipper->TextBox->Rows) shown += " " + row.Text;
            shown += ";";
        }
        return shown;
    }

    // A player's click on the widget's middle: the pointer moves there, and
    // frames run between the press and the release.
    void PlayerClick(OWidget* widget) {
        const OVector2 at = widget->GetAbsoluteCenterPos();
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = at.x;
        event.Y = at.y;
        Send(event);
        Frame();
        event.Type = ENGINE_EVENT_MOUSE_DOWN;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        Send(event);
        Frame();
        Frame();
        event.Type = ENGINE_EVENT_MOUSE_UP;
        Send(event);
        Frame();
    }
    // "<inactive><charged><active>": each "-" when hidden, else "on" or "off".
    static std::string AbilityButtons(OGuiCenter& centre) {
        std::string buttons;
        for (OButton* button : std::initializer_list<OButton*>{
                 &centre.AbilityInactiveButton, &centre.AbilityChargedButton, &centre.AbilityActiveButton})
            buttons += !button->IsVisible() ? "-" : button->IsEnabled() ? "on" : "off";
        return buttons;
    }

    OGameManager* game = nullptr;
    OGameLogic* logic = nullptr;
};

// The third sign belongs to a texture group the game does not play: it
// comes without its picture.
TEST_F(DemoAbilityBook, TheCrystalOfTheSolvedTilesOpensTheGlyphWallOntoStoryTwo) {
    SetDataFile("protos/dumb/ability_world_cellar_ability_sign3.xml",
                R"(<proto><general class="ODumbProto" model="ability_world_cellar_ability_sign3" )"
                R"(model_collection_id="1" layer="110" texture_group="2"/></proto>)");
    Play();
    Run("f.key = true; OpenCellarDoor(); OnObjectClicked_cellar_door()");
    ASSERT_TRUE(FramesUntil([&] { return std::string(logic->GetActiveWorldID()) == "cellar"; }));
    OEntity* crystal = logic->GetWorld("cellar")->GetEntity("crystal");
    EXPECT_FALSE(crystal->Visible);
    EXPECT_EQ(crystal->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    // The crystal waits in the tiles' box.
    Run("TilesSolved()");
    EXPECT_EQ(crystal->GetState(), ENTITY_STATE_PICKUP_TO_ABILITY);
    OAbility* ability = OAbility::G();
    Press("cellar", "crystal");
    ASSERT_TRUE(ability->HasItem("crystal"));
    // It flies into the HUD's ability button and charges it there.
    OGuiCenter& centre = game->GetActiveView()->GuiPanels->GuiCenter;
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharging(); }));
    Frame();
    EXPECT_NE(centre.AbilityCharge, nullptr);
    EXPECT_FALSE(centre.AbilityInactiveButton.IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged(); }));
    Frame();
    EXPECT_TRUE(centre.AbilityChargedButton.IsVisible());
    EXPECT_EQ(centre.AbilityCharge, nullptr);
    ability->OnAbilityChargedButtonPressed();
    EXPECT_EQ(ability->AbilityActivatedTargetWorld, "cellar");
    ASSERT_TRUE(FramesUntil([&] { return ability->IsActivated(); }));
    ability->OnAbilityActiveButtonPressed();
    EXPECT_EQ(SheetPictures(),
              "ability_world_ability_sheet 1;ability_world_cellar_ability_sign1 1;"
              "ability_world_cellar_ability_sign2 1;ability_world_cellar_ability_sign3 0;");
    ASSERT_TRUE(FramesUntil([&] { return ability->MusicSheetTimer.IsNotValid(); }));

    OScriptSystem::G()->CallEventFunction("OnObjectClicked_glyph_wall");
    EXPECT_FALSE(ability->AbilityActivated);
    EXPECT_FALSE(ability->HasItem("crystal"));
    EXPECT_EQ(logic->GetWorld("cellar")->GetEntity("glyph_wall")->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    ASSERT_TRUE(FramesUntil([&] { return logic->AbilityWorld->DumbCollection.GetOccupied() == 0; }));
    Press("cellar", "medal_02_green");
    EXPECT_TRUE(OBookManager::G()->HasItem("book_story_02_medal_green"));
    EXPECT_FALSE(OBookManager::G()->MedalLocked[1]);
    EXPECT_EQ(Slippers(), "1 The Glyph Wall: piece 1 of 3;");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

TEST_F(DemoAbilityBook, TheJournalLiesInTheChestAndTheWellTurnsCoinsIntoStoryOne) {
    Play();
    EXPECT_FALSE(OBookManager::G()->IsBookButtonFlying());
    Run("OnObjectClicked_shore_chest()");
    Press("chest", "journal");
    EXPECT_TRUE(OBookManager::G()->IsBookButtonFlying());
    game->SetActiveNook("");
    // The coins come from the hidden-object scenes.
    Run("_AddInventoryItem('attic_coin', 0, 0) _AddInventoryItem('shelf_coin', 0, 0) "
        "_AddInventoryItem('garden_coin', 0, 0)");
    for (const char* coin : {"attic_coin", "key", "shelf_coin", "garden_coin"}) {
        OScriptSystem::G()->EventData.ScriptID = coin;
        OScriptSystem::G()->CallEventFunction("OnInventoryItemUsedOn_wishing_well");
    }
    EXPECT_TRUE(OInventory::G()->Items.empty());
    const OBookManager* book = OBookManager::G();
    EXPECT_EQ(book->Items.size(), 4u);
    EXPECT_TRUE(book->MedalComplete[0]);
    EXPECT_TRUE(book->MedalUnseen[0]);
    EXPECT_EQ(book->PageIdx, 0);
    // A trophy won on the way took the first slot; every notice beyond three
    // replaces the one there.
    EXPECT_EQ(Slippers(),
              "1 The Wishing Well: piece 3 of 3;1 The Wishing Well: piece 1 of 3;1 The Wishing Well: piece 2 of 3;");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The HUD's buttons pressed with the mouse, the three coins in the
// inventory bar beside them: the charged button gives way to the activation
// (a second click there starts nothing over), then to the active button,
// which raises the sheet; the glyph wall then opens.
TEST_F(DemoAbilityBook, TheChargedButtonPressedByMouseActivatesTheAbilityBesideAFullInventory) {
    Play();
    Run("f.key = true; OpenCellarDoor(); OnObjectClicked_cellar_door()");
    ASSERT_TRUE(FramesUntil([&] { return std::string(logic->GetActiveWorldID()) == "cellar"; }));
    Run("_AddInventoryItem('attic_coin', 0, 0) _AddInventoryItem('shelf_coin', 0, 0) "
        "_AddInventoryItem('garden_coin', 0, 0)");
    Run("TilesSolved()");
    OAbility* ability = OAbility::G();
    Press("cellar", "crystal");
    OGuiCenter& centre = game->GetActiveView()->GuiPanels->GuiCenter;
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged() && centre.AbilityChargedButton.IsVisible(); }));
    ASSERT_EQ(centre.InventoryItemButtons.size(), 3u);
    EXPECT_EQ(AbilityButtons(centre), "-on-");

    PlayerClick(&centre.AbilityChargedButton);
    ASSERT_TRUE(ability->IsActivating());
    EXPECT_EQ(ability->AbilityActivatedTargetWorld, "cellar");
    EXPECT_EQ(AbilityButtons(centre), "---");
    EXPECT_NE(centre.AbilityActivate, nullptr);
    // A player clicking again where the button was, a second later.
    for (int i = 0; i < 60; ++i) Frame();
    OTickTimer* timers = logic->GetTickTimer();
    const int32_t ran = timers->GetTimerValue(ability->AbilityActivatingTimer);
    PlayerClick(&centre.AbilityChargedButton);
    ASSERT_TRUE(ability->IsActivating());
    EXPECT_GT(timers->GetTimerValue(ability->AbilityActivatingTimer), ran);

    ASSERT_TRUE(FramesUntil([&] { return ability->IsActivated(); }));
    Frame();
    EXPECT_EQ(AbilityButtons(centre), "--on");
    PlayerClick(&centre.AbilityActiveButton);
    EXPECT_TRUE(ability->MusicSheetShown);
    ASSERT_TRUE(FramesUntil([&] { return ability->MusicSheetTimer.IsNotValid(); }));

    Press("cellar", "glyph_wall");
    EXPECT_FALSE(ability->HasItem("crystal"));
    EXPECT_EQ(logic->GetWorld("cellar")->GetEntity("glyph_wall")->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    // The crystal went with the press: the activation cleared, the ability
    // is back at rest.
    ASSERT_TRUE(FramesUntil([&] { return ability->MusicSheetClearTimer.IsNotValid(); }));
    Frame();
    EXPECT_EQ(AbilityButtons(centre), "on--");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The press that starts the activation uses up the crystal; a press the
// HUD performs during the activation (a script's request) starts nothing
// over.
TEST_F(DemoAbilityBook, APressDuringTheActivationDoesNotStartItOver) {
    Play();
    Run("f.key = true; OpenCellarDoor(); OnObjectClicked_cellar_door()");
    ASSERT_TRUE(FramesUntil([&] { return std::string(logic->GetActiveWorldID()) == "cellar"; }));
    Run("TilesSolved()");
    OAbility* ability = OAbility::G();
    Press("cellar", "crystal");
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged(); }));
    ability->OnAbilityChargedButtonPressed();
    ASSERT_TRUE(ability->IsActivating());
    EXPECT_FALSE(ability->HasItem("crystal"));
    for (int i = 0; i < 60; ++i) Frame();
    OTickTimer* timers = logic->GetTickTimer();
    const int32_t ran = timers->GetTimerValue(ability->AbilityActivatingTimer);
    Run("_PressAbilityChargedButton()");
    Frame();
    EXPECT_FALSE(ability->ChargedButtonPressRequested);
    ASSERT_TRUE(ability->IsActivating());
    EXPECT_GT(timers->GetTimerValue(ability->AbilityActivatingTimer), ran);
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

}  // namespace
