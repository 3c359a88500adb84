/*
 * Checks the game-play, cut-scene and menu script systems that the ScriptTest fixture builds. Each
 * test writes script files with Script and sets the fixture's Modules fields, such as MapID,
 * before New. It then creates the systems and reads Lua globals back as strings through Global.
 * Together the tests show that each system loads the file its module names, keeps a Lua state of
 * its own, starts afresh on a second Create, panics without its module, and runs the demo scripts'
 * events without warnings.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/script/ScriptFixture.h"

using scripttest::Global;
using scripttest::ScriptTest;

namespace {

using OScriptSystemTest = ScriptTest;

TEST_F(OScriptSystemTest, EachModuleNamesItsOwnFiles) {
    // With MapID "demo" the game-play system reads maps/demo.script and the cut-scene system reads
    // cutscenes_demo/cutscene_00.script, as the file bases checked below show.
    Modules.MapID = "demo";
    Script("maps/demo.script", "kind = 'game play'");
    Script("cutscenes_demo/cutscene_00.script", "kind = 'cut-scene'");
    Script("menu.script", "kind = 'menu'");
    // All three systems are created before any is read, so a system that shared or replaced
    // another's globals would fail one of the "kind" checks.
    OScriptSystem::New()->Create();
    OScriptSystemCutscene::New()->Create();
    OScriptSystemMenu::New()->Create();
    EXPECT_EQ(OScriptSystem::G()->GetFileNameBase(), "maps/demo");
    EXPECT_EQ(OScriptSystemCutscene::G()->GetFileNameBase(), "cutscenes_demo/cutscene_00");
    EXPECT_EQ(OScriptSystemMenu::G()->GetFileNameBase(), "menu");
    EXPECT_EQ(Global(*OScriptSystem::G(), "kind"), "game play");
    EXPECT_EQ(Global(*OScriptSystemCutscene::G(), "kind"), "cut-scene");
    EXPECT_EQ(Global(*OScriptSystemMenu::G(), "kind"), "menu");
    // No warnings means each system found its file.
    EXPECT_TRUE(Log.Warnings().empty());
}

TEST_F(OScriptSystemTest, EachModuleHasItsOwnState) {
    Script("menu.script", "menuOnly = 1 function OnEverySecond() menuSeen = menuOnly end");
    Script("maps/m.script", "function OnEverySecond() seen = menuOnly end");
    OScriptSystemMenu::New()->Create();
    OScriptSystem::New()->Create();
    OScriptSystemMenu::G()->CallEventFunction("OnEverySecond");
    OScriptSystem::G()->CallEventFunction("OnEverySecond");
    EXPECT_EQ(Global(*OScriptSystemMenu::G(), "menuSeen"), "1");
    // The game-play script reads menuOnly, which only the menu's state defines, so in its own
    // state the value stays nil.
    EXPECT_EQ(Global(*OScriptSystem::G(), "seen"), "nil");
}

TEST_F(OScriptSystemTest, ASecondCreateStartsAFreshState) {
    // The script counts its own runs; a second Create that reused the old state would leave runs
    // at 2.
    Script("maps/m.script", "runs = (runs or 0) + 1");
    OScriptSystem::New()->Create();
    OScriptSystem::G()->Create();
    EXPECT_EQ(Global(*OScriptSystem::G(), "runs"), "1");
}

// A plain TEST has no fixture, so no module instance exists and each New fails its assertion; the
// expected texts are regular expressions, hence the escaped parentheses.
TEST(OScriptSystemDeathTest, ASystemNeedsItsModule) {
    testsupport::LogCapture log;
    EXPECT_PANIC(OScriptSystem::New(), "OGameManager::IsInstance\\(\\)");
    EXPECT_PANIC(OScriptSystemCutscene::New(), "OCutsceneModule::IsInstance\\(\\)");
    EXPECT_PANIC(OScriptSystemMenu::New(), "OMenuModule::IsInstance\\(\\)");
}

// The demo's scripts load and answer their modules' events without a word.
TEST_F(OScriptSystemTest, DemoScriptsRunTheirEvents) {
    UseHome(PROJECT_SOURCE_DIR "/demo");
    Modules.MapID = "demo";
    // The probes below read these 120 ticks back as 2 seconds.
    Modules.Ticks = 120;

    // Without the modules' worlds the script functions answer 0 and do
    // nothing; the demo game runs them on the real worlds.
    const auto stubFunctions = [](OScriptSystemBase& system) {
        // Only globals whose names begin with '_' are replaced, so the scripts' own event
        // functions survive; a failing ASSERT_EQ here returns from the lambda only, not from the
        // test.
        ASSERT_EQ(system.GetLuaState()->runString(
                      "for name, value in pairs(_G) do"
                      "  if name:sub(1, 1) == '_' and type(value) == 'function' then _G[name] = function() return 0 end end "
                      "end"),
                  0);
    };
    OScriptSystemMenu* menu = OScriptSystemMenu::New();
    menu->Create();
    stubFunctions(*menu);
    menu->CallEventFunction(script_event::kOnBeforeFirstTick);
    menu->CallEventFunction(script_event::kOnEverySecond);
    menu->CallEventFunction(script_event::kOnMusicMenuStart);
    // Read before OnMenuStop, the menu's last event here.
    EXPECT_EQ(Global(*menu, "menu"), "table");
    menu->CallEventFunction(script_event::kOnMenuStop);

    OScriptSystemCutscene* cutscene = OScriptSystemCutscene::New();
    cutscene->Create();
    stubFunctions(*cutscene);
    cutscene->CallEventFunction(script_event::kOnEverySecond);
    // The stage start event is named after both the cut-scene and the stage.
    cutscene->CallEventFunction("OnStageStart_cutscene_00_stage_01");
    ASSERT_EQ(cutscene->GetLuaState()->runString("probe = scene.stage .. ' ' .. scene.seconds"), 0);
    EXPECT_EQ(Global(*cutscene, "probe"), "stage_01 2");

    OScriptSystem* gamePlay = OScriptSystem::New();
    gamePlay->Create();
    stubFunctions(*gamePlay);
    gamePlay->CallEventFunction(script_event::kOnBeforeFirstTick);
    gamePlay->CallEventFunction("OnWorldStart_shore");
    gamePlay->CallEventFunction(script_event::kOnEverySecond);
    ASSERT_EQ(gamePlay->GetLuaState()->runString("probe = f.visits .. ' ' .. f.seconds .. ' ' .. f.greeting"), 0);
    EXPECT_EQ(Global(*gamePlay, "probe"), "1 2 Caf\xc3\xa9 Emberhollow");

    // Log.Text() is printed only when the check fails, to show the unexpected warnings.
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();
}

}  // namespace
