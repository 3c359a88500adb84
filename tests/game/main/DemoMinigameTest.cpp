/*
 * Drives the real demo to check how often storms flash per world and difficulty, and the "tiles"
 * mini-game reached from the cellar. The fixture starts a new game and keeps the game manager
 * pointer. It then fires script click events at entities and reads back the active world, entity
 * states and angles, and the last queued message. Play must come before anything that reads game,
 * and EnterTiles after Play. The tests fetch game again after a continue.
 */
#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/State.h"
#include "engine/_include/IModel.h"
#include "game/bubble/OMBFBubble.h"
#include "game/view/OGameView.h"
#include "game/bubble/OCustomBubble.h"
#include "game/entity/OEntity.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OProfile.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"
#include "tests/game/main/DemoCover.h"

namespace {

// The demo's storms and its mini-game "tiles" behind the cellar's panel.
class DemoTiles : public gametest::DemoGame {
protected:
    // A new game on the shore, then the walk into the tiles.
    void Play() {
        ReachMenu();
        PressPlay();
        // An ASSERT here leaves only Play, so on a timeout the test goes on with game still null.
        ASSERT_TRUE(FramesUntil(Playing));
        game = OGameManager::G();
    }
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists();
    }
    // Switches worlds through the script, waits for the switch, then fires the entry's click event
    // directly instead of a mouse click; the game must then be in mini-game mode.
    void EnterTiles() {
        Run("_SetActiveWorld('cellar')");
        ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "cellar"; }));
        OScriptSystem::G()->CallEventFunction("OnObjectClicked_tiles_entry");
        ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "tiles"; }));
        ASSERT_EQ(game->GameMode, OGameManager::GAME_MODE_MINIGAME);
    }
    // A non-zero result from runString is a failure, and the code is printed with it.
    static void Run(const char* code) {
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code;
    }
    std::string ActiveWorld() const { return game->GetLogic()->GetActiveWorldID(); }
    OEntity* Entity(const char* world, const char* id) const { return game->GetLogic()->GetWorld(world)->GetEntity(id); }
    // Empty when no message is queued, so a comparison against a message name fails instead of
    // touching an empty queue.
    std::string LastMessage() const {
        const auto& messages = game->MessageQueue.Messages;
        return messages.empty() ? "" : messages.back().MainMessage;
    }
    // Each pass fires one click event, with no frames run between them.
    void ClickTile(const char* id, int times) {
        for (int i = 0; i < times; ++i)
            OScriptSystem::G()->CallEventFunction((std::string("OnObjectClicked_") + id).c_str());
    }

    OGameManager* game = nullptr;
};

TEST_F(DemoTiles, TheShoreStormsAndTheCellarsThunderIsRarer) {
    Play();
    EXPECT_EQ(OLightningManager::G()->FrequencyInSec, 20);
    EXPECT_EQ(OLightningManager::G()->GetWorldKind("shore"), OLightningManager::KIND_OUTDOOR);
    Run("_SetActiveWorld('cellar')");
    ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "cellar"; }));
    EXPECT_EQ(OLightningManager::G()->FrequencyInSec, 45);
    EXPECT_EQ(OLightningManager::G()->GetWorldKind("cellar"), OLightningManager::KIND_INDOOR);
    // On the hardest difficulty the shore's flashes come half as often.
    OProfile::G()->GetProgressData()->Difficulty = 2;
    Run("_SetActiveWorld('shore')");
    ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "shore"; }));
    // The difficulty is set before the switch back, and the expected value is the shore's 20
    // seconds doubled to 40.
    EXPECT_EQ(OLightningManager::G()->FrequencyInSec, 40);
}

TEST_F(DemoTiles, TurningEveryTileUprightSolvesThePuzzleAndLeadsBack) {
    Play();
    EXPECT_EQ(Entity("cellar", "tiles_entry")->GetState(), ENTITY_STATE_MAGNIFIER_TO_MINIGAME);
    EXPECT_EQ(OHintManager::G()->WorldDatas["cellar"].MagnifierNookIDs.at("tiles_entry"), "tiles");
    EnterTiles();
    EXPECT_EQ(OMinigameManager::G()->MinigameWorldID, "tiles");
    // Counts of 3, 2, 1 and 3 solve the board, as the next test shows; here tile_4 stops one click
    // short at -90 degrees.
    ClickTile("tile_1", 3);
    ClickTile("tile_2", 2);
    ClickTile("tile_3", 1);
    ClickTile("tile_4", 2);
    EXPECT_NE(LastMessage(), "tiles_solved");
    EXPECT_NEAR(Entity("tiles", "tile_4")->GetAngle(), -90.0f, 1e-3f);
    ClickTile("tile_4", 1);
    // The last click solves it, and the game returns to the cellar by itself.
    ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "cellar"; }));
    EXPECT_EQ(LastMessage(), "tiles_solved");
    // Once solved, the entry and the tiles can no longer be clicked, and no mini-game world stays
    // set.
    EXPECT_EQ(Entity("cellar", "tiles_entry")->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_EQ(Entity("tiles", "tile_2")->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_EQ(OMinigameManager::G()->MinigameWorldID, "");
}

// The cellar's panel shows the tiles jumbled until the puzzle is solved, then
// upright (the whole sun), in a continued game too.
TEST_F(DemoTiles, TheCellarsPanelShowsTheSolvedSunOnceSolvedAndAfterAContinue) {
    // A panel counts as shown only if the entity is visible and its model's IsActive(0) holds.
    const auto shows = [this](const char* panel) {
        OEntity* entity = Entity("cellar", panel);
        return entity->Visible && entity->Model->IsActive(0);
    };
    Play();
    EXPECT_TRUE(shows("tiles_entry"));
    EXPECT_FALSE(shows("tiles_entry_solved"));
    EnterTiles();
    ClickTile("tile_1", 3);
    ClickTile("tile_2", 2);
    ClickTile("tile_3", 1);
    ClickTile("tile_4", 3);
    ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "cellar"; }));
    // Once the jumbled panel has faded out.
    ASSERT_TRUE(FramesUntil([&] { return !shows("tiles_entry"); }));
    EXPECT_TRUE(shows("tiles_entry_solved"));

    // The continued game must open in the cellar with only the solved panel showing.
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    game = OGameManager::G();
    EXPECT_EQ(ActiveWorld(), "cellar");
    EXPECT_FALSE(shows("tiles_entry"));
    EXPECT_TRUE(shows("tiles_entry_solved"));
}

// The help stands beside the board, over no tile, clear of the instruction
// line painted above the board and of the HUD; the solved puzzle takes it
// away.
TEST_F(DemoTiles, HelpExplainsAndTheReadySkipSolves) {
    Play();
    EnterTiles();
    // The help is pressed only once the fade has ended.
    ASSERT_TRUE(FramesUntil([&] { return !game->FadeWidget; }));
    OMinigameManager* manager = OMinigameManager::G();
    manager->OnHelpButtonPressed();
    // Whichever bubble the script shows it in, the message bubble at the top
    // or one of its own.
    OWidget* help = nullptr;
    // Each frame looks for a custom bubble named tiles_help, else takes the view's message bubble,
    // for up to 60 frames.
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& record : game->CustomBubbles)
            if (record->BubbleID == "tiles_help") help = record->Bubble;
        if (!help) help = game->GetActiveView()->MessageBubble.Bubble;
        return help != nullptr;
    }, 60));
    const gametest::sScreenRect rect = gametest::ScreenRect(*help);
    const float top = game->GetLogic()->GetCameraPosY();
    // The instruction line is fixed to the board, so its layout rows 118 to 190 are shifted by the
    // camera's y to compare in screen space.
    const gametest::sScreenRect instruction{263.0f, 118.0f - top, 1103.0f, 190.0f - top};
    EXPECT_FALSE(rect.Overlaps(instruction));
    EXPECT_EQ(gametest::ClickablesUnder(rect), "");
    EXPECT_EQ(gametest::HudPanelsUnder(rect), "");
    // Before the skip is ready, a press only queues a message; after MakeSkipReady, the same press
    // turns all four tiles upright at once.
    manager->OnSkipButtonPressed();
    EXPECT_EQ(LastMessage(), "message_skip_button_pressed");
    manager->MakeSkipReady();
    manager->OnSkipButtonPressed();
    for (const char* id : {"tile_1", "tile_2", "tile_3", "tile_4"})
        EXPECT_EQ(Entity("tiles", id)->GetAngle(), 0.0f) << id;
    ASSERT_TRUE(FramesUntil([&] { return ActiveWorld() == "cellar"; }));
    EXPECT_EQ(LastMessage(), "tiles_solved");
    // The solved puzzle must remove the help bubble.
    ASSERT_TRUE(FramesUntil([&] { return game->CustomBubbles.empty(); }));
}

}  // namespace
