#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OMessageWindow.h"
#include "game/main/OGame.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/game/play/OpenDialogs.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/GameObject.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Each of the six ways to ask game play for a world, with the game mode the
// world then has and whether the active world asked for again fades too.
struct sSwitchRequest {
    const char* what;
    void (*request)(OGameManager&, const char*);
    int32_t mode;
    bool fadesForTheSameWorld;
};
inline constexpr sSwitchRequest kSwitchRequests[] = {
    {"adventure", [](OGameManager& g, const char* id) { g.SetActiveWorld(id); }, 1, false},
    // No red items: the HUD's list would look for them in the empty world.
    {"hidden objects", [](OGameManager& g, const char* id) { g.SetActiveHOGWorld(id, 3, "", "", "f"); }, 2, true},
    {"reverse", [](OGameManager& g, const char* id) { g.SetActiveReverseHOWorld(id, "l"); }, 3, false},
    {"spirit", [](OGameManager& g, const char* id) { g.SetActiveSpiritHOWorld(id, "l"); }, 4, false},
    {"mini-game", [](OGameManager& g, const char* id) { g.SetActiveMinigameWorld(id); }, 5, false},
    {"cut-scene", [](OGameManager& g, const char* id) { g.SetActiveCutsceneWorld(id); }, 7, false},
};

// The real game-play module over two game windows and a map "demo" with
// the location "a", its nook "n", and the location "b", all empty, on a
// hand-driven clock. `heard` reads the map script's record of its events.
class GamePlayFixture : public moduletest::ModuleTest {
protected:
    GamePlayFixture() {
        Home.Write("data/progress_data_story.xml", R"(<progress><maps><map id="demo"/></maps></progress>)");
        Home.Write("data/progress_data_extra.xml", R"(<progress><maps><map id="demo"/></maps></progress>)");
        Home.Write("data/trophy.xml",
                   R"(<trophy><tab><item name_id="gatherer"/><item name_id="dragon_collector"/></tab></trophy>)");
        Home.Write("data/variables.xml", ReadFile(PROJECT_SOURCE_DIR "/demo/data/variables.xml"));
        Home.Write("data/maps/demo.script", scripttest::kHearingScript);
        if (!OTransformationResources::Exists()) OTransformationResources::New();
        Home.Write("data/maps/demo_worlds.xml",
                   R"(<worlds><location id="a"><nook id="n"/></location><location id="b"/></worlds>)");
        for (const char* world : {"a", "n", "b", "ability", "missclick"})
            Home.Write(std::string("data/maps/") + world + ".world",
                       R"(<world><parameters steps_sound_id="" camera_pos_y="0"/><entities/></world>)");
        // The map dialog shows one empty tab: the demo's locations are not here.
        Home.Write("data/map.xml", "<map><tab/></map>");
        // The dialogs' layouts, pictures, texts and sounds come from the demo.
        testsupport::UseHomeOverDemoData(Home.Path());
        if (!OMessageResources::Exists()) OMessageResources::New();
        OMessageResources::G()->LoadMessageTexts();
        OMessageResources::G()->LoadFontProperties();
        if (!OSoundManager::Exists()) OSoundManager::New()->Create();
        OProfile::G()->Profiles.clear();
        OProfile::G()->Create();
        GameFlags();
    }
    ~GamePlayFixture() override {
        OGameManager::Delete();
        OSoundManager::Delete();
        OTransformationResources::Delete();
        OFileSystem::Reset();
    }

    // New, Create, every world, then the rest, as the loading screen does.
    OGameManager& Start() {
        game = OGameManager::New();
        game->Create();
        while (game->GetLogic()->LoadOneWorld()) {
        }
        created = game->CreateAfterGameLogicCreation();
        return *game;
    }
    // A new game play in place of any before it, its opening fade over.
    void Restart() {
        if (OGameManager::Exists()) OGameManager::Delete();
        Start();
        FinishFade();
    }
    // Frames 10 ms apart until the module has run that many ticks.
    void RunTicks(uint64_t ticks) {
        for (int32_t frames = 0; game->GetTickCount() < ticks && frames < 100000; ++frames) {
            now += 10;
            SetNow(now);
            game->Routers[0]->Update(10.0f);
        }
        ASSERT_EQ(game->GetTickCount(), ticks);
    }
    // One frame of the primary window, 10 ms after the last.
    void Frame() {
        now += 10;
        SetNow(now);
        GameWindow(0)->GetMessageWindow()->Update(10.0f);
    }
    // Runs frames until the fade overlay is gone or has ended its fade-in.
    void FinishFade() {
        for (int32_t frames = 0; frames < 200 && OGameManager::Exists() && game->FadeWidget; ++frames) Frame();
    }
    // An event as a widget of the view raises it.
    bool Raise(int32_t id, int32_t param = 0) {
        OGameView* view = game->GetActiveView();
        return view->SendEvent(view, id, param);
    }
    std::string Heard() { return scripttest::Global(*OScriptSystem::G(), "heard"); }

    TempDir Home;
    OGameManager* game = nullptr;
    bool created = false;
    uint32_t now = 1000;
};

}  // namespace testsupport
