#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/State.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "game/entity/OEntityProto.h"
#include "game/gui/OLoadingScreenSmall.h"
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
    std::string Slippers() {
        std::string shown;
        for (const auto& slipper : OSlipperWidgetsPanel::G()->StorySlippers)
            shown += slipper.PictureID + " " + std::to_string(slipper.Story) + " " + std::to_string(slipper.Value) + ";";
        return shown;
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
    // The panel's button would see it arrive.
    ability->StartCharge(60);
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged(); }));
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
    EXPECT_EQ(Slippers(), "book_story_02_medal_green 2 1;");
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
    EXPECT_EQ(Slippers(),
              "book_story_01_medal_green 1 1;book_story_01_medal_silver 1 2;book_story_01_medal_gold 1 3;");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

}  // namespace
