#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/_include/IModel.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "game/entity/OEntityProto.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "game/bubble/OCustomBubble.h"
#include "game/hud/OGuiCenter.h"
#include "game/hud/OGuiPanels.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OSplashScreen.h"
#include "game/gui/OWindowManager.h"
#include "game/entity/OSwarm.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/play/items/OInventory.h"
#include "game/main/OProfile.h"
#include "game/script/OScriptSystem.h"
#include "game/main/OSoundManager.h"
#include "game/main/OSoundTrack.h"
#include "game/menu/OMenuModule.h"
#include "game/menu/OMenuView.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "game/dialog/ODialogSmall.h"
#include "platform/os/HeapReuse.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/DemoGame.h"
#include "tests/game/main/DemoCover.h"
#include "tests/game/script/ScriptFixture.h"

#include <lua.hpp>
#include "_sdk/luakit/State.h"

namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The demo from its start to the shore, through the menu stand-in.
class DemoPlay : public gametest::DemoGame {
protected:
    // Game play made and its loading screen gone.
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists();
    }
    // The cellar door's ring in the window: the door's place is its model's
    // hint node, inside the closed leaf and inside the doorway once open.
    static OVector2 DoorRing() {
        OGameLogic* logic = OGameManager::G()->GetLogic();
        return logic->GetWorld("shore")->GetEntity("cellar_door")->GetPos() - OVector2(0, logic->GetCameraPosY());
    }
    void ClickTheDoor() {
        const OVector2 ring = DoorRing();
        Click(ring.x, ring.y);
    }
};

TEST_F(DemoPlay, AClickInTheMenuOpensTheShoreWithItsPicturesAndSounds) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameLogic* logic = OGameManager::G()->GetLogic();
    EXPECT_STREQ(logic->GetActiveWorldID(), "shore");
    EXPECT_EQ(logic->GetCameraPosY(), 85.0f);
    EXPECT_TRUE(OSoundManager::G()->EffectTable.contains("steps_sand"));
    EXPECT_FALSE(OSoundManager::G()->EffectTable.contains("steps_stone"));
    OWorld* shore = logic->GetWorld("shore");
    for (const char* id : {"shore_background", "shore_flowers", "shore_chest", "driftwood", "ship_wheel", "key"}) {
        OEntity* entity = shore->GetEntity(id);
        ASSERT_NE(entity, nullptr) << id;
        EXPECT_TRUE(entity->Model->IsActive(0)) << id;
    }
    EXPECT_FALSE(logic->GetWorld("cellar")->Visited);
    EXPECT_FALSE(logic->GetWorld("chest")->Visited);
    // The module ticks the logic, and its pauses reach the logic.
    const uint64_t ticks = logic->TickCount;
    ASSERT_TRUE(FramesUntil([&] { return logic->TickCount > ticks + 10; }));
    OGameManager::G()->SetPause(true);
    EXPECT_TRUE(logic->IsPaused());
    OGameManager::G()->SetPause(false);
    EXPECT_FALSE(logic->IsPaused());
    OGameManager::G()->SetActiveNook("chest");
    EXPECT_STREQ(logic->GetActiveNookID(), "chest");
}

// Game play fades in from black; leaving the window pauses it behind the
// in-game menu, and its continue button goes on.
TEST_F(DemoPlay, GamePlayFadesInAndPausesBehindTheMenuWhenTheWindowIsLeft) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameManager* game = OGameManager::G();
    ASSERT_NE(game->FadeWidget, nullptr);
    ASSERT_TRUE(FramesUntil([game] { return game->FadeWidget == nullptr; }, 40));
    OWindowManager::G()->GetPrimaryGameWindow()->OnWindowDeactivated();
    ASSERT_NE(game->DialogIngameMenu, nullptr);
    EXPECT_TRUE(game->IsPaused());
    Frame();
    // Continue, the menu's first button, closes it after its fade.
    Click(683, 284);
    EXPECT_NE(game->DialogIngameMenu, nullptr);
    ASSERT_TRUE(FramesUntil([game] { return game->DialogIngameMenu == nullptr; }, 20));
    EXPECT_FALSE(game->IsPaused());
}

// Everything game play still holds goes with it on the way to the menu. The
// dialogs are modal, so only one is ever open.
TEST_F(DemoPlay, LeavingWithAnOverlayAndADialogOpenTearsDownCleanly) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameManager* game = OGameManager::G();
    game->OnEvent(nullptr, nullptr, GAME_EVENT_TROPHIES_OPEN, 0);
    ASSERT_NE(game->FadeWidget, nullptr);
    OWidget* view = game->GetActiveView();
    view->SendEvent(view, GAME_EVENT_LEAVE_TO_MENU, 0);
    EXPECT_FALSE(OGameManager::Exists());
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
}

// The shore's script sets the states of its things without an obsolete name,
// fades the flowers in and walks a crab it creates a step each second.
TEST_F(DemoPlay, TheDemoScriptSetsUpTheShoreAndWalksTheCrab) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameLogic* logic = OGameManager::G()->GetLogic();
    const struct {
        const char* world;
        const char* id;
        EntityState state;
    } kStates[] = {{"shore", "key", ENTITY_STATE_PICKUP_TO_INVENTORY},
                   {"shore", "cellar_door", ENTITY_STATE_ACTUATION},
                   {"shore", "driftwood", ENTITY_STATE_PICKUP_TO_CURSOR},
                   {"shore", "ship_wheel", ENTITY_STATE_ROTATE_WITH_CURSOR},
                   {"chest", "chest_lid", ENTITY_STATE_QUESTION},
                   {"shore", "shore_chest", ENTITY_STATE_MAGNIFIER},
                   {"cellar", "cellar_arrow_back", ENTITY_STATE_BACK},
                   {"cellar", "cellar_wall_stones", ENTITY_STATE_ACTUATION}};
    for (const auto& expected : kStates)
        EXPECT_EQ(logic->GetWorld(expected.world)->GetEntity(expected.id)->GetState(), expected.state) << expected.id;
    for (const std::string& warning : setup.log.Warnings())
        EXPECT_THAT(warning, Not(AnyOf(HasSubstr("Obsolete"), HasSubstr("Lua script"), HasSubstr("is missing"))));
    OWorld* shore = logic->GetWorld("shore");
    OEntity* flowers = shore->GetEntity("shore_flowers");
    EXPECT_TRUE(flowers->Visible && !flowers->Hidden);
    OEntity* crab = shore->GetEntity("crab");
    ASSERT_NE(crab, nullptr);
    EXPECT_TRUE(crab->Model->IsActive(0));
    // From the middle of a second to the middle of the next: one step.
    OGameManager* game = OGameManager::G();
    const uint64_t middle = (game->GetTickCount() / 60 + 1) * 60 + 30;
    ASSERT_TRUE(FramesUntil([&] { return game->GetTickCount() >= middle; }));
    const float x = crab->GetPos().x;
    ASSERT_TRUE(FramesUntil([&] { return game->GetTickCount() >= middle + 60; }));
    EXPECT_EQ(crab->GetPos().x, x + 12.0f);
    EXPECT_EQ(crab->GetPos().y, 668.0f);
}

// Butterflies circle the shore's flowers with their own pictures.
TEST_F(DemoPlay, TheButterfliesFlyOverTheShoresFlowers) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    auto* swarm = static_cast<OSwarm*>(OGameManager::G()->GetLogic()->GetWorld("shore")->GetEntity("butterflies"));
    ASSERT_NE(swarm, nullptr);
    ASSERT_GE(swarm->SwarmMembers.size(), 4u);
    ASSERT_LE(swarm->SwarmMembers.size(), 7u);
    const OIdx picture = swarm->GetProto()->MapIndices.FlyDir135MapIdx;
    std::vector<OVector2> before;
    for (const OSwarm::sSwarmMember& member : swarm->SwarmMembers) {
        ASSERT_NE(member.Model, nullptr);
        const auto& elements = static_cast<OModel*>(member.Model)->GetModelElementCollection();
        EXPECT_NE(static_cast<OModel::sSpriteData*>(elements[picture])->Sprite->GetProto()->ImageIdx,
                  OResourceManager::G()->GetDummyImageIdx())
            << "the member shows its own picture";
        before.push_back(member.Model->GetPosition());
    }
    OGameManager* game = OGameManager::G();
    const uint64_t second = game->GetTickCount() + 60;
    ASSERT_TRUE(FramesUntil([&] { return game->GetTickCount() >= second; }));
    std::vector<OVector2> after;
    for (const OSwarm::sSwarmMember& member : swarm->SwarmMembers) after.push_back(member.Model->GetPosition());
    // The members are shuffled every tick: compare the flock as a whole.
    for (const OVector2& place : after)
        EXPECT_EQ(std::count(before.begin(), before.end(), place), 0) << place.x << ", " << place.y;
}

// The camera stands 85 rows down the shore: window row y shows world row y + 85.
TEST_F(DemoPlay, TheLockedDoorPointsToTheKeyAndOpensWhenTheKeyIsUsedOnIt) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && !OGameManager::G()->FadeWidget; }));
    OWorld* shore = OGameManager::G()->GetLogic()->GetWorld("shore");
    const auto hints = [&] {
        std::string found;
        for (int32_t i = 0; i < 100; ++i)
            if (OEntity* entity = shore->GetEntityByID(ENTITY_CLASS_DUMB, i);
                entity && entity->GetState() == ENTITY_STATE_HINT_EFFECT)
                found += entity->Proto->Name + ";";
        return found;
    };
    const auto doorOpen = [] {
        lua_State* L = OScriptSystem::G()->GetLuaState()->raw();
        luaL_dostring(L, "return f.doorOpen == true");
        const bool open = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return open;
    };
    OEntity* key = shore->GetEntity("key");
    ASSERT_NE(key, nullptr);
    const OVector2 keyAnchor = key->GetPos();
    ClickTheDoor();  // without the key
    Frame();
    EXPECT_EQ(hints(), "hint_hog_02;");
    EXPECT_FALSE(doorOpen());
    Click(keyAnchor.x, keyAnchor.y - 85);
    Frame();
    EXPECT_EQ(shore->GetEntity("key"), nullptr);
    ASSERT_EQ(OInventory::G()->Items.size(), 1u);
    ClickTheDoor();
    Frame();
    EXPECT_FALSE(doorOpen()) << "a click alone does not open it";
    EXPECT_EQ(hints(), "hint_hog_02;") << "no new hint once the key is taken";
    // The key taken from its slot, as the HUD does, and used on the door.
    OInventory::G()->PickUpItemToMouse(0);
    ClickTheDoor();
    Frame();
    EXPECT_TRUE(doorOpen());
    EXPECT_TRUE(OInventory::G()->Items.empty()) << "the key is spent";
    EXPECT_FALSE(OInventory::G()->HoldsItem());
    EXPECT_TRUE(OProfile::G()->TrophiesData.GetAchieved("gatherer"));
    EXPECT_EQ(shore->GetEntity("cellar_door")->GetState(), ENTITY_STATE_DOWN);
    EXPECT_EQ(OHintManager::G()->WorldDatas["shore"].ArrowWorldIDs.at("cellar_door"), "cellar");
}

// The chest's tutorial bubble stands above the chest it points at, over
// none of the shore's things to click (the ship's wheel beside the chest
// among them) and clear of the HUD's panels.
TEST_F(DemoPlay, TheChestsTutorialBubbleCoversNothingToClick) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && !OGameManager::G()->FadeWidget; }));
    OGameManager* game = OGameManager::G();
    ASSERT_TRUE(HudLeftPanelIn());
    OCustomBubble* bubble = CustomBubble("tutorial_chest");
    ASSERT_NE(bubble, nullptr);
    const gametest::sScreenRect rect = gametest::ScreenRect(*bubble);
    EXPECT_EQ(gametest::ClickablesUnder(rect), "");
    EXPECT_EQ(gametest::HudPanelsUnder(rect), "");
    OEntity* chest = game->GetLogic()->GetWorld("shore")->GetEntity("shore_chest");
    const OVector2 chestAt = chest->GetPos() - OVector2(0.0f, game->GetLogic()->GetCameraPosY());
    // Over the chest's middle, its nearest edge a bubble's height away.
    EXPECT_TRUE(rect.Left <= chestAt.x && chestAt.x <= rect.Right && rect.Bottom < chestAt.y &&
                rect.DistanceTo(chestAt) <= 240.0f)
        << "the chest's middle " << chestAt.x << "," << chestAt.y << ", the bubble " << rect.Left << "," << rect.Top
        << " to " << rect.Right << "," << rect.Bottom;
}

// Real clicks through the window: the sea chest opens its close-up, the open
// door leads down to the cellar.
TEST_F(DemoPlay, ClicksOpenTheChestAndWalkThroughTheOpenDoor) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && !OGameManager::G()->FadeWidget; }));
    OGameManager* game = OGameManager::G();
    OWorld* shore = game->GetLogic()->GetWorld("shore");
    const OVector2 chest = shore->GetEntity("shore_chest")->GetPos();
    Click(chest.x, chest.y - 85);
    ASSERT_TRUE(FramesUntil([&] { return std::string(game->GetLogic()->GetActiveNookID()) == "chest"; }));
    game->SetActiveNook("");
    ASSERT_TRUE(FramesUntil([&] { return !game->FadeWidget; }));

    ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString("f.key = true; OpenCellarDoor()"), 0);
    ClickTheDoor();
    ASSERT_TRUE(FramesUntil([&] { return std::string(game->GetLogic()->GetActiveWorldID()) == "cellar"; }));
}

// The shore's script registers what the hint button may point at and lets
// things to pick up glint below the hardest difficulty; arriving is no
// travel with the map, so the map maker's trophy stays at naught. The key
// turns the door into a way down.
TEST_F(DemoPlay, TheDemoScriptRegistersItsHintTargetsAndLeavesTheMapsTrophyToTheMap) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameLogic* logic = OGameManager::G()->GetLogic();
    std::map<std::string, OHintManager::sWorldData>& hints = OHintManager::G()->WorldDatas;
    EXPECT_EQ(hints["shore"].MagnifierNookIDs,
              (std::map<std::string, std::string>{
                  {"attic_hatch", "attic"}, {"garden_gate", "garden"}, {"shore_chest", "chest"}}));
    EXPECT_EQ(hints["cellar"].ArrowWorldIDs, (std::map<std::string, std::string>{{"cellar_arrow_back", "shore"}}));
    EXPECT_EQ(hints["attic"].ArrowWorldIDs, (std::map<std::string, std::string>{{"attic_arrow_back", "shore"}}));
    EXPECT_EQ(hints["shore"].ActuationItemIDs["cellar_door"].IDs, std::vector<std::string>{"key"});
    EXPECT_EQ(logic->GetWorld("shore")->GetEntity("shore_chest")->GetState(), ENTITY_STATE_MAGNIFIER);
    EXPECT_EQ(logic->GetWorld("cellar")->GetEntity("cellar_arrow_back")->GetState(), ENTITY_STATE_BACK);
    EXPECT_TRUE(OVariables::G()->ScriptVariables.GlintPickupToCursorEnabled);
    EXPECT_EQ(OProfile::G()->TrophiesData.Trophies.at("cartographer_guru").Value, 0);

    OScriptSystem::G()->EventData.ScriptID = "key";
    OScriptSystem::G()->CallEventFunction("OnInventoryItemUsedOn_cellar_door");
    EXPECT_EQ(logic->GetWorld("shore")->GetEntity("cellar_door")->GetState(), ENTITY_STATE_DOWN);
    EXPECT_EQ(hints["shore"].ArrowWorldIDs.at("cellar_door"), "cellar");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The player's way through the shore: the key clicked flies into the HUD's
// inventory bar, its slot puts it on the cursor, and a click on the cellar
// door opens it.
TEST_F(DemoPlay, TheKeyGoesIntoTheBarAndFromItsSlotOntoTheDoor) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && !OGameManager::G()->FadeWidget; }));
    // The greeting bubble goes at the first click.
    ASSERT_NE(OGameManager::G()->FixedBubbleFromScript, nullptr);
    Click(683, 300);
    ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->FixedBubbleFromScript == nullptr; }));
    OGameLogic* logic = OGameManager::G()->GetLogic();
    OEntity* key = logic->GetWorld("shore")->GetEntity("key");
    ASSERT_NE(key, nullptr);
    const OVector2 keyAt = key->GetPos() - OVector2(0, logic->GetCameraPosY()) + OVector2(10, 10);
    Click(keyAt.x, keyAt.y);
    ASSERT_TRUE(FramesUntil([] { return OInventory::G()->Items.size() == 1 && OInventory::G()->Items[0]->T >= 1.0f; }));
    OGuiCenter& centre = OGameManager::G()->GetActiveView()->GuiPanels->GuiCenter;
    ASSERT_TRUE(FramesUntil([&] { return centre.InventoryItemButtons.size() == 1; }));
    for (int i = 0; i < 60; ++i) Frame();  // the HUD has slid in
    float x = 0, y = 0;
    centre.InventoryItemButtons[0]->GetAbsolutePos(x, y);
    Click(x + 40, y + 40);
    Frame();
    ASSERT_EQ(OInventory::G()->GetMouseItemName(), "key");
    ClickTheDoor();
    ASSERT_TRUE(FramesUntil(
        [&] { return logic->GetWorld("shore")->GetEntity("cellar_door")->GetState() == ENTITY_STATE_DOWN; }, 200));
    EXPECT_TRUE(OInventory::G()->Items.empty()) << "the door takes the key";
}

// Dragged along the sand, the driftwood stays where it is dropped, its grab
// point under the place of release, and settles there.
TEST_F(DemoPlay, TheDriftwoodStaysWhereItIsDropped) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return Playing() && !OGameManager::G()->FadeWidget; }));
    Click(683, 300);
    ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->FixedBubbleFromScript == nullptr; }));
    OGameLogic* logic = OGameManager::G()->GetLogic();
    OEntity* wood = logic->GetWorld("shore")->GetEntity("driftwood");
    ASSERT_NE(wood, nullptr);
    const OVector2 grab = wood->GetPos() - OVector2(0, logic->GetCameraPosY());
    const OVector2 drop = grab - OVector2(150, 0);
    sEngineEvent event;
    event.MouseButton = MOUSE_BUTTON_LEFT;
    for (const auto& [type, at] : {std::pair{ENGINE_EVENT_MOUSE_MOVE, grab}, {ENGINE_EVENT_MOUSE_DOWN, grab},
                                   {ENGINE_EVENT_MOUSE_MOVE, (grab + drop) * 0.5f}, {ENGINE_EVENT_MOUSE_MOVE, drop},
                                   {ENGINE_EVENT_MOUSE_UP, drop}}) {
        event.Type = type;
        event.X = at.x;
        event.Y = at.y;
        Send(event);
        Frame();
    }
    EXPECT_EQ(wood->GetPos(), drop + OVector2(0, logic->GetCameraPosY()));
    EXPECT_EQ(wood->GetState(), ENTITY_STATE_NOT_CLICKABLE);
}

// A continued game takes its registrations and variables from the save: the
// script's first tick does not run again and arriving counts for no trophy.
TEST_F(DemoPlay, RegistrationsVariablesAndTheInventoryComeBackWhenTheGameIsContinued) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString("_SetVariableInt('TestVariable01', 7)"), 0);
    ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString("_AddInventoryItem('key', 100.7, 300)"), 0);
    ASSERT_EQ(OInventory::G()->Items.size(), 1u);
    const OItemBar::sItem& key = *OInventory::G()->Items[0];
    EXPECT_EQ(key.Start, OVector2(100, 416)) << "the script's point is whole";
    const std::vector<OVector2> flight = {key.Start, key.End, key.Control1, key.Control2};
    const float progress = key.T;
    const std::map<std::string, OHintManager::sWorldData> hints = OHintManager::G()->WorldDatas;
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    EXPECT_EQ(OGameManager::G()->DialogSmall, nullptr) << "no notice of a damaged save";
    EXPECT_EQ(OHintManager::G()->WorldDatas, hints);
    EXPECT_EQ(OVariables::G()->ScriptVariables.TestVariable01, 7);
    ASSERT_EQ(OInventory::G()->Items.size(), 1u);
    const OItemBar::sItem& loaded = *OInventory::G()->Items[0];
    EXPECT_EQ(loaded.Name, "key");
    // The same curve, the flight going on from where it was saved (the HUD
    // moves it on while the game comes back).
    EXPECT_EQ((std::vector<OVector2>{loaded.Start, loaded.End, loaded.Control1, loaded.Control2}), flight);
    EXPECT_GE(loaded.T, progress);
    EXPECT_TRUE(OVariables::G()->ScriptVariables.GlintPickupToCursorEnabled);
    EXPECT_EQ(OProfile::G()->TrophiesData.Trophies.at("cartographer_guru").Value, 0);
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The clicks' script events as the objects raise them: the chest's
// close-up, the walk to the cellar with its first-visit monologue, a press on
// its bare wall, and back.
TEST_F(DemoPlay, TheDemoScriptOpensTheChestAndWalksToTheCellarAndBack) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    OGameManager* game = OGameManager::G();
    OScriptSystem* script = OScriptSystem::G();
    script->CallEventFunction("OnObjectClicked_shore_chest");
    EXPECT_EQ(std::string(game->GetLogic()->GetActiveNookID()), "chest");
    script->CallEventFunction("OnObjectClicked_chest_lid");
    EXPECT_TRUE(OVariables::G()->ScriptVariables.CloseNookRequest);
    EXPECT_EQ(OVariables::G()->ScriptVariables.CloseNookWorldID, "chest");
    EXPECT_FLOAT_EQ(OVariables::G()->ScriptVariables.CloseNookDelay, 1.0f);
    game->SetActiveNook("");

    // The shore's music and birds play; the walk down starts with the
    // shore's steps, and the cellar fades both out (checked at the end).
    OSoundManager* sounds = OSoundManager::G();
    EXPECT_TRUE(sounds->IsMusicPlaying("music_general_01"));
    EXPECT_TRUE(sounds->IsTrackPlaying("shore_birds"));
    EXPECT_THAT(setup.sound.calls, testing::Contains(HasSubstr("play music_general_01.ogg")));
    EXPECT_THAT(setup.sound.calls, testing::Contains(testing::MatchesRegex("play bird_0[1-3].ogg.*")));

    // The door leads down once the key has opened it.
    ASSERT_EQ(script->GetLuaState()->runString("f.key = true; OpenCellarDoor()"), 0);
    script->CallEventFunction("OnObjectClicked_cellar_door");
    EXPECT_TRUE(sounds->IsSfxPlaying("steps_sand"));
    ASSERT_TRUE(FramesUntil([&] { return std::string(game->GetLogic()->GetActiveWorldID()) == "cellar"; }));
    EXPECT_TRUE(sounds->Tracks.at("shore_birds")->FadeStop);
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_MONOLOGUE);
    ASSERT_EQ(game->MessageQueue.Messages.size(), 1u);
    EXPECT_EQ(game->MessageQueue.Messages[0].MainMessage, "cellar_first_visit");
    ASSERT_TRUE(FramesUntil([&] { return game->GameMode == OGameManager::GAME_MODE_ADVENTURE; }));
    script->CallEventFunction("OnObjectClicked_cellar_wall_stones");
    ASSERT_FALSE(game->MessageQueue.Messages.empty());
    EXPECT_THAT(game->MessageQueue.Messages.back().MainMessage, testing::MatchesRegex("actuation_wrong_item_0[1-5]"));

    script->CallEventFunction("OnObjectClicked_cellar_arrow_back");
    ASSERT_TRUE(FramesUntil([&] { return std::string(game->GetLogic()->GetActiveWorldID()) == "shore"; }));
    script->CallEventFunction("OnObjectClicked_cellar_door");
    ASSERT_TRUE(FramesUntil([&] { return std::string(game->GetLogic()->GetActiveWorldID()) == "cellar"; }));
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_ADVENTURE);  // once only
    // The main loop updates the sound manager after each frame.
    EXPECT_TRUE(FramesUntil([&] {
        sounds->Update();
        return !sounds->IsMusicPlaying("music_general_01") && !sounds->IsTrackPlaying("shore_birds");
    }));
    for (const std::string& warning : setup.log.Warnings()) EXPECT_THAT(warning, Not(HasSubstr("Lua script")));
}

// While it lives, each give-back of the heap is recorded, by what the game
// shows at the time, instead of trimming the heap.
class HeapGiveBacks {
public:
    HeapGiveBacks() { os::SetHeapTrim(&Record); }
    ~HeapGiveBacks() {
        os::SetHeapTrim(nullptr);
        Screens().clear();
    }
    HeapGiveBacks(const HeapGiveBacks&) = delete;
    HeapGiveBacks& operator=(const HeapGiveBacks&) = delete;

    static std::vector<std::string>& Screens() {
        static std::vector<std::string> screens;
        return screens;
    }

private:
    static int Record(size_t) {
        if (OLoadingScreenBig::Exists() || OLoadingScreenSmall::Exists())
            Screens().push_back("loading");
        else if (OMenuModule::Exists())
            Screens().push_back("menu");
        else
            Screens().push_back(OGameManager::Exists() ? "play" : "none");
        return 0;
    }
};

// What a screen freed goes back to the system when the next one is there and
// its loading screen gone: when the menu comes, at start-up and from play,
// and when play starts.
TEST_F(DemoPlay, TheHeapIsGivenBackWhenTheMenuComesAndWhenPlayStarts) {
    using Screens = std::vector<std::string>;
    HeapGiveBacks giveBacks;
    ReachMenu();
    EXPECT_EQ(giveBacks.Screens(), Screens{"menu"});
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    EXPECT_EQ(giveBacks.Screens(), (Screens{"menu", "play"}));
    OWidget* view = OGameManager::G()->GetActiveView();
    view->SendEvent(view, GAME_EVENT_LEAVE_TO_MENU, 0);
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
    EXPECT_EQ(giveBacks.Screens(), (Screens{"menu", "play", "menu"}));
}

// Only the play button leaves the menu: keys and a click beside the buttons
// do nothing.
TEST_F(DemoPlay, OnlyThePlayButtonStartsTheChapter) {
    ReachMenu();
    for (int32_t key : {ENGINE_KEY_SPACE, ENGINE_KEY_RETURN, ENGINE_KEY_C}) Key(key);
    Click(683, 500);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(OMenuModule::Exists());
    EXPECT_NE(MenuView()->MainMenu, nullptr);
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
}

}  // namespace

namespace {

// Closing the window saves; continue in the menu of the restarted game
// goes on on the shore with the script's table, one more arrival counted. A
// save cut short gives a new game behind the corrupt notice.
class DemoContinue : public DemoPlay {
protected:
    static std::string F(const char* field) {
        return scripttest::Global(*OScriptSystem::G(), (std::string("f_") + field).c_str());
    }
    static void CopyF() {
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(
                      "f_visits = f.visits f_greeting = f.greeting f_crab = tostring(f.crabWalks)"),
                  0);
    }
    void PlayAndClose() {
        ReachMenu();
        PressPlay();
        EXPECT_EQ(MenuView()->PlayContinueMenu, nullptr);  // nothing to continue yet
        ASSERT_TRUE(FramesUntil(Playing));
        ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->GetTickCount() > 120; }));
        CopyF();
        EXPECT_EQ(F("visits"), "1");
        OGame::Delete();
        EXPECT_TRUE(std::filesystem::exists(OFileSystem::MakeUserPath("data/00/demo.save")));
        EXPECT_TRUE(std::filesystem::exists(OFileSystem::MakeUserPath("data/00/demo_script.save")));
    }
    void Continue() {
        ReachMenu();
        PressPlayAndContinue();
        ASSERT_TRUE(FramesUntil(Playing));
    }
};

TEST_F(DemoContinue, ClosingSavesAndContinueGoesOnOnTheSameLocation) {
    PlayAndClose();
    Continue();
    OGameManager* game = OGameManager::G();
    EXPECT_STREQ(game->GetLogic()->GetActiveWorldID(), "shore");
    EXPECT_GT(game->GetTickCount(), 120u);
    EXPECT_EQ(game->DialogSmall, nullptr);
    CopyF();
    EXPECT_EQ(F("visits"), "2");
    EXPECT_EQ(F("greeting"), "Caf\xc3\xa9 Emberhollow");
    EXPECT_EQ(F("crab"), "true");
}

TEST_F(DemoContinue, ASaveCutShortGivesANewGameBehindTheNotice) {
    PlayAndClose();
    const std::string path = OFileSystem::MakeUserPath("data/00/demo.save");
    std::string bytes = testsupport::ReadFile(path);
    const size_t third = bytes.find("\r\n", bytes.find("\r\n", bytes.find("\r\n") + 2) + 2);
    bytes.erase(third, bytes.find("\r\n", third + 2) - third);
    testsupport::WriteFile(path, bytes);
    Continue();
    OGameManager* game = OGameManager::G();
    ASSERT_NE(game->DialogSmall, nullptr);
    const std::string notice = OMessageResources::G()->GetMessageText("dialog_corrupt_save_file");
    ASSERT_FALSE(game->DialogSmall->Text.Rows.empty());
    EXPECT_EQ(game->DialogSmall->Text.Rows.front().Text, notice.substr(0, notice.find('#')));
    EXPECT_TRUE(game->IsPaused());
    EXPECT_LT(game->GetTickCount(), 120u);
}

}  // namespace

