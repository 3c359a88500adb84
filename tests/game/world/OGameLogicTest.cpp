/*
 * Tests of the game-play logic over the fixture's map "t". A new game reads the worlds file in
 * Create, then builds one location per LoadOneWorld call and activates the first listed location
 * with its sound group. A continued game only names that location and waits for its save to choose
 * the active world and nook. Other tests cover how a nook opens through the map script, the tick
 * order and pause, the camera height, the steps sound, duplicate ids and the order of worlds in a
 * save. Most tests get their logic from LoadLogic, which the fixture resets before it deletes the
 * sound manager and the profile.
 */
#include "game/world/OGameLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/OScriptSystem.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/LogicFixture.h"
#include "tests/game/world/PanicText.h"
#include "tests/support/GameObject.h"

#include <lua.hpp>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::PanicText;
using Strings = std::vector<std::string>;

class OGameLogicTest : public testsupport::LogicFixture {
protected:
    // Which of the worlds are active: the ids whose entities load images
    // are not observable on a model-less entity, so the visit flag tells.
    static bool Visited(OGameLogic& l, const char* id) { return l.GetWorld(id)->Visited; }
};

// The file lists "b" first, so "b" is the first location even though "a" sorts before it. Worlds
// holds 6 entries, the 3 locations and 3 nooks; the ability and miss-click worlds are kept apart
// in their own pointers.
TEST_F(OGameLogicTest, ANewGameLoadsEveryLocationAndActivatesTheFirstWithItsGroup) {
    WriteMap({{"b", {"n1", "n2"}}, {"a", {}}, {"c", {"n3"}}});
    OGameLogic logic;
    // The sound manager exists before loading, as in LoadLogic, so the first location's "world_b"
    // group can be loaded when that location becomes active.
    OSoundManager::New()->Create();
    testsupport::GameFlags();
    logic.Create();
    EXPECT_EQ(logic.GetWorldsNum(), 3);
    std::vector<bool> answers;
    // GetWorldsNum counts the 3 locations, and each call reports whether more remain: the third
    // call loads "c" and answers false.
    for (int i = 0; i < 3; ++i) answers.push_back(logic.LoadOneWorld());
    EXPECT_THAT(answers, ElementsAre(true, true, false));
    EXPECT_TRUE(logic.WorldsLoaded);
    EXPECT_EQ(logic.WorldLoadXmlData, nullptr);
    EXPECT_EQ(logic.Worlds.size(), 6u);
    ASSERT_NE(logic.AbilityWorld, nullptr);
    EXPECT_TRUE(logic.AbilityWorld->Visited);
    EXPECT_TRUE(logic.MissClickWorld->Visited);
    EXPECT_STREQ(logic.GetActiveWorldID(), "b");
    EXPECT_TRUE(Visited(logic, "b"));
    for (const char* other : {"a", "c", "n1", "n2", "n3"}) EXPECT_FALSE(Visited(logic, other)) << other;
    EXPECT_TRUE(GroupLoaded("b"));
    EXPECT_FALSE(GroupLoaded("a"));
    EXPECT_EQ(logic.GetActiveNook(), nullptr);

    // Changing the active location unloads the old location's sound group and loads the new one's.
    logic.SetActiveWorld("a");
    EXPECT_FALSE(GroupLoaded("b"));
    EXPECT_TRUE(GroupLoaded("a"));
}

// The save is taken with "b" active, nook "n" open and tick 42, and is read into a second logic
// built as if a saved game were being continued.
TEST_F(OGameLogicTest, AContinuedGameOnlyNamesTheFirstLocationAndTheSaveActivatesTheSavedWorlds) {
    OGameLogic& played = LoadLogic();
    played.SetActiveWorld("b");
    played.SetActiveNook("n");
    played.TickCount = 42;
    const std::string bytes = SaveBytes([&](OGameSaver& s) { played.SaveGamePlay(s); });
    gameLogic.reset();

    OGameLogic& continued = LoadLogic(true);
    EXPECT_STREQ(continued.GetActiveWorldID(), "a");
    for (const char* id : {"a", "b", "n"}) EXPECT_FALSE(Visited(continued, id)) << id;
    // A continued game creates no entities from the location's file; they come from the save.
    EXPECT_EQ(continued.GetWorld("a")->EntityCollection.GetOccupied(), 0);
    EXPECT_FALSE(GroupLoaded("a"));

    // LoadBytes returns the text of any failure, so the empty string means the save loaded
    // cleanly.
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& s) { continued.LoadGamePlay(s); }), "");
    EXPECT_STREQ(continued.GetActiveWorldID(), "b");
    EXPECT_STREQ(continued.GetActiveNookID(), "n");
    EXPECT_TRUE(GroupLoaded("b"));
    EXPECT_FALSE(GroupLoaded("a"));
    EXPECT_EQ(continued.TickCount, 42u);
    // The special worlds of a continued game come without their file's entities.
    proto->Calls.clear();
    continued.RunModuleTick(60);
    // Only "n" and "b" record ticks, and both show 42, the restored TickCount.
    EXPECT_THAT(proto->Calls, ElementsAre("n Tick 42", "b Tick 42"));
    // The entity rebuilt from the save keeps its script id.
    EXPECT_EQ(continued.GetWorld("b")->GetEntity("b")->ScriptID, "b");
}

TEST_F(OGameLogicTest, ANookOpensAfterItIsActiveAndClosesSilently) {
    scripttest::FakeModules modules;
    modules.MapID = kMap;
    data.Write(std::string("maps/") + kMap + ".script",
               "heard = ''\nfunction OnNookStart_n() heard = heard .. 'start:' .. probe() .. ' ' end\n");
    OScriptSystem::New()->Create();
    OGameLogic& logic = LoadLogic();
    // A lambda passed to lua_register must not capture, so the logic is reached through this
    // static.
    static OGameLogic* probed = nullptr;
    probed = &logic;
    // The probe answers what the script would see of the logic.
    lua_register(OScriptSystem::G()->GetLuaState()->raw(), "probe", [](lua_State* L) -> int {
        IWorld* nook = probed->GetActiveNook();
        const std::string seen = std::string(probed->GetActiveNookID()) + (nook && nook->IsVisited() ? "+" : "-");
        lua_pushstring(L, seen.c_str());
        return 1;
    });
    logic.SetActiveNook("n");
    logic.SetActiveNook("");
    // "n+" shows that the script's start handler runs after the nook is active and visited;
    // closing with "" calls no handler, so only one entry is heard.
    EXPECT_EQ(scripttest::Global(*OScriptSystem::G(), "heard"), "start:n+ ");
    EXPECT_EQ(logic.GetActiveNook(), nullptr);
    EXPECT_STREQ(logic.GetActiveNookID(), "");
}

TEST_F(OGameLogicTest, UnknownIdsAndAMissingActiveWorldAreFatal) {
    OGameLogic& logic = LoadLogic();
    EXPECT_THAT(PanicText([&] { logic.SetActiveNook("zz"); }), HasSubstr("No World found for 'zz'"));
    EXPECT_THAT(PanicText([&] { logic.GetWorld("zz"); }), HasSubstr("No World found for 'zz'"));
    OGameLogic empty;
    EXPECT_THAT(PanicText([&] { empty.GetCameraPosY(); }), HasSubstr("!ActiveWorldID.empty()"));
    // A worlds file whose root is not "worlds" makes Create fail on its check of WorldLoadXmlData.
    data.Write("maps/t_worlds.xml", "<other/>");
    EXPECT_THAT(PanicText([&] { empty.Create(); }), HasSubstr("WorldLoadXmlData"));
    // A file without locations makes a world without an id, whose file is missing.
    data.Write("maps/t_worlds.xml", "<worlds/>");
    OGameLogic noLocation;
    noLocation.Create();
    EXPECT_THAT(PanicText([&] { noLocation.LoadOneWorld(); }), HasSubstr("maps/.world"));
}

TEST_F(OGameLogicTest, TheOpenNookTicksFirstAndTheActiveLocationLast) {
    OGameLogic& logic = LoadLogic();
    logic.SetActiveNook("n");
    proto->Calls.clear();
    logic.RunModuleTick(60);
    // Order traced: open nook "n", then the ability and miss-click worlds, then the active
    // location "a".
    EXPECT_THAT(proto->Calls, ElementsAre("n Tick 0", "ability Tick 0", "missclick Tick 0", "a Tick 0"));

    // Paused, nothing ticks and the timers stand.
    const OIdx timer = logic.TickTimer.AddTimer(0, 10);
    logic.SetPause(true);
    proto->Calls.clear();
    logic.RunModuleTick(60);
    EXPECT_TRUE(proto->Calls.empty());
    EXPECT_EQ(logic.TickTimer.GetTimerValue(timer), 0);
    // TickCount reached 1 on the unpaused tick above and stays there while paused; the timer,
    // added at 0, moves to 1 only after the pause ends.
    EXPECT_EQ(logic.TickCount, 1u);
    logic.SetPause(false);
    logic.RunModuleTick(60);
    EXPECT_EQ(logic.TickTimer.GetTimerValue(timer), 1);
    EXPECT_EQ(logic.TickCount, 2u);
}

TEST_F(OGameLogicTest, TheCameraStartsAtTheWorldsHeightOr85) {
    // No camera_pos_y and camera_pos_y="0" both give 85; only a nonzero height such as 120 is used
    // as written.
    const std::vector<std::pair<const char*, float>> cases = {
        {"steps_sound_id=\"\"", 85.0f}, {"camera_pos_y=\"0\"", 85.0f}, {"camera_pos_y=\"120\"", 120.0f}};
    for (const auto& [parameters, height] : cases) {
        data.Write("maps/a.world", testsupport::WorldXml({}, parameters));
        OGameLogic& logic = LoadLogic();
        EXPECT_EQ(logic.GetCameraPosY(), height) << parameters;
        // Each case writes "a" again and builds a fresh logic, so the old one is reset first.
        gameLogic.reset();
    }
}

TEST_F(OGameLogicTest, StepsSoundOnlyWhenTheActiveWorldHasThem) {
    data.Write("maps/a.world", testsupport::WorldXml({}, "steps_sound_id=\"steps_a\" camera_pos_y=\"0\""));
    OGameLogic& logic = LoadLogic();
    logic.PlayStepsSound();
    EXPECT_TRUE(OSoundManager::G()->IsSfxPlaying("steps_a"));
    // Location "b" has its "steps_b" sound loaded through its group, yet its world file names no
    // steps sound, so nothing plays.
    logic.SetActiveWorld("b");
    OSoundManager::G()->StopSfx("steps_a", false);
    logic.PlayStepsSound();
    EXPECT_FALSE(OSoundManager::G()->IsSfxPlaying("steps_b"));
}

// The later world of a taken id takes the place (and the activity) of the
// earlier, which is deleted rather than left unreachable.
TEST_F(OGameLogicTest, ADuplicateIdReplacesTheEarlierWorldWithAWarning) {
    // The nook "a" duplicates the location "a" and, being read later, takes its place.
    WriteMap({{"a", {"a"}}, {"b", {}}});
    OGameLogic& logic = LoadLogic();
    EXPECT_THAT(setup.log.Text(), HasSubstr("Duplicate world id 'a' in maps/t_worlds.xml"));
    // Only "a" and "b" remain.
    EXPECT_EQ(logic.Worlds.size(), 2u);
    EXPECT_TRUE(Visited(logic, "a"));
    EXPECT_STREQ(logic.GetActiveWorldID(), "a");
}

TEST_F(OGameLogicTest, SavedWorldsGoInIdOrderWithoutTheSpecialWorlds) {
    WriteMap({{"b", {"c"}}, {"a", {}}});
    OGameLogic& logic = LoadLogic();
    const std::string bytes = SaveBytes([&](OGameSaver& s) { logic.SaveGamePlay(s); });
    // Matching the id between CRLF pairs finds it only as a whole line, never inside another word.
    const auto at = [&bytes](const std::string& id) { return bytes.find("\r\n" + id + "\r\n"); };
    EXPECT_LT(at("a"), at("b"));
    EXPECT_LT(at("b"), at("c"));
    EXPECT_NE(at("c"), std::string::npos);
    EXPECT_EQ(at("ability"), std::string::npos);
    EXPECT_EQ(at("missclick"), std::string::npos);
}

}  // namespace
