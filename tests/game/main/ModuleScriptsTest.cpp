#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/cutscene/OCutsceneModule.h"
#include "tests/game/cutscene/CutsceneFiles.h"
#include "game/play/OGameManager.h"
#include "game/main/OGame.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/menu/OMenuModule.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/GameObject.h"
#include "tests/support/TempDir.h"

using scripttest::Global;

namespace {

constexpr char kProgress[] = R"(<progress><maps><map id="demo"/></maps></progress>)";

// Every module's script writes the events it hears into `heard`; the menu's
// last event writes it to the file named `stopFile`, when one is named, as
// its state goes with it.
constexpr char kScript[] = R"(
heard = ''
function OnBeforeFirstTick() heard = heard .. 'first ' end
function OnEverySecond()
    heard = heard .. 's' .. event.Time .. ' '
    if event.Time == 0 then _CreateTimer('t', 0, 1) end
end
function OnTimerEnded_t() heard = heard .. 'timer ' end
function OnMenuStop()
    if not stopFile then return end
    local file = io.open(stopFile, 'w')
    file:write(heard .. 'stop')
    file:close()
end
)";

// The modules over a home whose data folder holds the progress lists, the
// trophy list, the scripts of the menu "menu", the map "demo" and its
// cut-scene 3, and the map's worlds.
class ModuleScripts : public moduletest::ModuleTest {
protected:
    ModuleScripts() {
        Home.Write("data/progress_data_story.xml", kProgress);
        Home.Write("data/progress_data_extra.xml", kProgress);
        Home.Write("data/trophy.xml", "<trophy><tab><item name_id=\"gatherer\"/></tab></trophy>");
        Home.Write("data/variables.xml", testsupport::ReadFile(PROJECT_SOURCE_DIR "/demo/data/variables.xml"));
        Home.Write("data/menu.script", std::string(kScript) + "menuOnly = 1\n");
        Home.Write("data/menu.world", "<world><entities/></world>");
        Home.Write("data/maps/demo.script", kScript);
        Home.Write("data/cutscenes_demo/cutscene_03.script", kScript);
        testsupport::WriteCutscene(Home, "demo", "cutscene_03", testsupport::StageXml(1, "stage_fade_out_start=\"9\""));
        // The map's one location and the special worlds, all empty; worlds
        // look for their transformations.
        if (!OTransformationResources::Exists()) OTransformationResources::New();
        Home.Write("data/maps/demo_worlds.xml", R"(<worlds><location id="here"/></worlds>)");
        for (const char* world : {"here", "ability", "missclick"})
            Home.Write(std::string("data/maps/") + world + ".world",
                       R"(<world><parameters steps_sound_id="" camera_pos_y="0"/><entities/></world>)");
        // The demo's layouts for the game views.
        testsupport::UseHomeOverDemoData(Home.Path());
        testsupport::LoadFontProperties();
        // The menu's first screen shows texts.
        OMessageResources::G()->LoadMessageTexts();
        // The fixture's profile is made anew from this home's progress lists.
        OProfile::G()->Profiles.clear();
        OProfile::G()->Create();
        OProfile::G()->GetProgressData()->CutsceneNumber = 3;
    }
    ~ModuleScripts() override {
        OMenuModule::Delete();
        OCutsceneModule::Delete();
        OGameManager::Delete();
        OTransformationResources::Delete();
        OFileSystem::Reset();
    }

    // Frames 10 ms apart until the module has run that many ticks.
    void RunTicks(OModule* module, uint64_t ticks) {
        for (uint32_t at = 1000; module->GetTickCount() < ticks && at < 10000; at += 10) {
            SetNow(at);
            module->Routers[0]->Update(10.0f);
        }
        ASSERT_EQ(module->GetTickCount(), ticks);
    }

    static OMenuModule* MakeMenu() {
        OMenuModule* menu = OMenuModule::New();
        menu->SetMenuWorldID("menu");
        menu->Create();
        return menu;
    }
    static OGameManager* MakeGamePlay() {
        testsupport::GameFlags();
        OGameManager* game = OGameManager::New();
        game->Create();
        while (game->GetLogic()->LoadOneWorld()) {
        }
        game->CreateAfterGameLogicCreation();
        return game;
    }

    testsupport::TempDir Home;
};

struct ModuleCase {
    const char* what;
    std::function<OModule*()> make;
    std::function<OScriptSystemBase*()> scripts;
    std::function<void()> remove;
    const char* heard;  // after ticks 0..60
};

}  // namespace

// Timers refresh before "OnEverySecond": the timer made at tick 0 ends at
// tick 60, ahead of that tick's second.
TEST_F(ModuleScripts, TheModulesTicksReachTheirScripts) {
    const ModuleCase cases[] = {
        {"menu", [] { return MakeMenu(); }, [] { return OScriptSystemMenu::G(); }, [] { OMenuModule::Delete(); },
         "first s0 timer s1 "},
        {"cut-scene", [] { return OCutsceneModule::New()->Create(), OCutsceneModule::G(); },
         [] { return OScriptSystemCutscene::G(); }, [] { OCutsceneModule::Delete(); }, "s0 timer s1 "},
        {"game play", [] { return MakeGamePlay(); }, [] { return OScriptSystem::G(); },
         [] { OGameManager::Delete(); }, "first s0 timer s1 "},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        OModule* module = c.make();
        EXPECT_TRUE(module->UsePreciseClock);
        RunTicks(module, 61);
        EXPECT_EQ(Global(*c.scripts(), "heard"), c.heard);
        c.remove();
    }
    EXPECT_EQ(OScriptSystemCutscene::Exists() || OScriptSystem::Exists() || OScriptSystemMenu::Exists(), false);
    EXPECT_EQ(setup.log.Warnings(), std::vector<std::string>{});
}

TEST_F(ModuleScripts, TheMenuHearsItsStopBeforeItsScriptsGo) {
    MakeMenu();
    const std::string stopFile = Home / "stop.txt";
    ASSERT_EQ(OScriptSystemMenu::G()->GetLuaState()->runString(("stopFile = '" + stopFile + "'").c_str()), 0);
    RunTicks(OMenuModule::G(), 1);
    OMenuModule::Delete();
    EXPECT_FALSE(OScriptSystemMenu::Exists());
    EXPECT_EQ(testsupport::ReadFile(stopFile), "first s0 stop");
}

// Each module makes the one lightning manager, so each goes before the next
// comes.
TEST_F(ModuleScripts, EachModuleNamesItsScriptsAndKeepsItsOwnState) {
    MakeMenu();
    EXPECT_EQ(OScriptSystemMenu::G()->GetFileNameBase(), "menu");
    EXPECT_EQ(Global(*OScriptSystemMenu::G(), "menuOnly"), "1");
    OMenuModule::Delete();
    OCutsceneModule::New()->Create();
    EXPECT_EQ(OScriptSystemCutscene::G()->GetFileNameBase(), "cutscenes_demo/cutscene_03");
    EXPECT_EQ(Global(*OScriptSystemCutscene::G(), "menuOnly"), "nil");
    OCutsceneModule::Delete();
    MakeGamePlay();
    EXPECT_EQ(OScriptSystem::G()->GetFileNameBase(), "maps/demo");
    EXPECT_EQ(Global(*OScriptSystem::G(), "menuOnly"), "nil");
}
