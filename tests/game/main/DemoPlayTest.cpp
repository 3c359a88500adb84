#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/_include/IModel.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "game/entity/OEntityProto.h"
#include "engine/graphics/EngineEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OSplashScreen.h"
#include "game/gui/OWindowManager.h"
#include "game/entity/OSwarm.h"
#include "game/play/OGameManager.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/DemoGame.h"

#include <lua.hpp>
#include "_sdk/luakit/State.h"

namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The demo from its start to the shore, through the menu stand-in.
class DemoPlay : public gametest::DemoGame {
protected:
    void ReachMenu() {
        Start();
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
    }
    static bool Playing() { return OGameManager::Exists() && OGameManager::G()->Created; }
};

TEST_F(DemoPlay, AClickInTheMenuOpensTheShoreWithItsPicturesAndSounds) {
    ReachMenu();
    Click(683, 500);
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
// in-game menu, and a click on the menu goes on.
TEST_F(DemoPlay, GamePlayFadesInAndPausesBehindTheMenuWhenTheWindowIsLeft) {
    ReachMenu();
    Click(683, 500);
    ASSERT_TRUE(FramesUntil(Playing));
    OGameManager* game = OGameManager::G();
    ASSERT_NE(game->FadeWidget, nullptr);
    ASSERT_TRUE(FramesUntil([game] { return game->FadeWidget == nullptr; }, 40));
    OWindowManager::G()->GetPrimaryGameWindow()->OnWindowDeactivated();
    ASSERT_NE(game->DialogIngameMenu, nullptr);
    EXPECT_TRUE(game->IsPaused());
    Frame();
    Click(683, 500);
    Frame();
    EXPECT_EQ(game->DialogIngameMenu, nullptr);
    EXPECT_FALSE(game->IsPaused());
}

// Everything game play still holds goes with it on the way to the menu.
TEST_F(DemoPlay, LeavingWithAnOverlayAndTwoDialogsOpenTearsDownCleanly) {
    ReachMenu();
    Click(683, 500);
    ASSERT_TRUE(FramesUntil(Playing));
    OGameManager* game = OGameManager::G();
    game->OnEvent(nullptr, nullptr, GAME_EVENT_MAP_OPEN, 0);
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
    Click(683, 500);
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
                   {"chest", "chest_lid", ENTITY_STATE_QUESTION}};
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
    EXPECT_EQ(crab->GetPos().y, 930.0f);
}

// Butterflies circle the shore's flowers with their own pictures.
TEST_F(DemoPlay, TheButterfliesFlyOverTheShoresFlowers) {
    ReachMenu();
    Click(683, 500);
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
TEST_F(DemoPlay, TheLockedDoorPointsToTheKeyAndOpensOnceTheKeyIsTaken) {
    ReachMenu();
    Click(683, 500);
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
    Click(261, 576);  // the door, without the key
    Frame();
    EXPECT_EQ(hints(), "hint_hog_02;");
    EXPECT_FALSE(doorOpen());
    Click(keyAnchor.x, keyAnchor.y - 85);
    Frame();
    EXPECT_EQ(shore->GetEntity("key"), nullptr);
    Click(261, 576);
    Frame();
    EXPECT_TRUE(doorOpen());
    EXPECT_EQ(hints(), "hint_hog_02;") << "no new hint once the key is taken";
}

TEST_F(DemoPlay, ReturnInTheMenuStartsTheChapterButOtherKeysAndButtonsDoNot) {
    ReachMenu();
    Key(ENGINE_KEY_SPACE);
    sEngineEvent right;
    right.Type = ENGINE_EVENT_MOUSE_DOWN;
    right.MouseButton = MOUSE_BUTTON_RIGHT;
    Send(right);
    Frame();
    EXPECT_TRUE(OMenuModule::Exists());
    Key(ENGINE_KEY_RETURN);
    ASSERT_TRUE(FramesUntil(Playing));
}

}  // namespace
