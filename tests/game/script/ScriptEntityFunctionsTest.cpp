/*
 * Tests the Lua entity functions of the script systems against entities that record each method
 * the functions reach. The EntityFunctions fixture registers recording prototypes for objects and
 * decorations, writes world "a", creates a game manager, loads every world and then creates the
 * game-play script system. Scripts therefore run against real worlds while each reached method is
 * appended to the shared calls list. Tests run Lua through Run or FatalText and compare calls, Lua
 * globals and warnings. Derived fixtures add a swarm whose members own the models, and
 * model-backed decoration prototypes for _CreateEntity. A separate fixture runs the menu and
 * cut-scene systems over a test logic's current world.
 */
#include "game/script/ScriptEntityFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/_include/IModelProto.h"
#include "engine/main/OModel.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OSwarm.h"
#include "game/entity/OSwarmProto.h"
#include "game/play/OGameManager.h"
#include "game/main/OSettings.h"
#include "game/world/OWorld.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/LogicFixture.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/TestWorld.h"
#include "tests/support/GameObject.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using scripttest::Global;
using testsupport::RecordingEntity;
using testsupport::RecordingProto;

// A recording entity that also writes what the script functions reach.
class ScriptRecordingEntity : public RecordingEntity {
public:
    using RecordingEntity::RecordingEntity;

    // Records the call and then moves the entity, so the position getters and later checks of Pos
    // see the new value.
    void SetPos(float x, float y) override {
        Record(String_Format("SetPos %g %g", x, y));
        OEntity::SetPos(x, y);
    }
    // Fixed values, so the relocate-origin getters have known answers (3, 4).
    OVector2 GetRelocateOriginalPos() override { return OVector2(3, 4); }
    // Every recording entity reports that it is being relocated, so only the game's
    // RelocatedEntityID decides which one counts as dragged.
    bool IsRelocating() override { return true; }
    // Also turns the entity, so _GetEntityDirection reads the angle back.
    void SetAngle(float degrees) override {
        Record(String_Format("SetAngle %g", degrees));
        OEntity::SetAngle(degrees);
    }
    // Only records the call; the layer itself is left unchanged.
    void SetLayer(int32_t layer) override { Record(String_Format("SetLayer %d", layer)); }
    void HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                          const std::string& transformationID) override {
        Record("HandleTransformationOneModelPart " + partID + " " + mode + " " + transformationID);
    }
    void CancelRelocate() override { Record("CancelRelocate"); }
    void FinishRelocate() override { Record("FinishRelocate"); }
    void PlayAnimation(const std::string& id, float startFrame) override {
        Record(String_Format("PlayAnimation %s %g", id.c_str(), startFrame));
    }
    void PauseAnimation(const std::string& id) override { Record("PauseAnimation " + id); }
    void SetPlaybackSpeedMultiplier(const std::string& id, float multiplier) override {
        Record(String_Format("SetPlaybackSpeedMultiplier %s %g", id.c_str(), multiplier));
    }
    void HandleEffect(const std::string& id, const std::string& mode) override {
        Record("HandleEffect " + id + " " + mode);
    }
    void HandleVideo(const std::string& id, const std::string& mode) override {
        Record("HandleVideo " + id + " " + mode);
    }
    // The bool is promoted to int by the varargs call, so the record shows 1 or 0.
    void SetAlreadyClicked(bool clicked) override { Record(String_Format("SetAlreadyClicked %d", clicked)); }
    // Stands for an entity with a model, which the script functions reach.
    bool HasModel() const override { return true; }
};

class ScriptRecordingProto : public RecordingProto {
public:
    using RecordingProto::RecordingProto;
    // Entities made from this prototype, including those loaded with the worlds, are recording
    // ones.
    OEntity* CreateEntity() override { return new ScriptRecordingEntity(*this); }
};

// The game-play script system over the logic of the map "t", whose world "a"
// holds the decoration "deco" and the objects "o1" at (10, 20) and "o2", all
// writing into `calls`.
class EntityFunctions : public testsupport::LogicFixture {
protected:
    // Order matters here. The prototypes must exist before the worlds load, every world is loaded
    // before the script system starts, and SetModule comes before New. calls is cleared afterwards
    // so that the records left by loading do not count.
    EntityFunctions() {
        OSettings::New();
        // Registers "obj" as an object class and "dec" as a decoration class, both writing into
        // this fixture's calls.
        for (auto [entityClass, name] : {std::pair{ENTITY_CLASS_OBJECT, "obj"}, {ENTITY_CLASS_DUMB, "dec"}}) {
            auto made = std::make_unique<ScriptRecordingProto>(entityClass, name);
            made->SharedCalls = &calls;
            OProtoCatalog::G()->AddProto(std::move(made));
        }
        testsupport::WriteWorld(data, "a", {{"dec", 0, 0, "deco"}, {"obj", 10, 20, "o1"}, {"obj", 0, 0, "o2"}});
        OSoundManager::New()->Create();
        testsupport::GameFlags();
        OVariables::Delete();  // the module makes its own
        OGameManager* game = OGameManager::New();
        game->Create();
        // LoadOneWorld loads one world per call until it returns false.
        while (game->GetLogic()->LoadOneWorld()) {
        }
        OScriptSystem::SetModule(game);
        OScriptSystem::New()->Create();
        calls.clear();
        // NewWarnings counts from here, so warnings raised by loading are ignored.
        warningsBefore = setup.log.Warnings().size();
    }
    // Deletes the game manager and the settings that the constructor made.
    ~EntityFunctions() override {
        OGameManager::Delete();
        OSettings::Delete();
    }

    // Runs the code: "" or the Lua error.
    static std::string Run(const std::string& code) {
        luakit::State* lua = OScriptSystem::G()->GetLuaState();
        luakit::StackMark mark(*lua);
        // Returns "" on a zero status; otherwise returns the Lua error message.
        return lua->runString(code.c_str()) == 0 ? "" : lua->errorMessage();
    }
    // Runs code that must end the program: the text of its error box.
    static std::string FatalText(const std::string& code) { return scripttest::FatalText(*OScriptSystem::G(), code); }
    static OWorld* World() { return OGameManager::G()->GetLogic()->GetWorld("a"); }
    static OEntity* Entity(const char* scriptID) { return World()->GetEntity(scriptID); }
    static std::string Lua(const char* name) { return Global(*OScriptSystem::G(), name); }

    // The warnings since the fixture was made.
    std::vector<std::string> NewWarnings() const {
        const std::vector<std::string> all = setup.log.Warnings();
        return {all.begin() + static_cast<std::ptrdiff_t>(warningsBefore), all.end()};
    }

    testsupport::RecordingMessageBoxes boxes;
    std::vector<std::string> calls;
    size_t warningsBefore = 0;
};

// Every name in the state-name table maps back to its own index. A name that differs in case, has
// a trailing space, is empty or is unknown maps to 0, so _SetEntityState with 'Clickable' sets
// state 0 without an error.
TEST_F(EntityFunctions, StateNamesTurnIntoTheirValuesOnlyWhenSpelledExactly) {
    for (int32_t state = 0; state < kEntityStateNameCount; ++state)
        EXPECT_EQ(OScriptSystem::StringToEntityState(GetEntityStateName(state)), state);
    const std::pair<const char*, int32_t> kCases[] = {
        {"clickable", 2}, {"actuation_with_normal_cursor_except_when_item_on_mouse", 10}, {"rotate_with_cursor", 28},
        {"Clickable", 0}, {"clickable ", 0}, {"", 0}, {"unknown", 0}};
    for (auto [name, value] : kCases) EXPECT_EQ(OScriptSystem::StringToEntityState(name), value) << name;

    EXPECT_EQ(Run("_SetEntityState('a', 'o1', 'Clickable') _SetEntityState('a', 'o2', 'pickup_to_cursor')"), "");
    EXPECT_THAT(calls, ElementsAre("o1 SetState 0", "o2 SetState 23"));
    EXPECT_TRUE(NewWarnings().empty());
}

// Obsolete names still set their state, and each also logs a warning that names the call to use
// instead.
TEST_F(EntityFunctions, ObsoleteStateNamesWarnAndStillSetTheState) {
    EXPECT_EQ(Run("_SetEntityState('a', 'o1', 'magnifier_to_hog') _SetEntityState('a', 'o2', 'back')"), "");
    EXPECT_THAT(calls, ElementsAre("o1 SetState 21", "o2 SetState 16"));
    EXPECT_THAT(NewWarnings(),
                ElementsAre(HasSubstr("Obsolete call of _SetEntityState(a, o1, magnifier_to_hog) use the "
                                      "_RegisterMagnifier() call instead!"),
                            HasSubstr("Obsolete call of _SetEntityState(a, o2, back) use the _RegisterArrow() call "
                                      "instead!")));
}

// Only o1 stands for the back arrow. Hiding o1 hides the arrow, showing the clickable o2 leaves it
// hidden, showing o1 shows it again, and the two ...ButNotBecomeGhost calls leave it shown.
TEST_F(EntityFunctions, TheBackArrowFollowsOnlyAnEntityThatStandsForIt) {
    Entity("o1")->State = ENTITY_STATE_BACK;
    Entity("o2")->State = ENTITY_STATE_CLICKABLE;
    EXPECT_EQ(Run("_SetEntityVisible('a', 'o1', false)"), "");
    EXPECT_FALSE(World()->IsBackArrowVisible());
    EXPECT_EQ(Run("_SetEntityVisibleWithFade('a', 'o2', true)"), "");
    EXPECT_FALSE(World()->IsBackArrowVisible());
    EXPECT_EQ(Run("_SetEntityVisibleWithFade('a', 'o1', true)"), "");
    EXPECT_TRUE(World()->IsBackArrowVisible());
    EXPECT_EQ(Run("_SetEntityInvisibleButNotBecomeGhost('a', 'o1')"
                  "_SetEntityInvisibleButNotBecomeGhostWithFade('a', 'o2')"),
              "");
    EXPECT_TRUE(World()->IsBackArrowVisible());
    // The SetVisible flags are visible, fade and a third flag that is 1 for the plain calls and 0
    // for the ...ButNotBecomeGhost ones, e.g. _SetEntityVisibleWithFade(true) gives "1 1 1".
    EXPECT_THAT(calls, ElementsAre("o1 SetVisible 0 0 1", "o2 SetVisible 1 1 1", "o1 SetVisible 1 1 1",
                                   "o1 SetVisible 0 0 0", "o2 SetVisible 0 1 0"));
}

TEST_F(EntityFunctions, CallsReachTheEntityWithTheirArguments) {
    // _SetEntityLayer truncates toward zero (100.7 gives 100, -100.7 gives -100).
    // _SetEntityPosition passes 100.7 unrounded. _PlayEntityAnimation starts at frame 0. An empty
    // transformation id still reaches SetTransformation. The model-part call takes its script
    // arguments as part, transformation and mode but reaches the entity as part, mode and
    // transformation.
    const std::pair<const char*, const char*> kCases[] = {
        {"_SetAlreadyClicked('a', 'o1', true)", "o1 SetAlreadyClicked 1"},
        {"_CreateEntityHintEffect('a', 'o1')", "o1 CreateHintEffect 0"},
        {"_SetEntityTransformation('a', 'o1', 'glow')", "o1 SetTransformation glow"},
        {"_SetEntityTransformation('a', 'o1', '')", "o1 SetTransformation "},
        {"_AddEntityTransformation('a', 'o1', 'glow')", "o1 AddTransformation glow"},
        {"_RemoveEntityTransformation('a', 'o1', 'glow')", "o1 RemoveTransformation glow"},
        {"_HandleEntityTransformationOneModelPart('a', 'o1', 'lid', '', 'start')",
         "o1 HandleTransformationOneModelPart lid start "},
        {"_PlayEntityAnimation('a', 'o1', 'walk')", "o1 PlayAnimation walk 0"},
        {"_PauseEntityAnimation('a', 'o1', 'walk')", "o1 PauseAnimation walk"},
        {"_SetEntityAnimationSpeedMultiplier('a', 'o1', 'walk', 1.5)", "o1 SetPlaybackSpeedMultiplier walk 1.5"},
        {"_HandleEntityEffect('a', 'o1', 'smoke', 'stop')", "o1 HandleEffect smoke stop"},
        {"_HandleEntityVideo('a', 'o1', 'film', 'play')", "o1 HandleVideo film play"},
        {"_SetEntityLayer('a', 'o1', 100.7)", "o1 SetLayer 100"},
        {"_SetEntityLayer('a', 'o1', -100.7)", "o1 SetLayer -100"},
        {"_SetEntityDirection('a', 'o1', 45)", "o1 SetAngle 45"},
        {"_SetEntityPosition('a', 'o2', 100.7, -2)", "o2 SetPos 100.7 -2"},
        {"_DeleteEntity('a', 'o2')", "o2 DelayedDelete"},
    };
    for (auto [code, call] : kCases) {
        calls.clear();
        EXPECT_EQ(Run(code), "") << code;
        EXPECT_THAT(calls, ElementsAre(call)) << code;
    }
}

// Empty ids make add and remove reach nothing. The all-entities call reaches the objects o1 and o2
// before the decoration deco.
TEST_F(EntityFunctions, EmptyTransformationsChangeNothingAndAllEntitiesTakeObjectsFirst) {
    EXPECT_EQ(Run("_AddEntityTransformation('a', 'o1', '') _RemoveEntityTransformation('a', 'o1', '')"), "");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Run("_AddEntityTransformationToAllEntity('a', 'glow')"), "");
    EXPECT_THAT(calls, ElementsAre("o1 AddTransformation glow", "o2 AddTransformation glow",
                                   "deco AddTransformation glow"));
}

// The angle of an entity never turned reads 0. _NormalizeAngleDeg maps into (-180, 180]: 540 gives
// 180, -180 gives 180, and 190 gives -170, the same value that setting 190 reads back.
TEST_F(EntityFunctions, GettersAnswerPositionsAndAngles) {
    EXPECT_EQ(Run("x, y = _GetEntityPositionX('a', 'o1'), _GetEntityPositionY('a', 'o1')"
                  "ox, oy = _GetEntityRelocateOriginalPositionX('a', 'o1'), _GetEntityRelocateOriginalPositionY('a', 'o1')"
                  "none = _GetEntityDirection('a', 'o1')"
                  "_SetEntityDirection('a', 'o1', 190) turned = _GetEntityDirection('a', 'o1')"
                  "n1, n2, n3 = _NormalizeAngleDeg(540), _NormalizeAngleDeg(-180), _NormalizeAngleDeg(190)"),
              "");
    const std::pair<const char*, const char*> kExpected[] = {{"x", "10"},       {"y", "20"},  {"ox", "3"},
                                                             {"oy", "4"},       {"none", "0"}, {"turned", "-170"},
                                                             {"n1", "180"},     {"n2", "180"}, {"n3", "-170"}};
    for (auto [name, value] : kExpected) EXPECT_EQ(Lua(name), value) << name;
}

// With o1 as the dragged entity, moving o1 first finishes its drag and then moves it. Moving o2
// only moves it. Cancelling reaches only o1, although every entity reports that it is relocating.
TEST_F(EntityFunctions, OnlyTheDraggedObjectFinishesOrCancelsItsDrag) {
    OGameManager::G()->RelocatedEntityID = Entity("o1")->EntityID;
    EXPECT_EQ(Run("_SetEntityPosition('a', 'o1', 5, 6) _SetEntityPosition('a', 'o2', 7, 8)"
                  "_CancelEntityRelocate('a', 'o2') _CancelEntityRelocate('a', 'o1')"),
              "");
    EXPECT_THAT(calls, ElementsAre("o1 FinishRelocate", "o1 SetPos 5 6", "o2 SetPos 7 8", "o1 CancelRelocate"));
}

// Only world "a" changes; world "b" keeps fast travel enabled.
TEST_F(EntityFunctions, FastTravelIsSetOnTheNamedWorld) {
    EXPECT_EQ(Run("_SetMapFastTravelEnabled('a', false)"), "");
    EXPECT_FALSE(World()->IsMapFastTravelEnabled());
    EXPECT_TRUE(OGameManager::G()->GetLogic()->GetWorld("b")->IsMapFastTravelEnabled());
}

// A string in place of the number at argument 3 raises a Lua error before any entity is reached,
// and the rest of the chunk does not run.
TEST_F(EntityFunctions, AMistypedArgumentStopsTheScriptBeforeTheCall) {
    const std::string error = Run("_SetEntityPosition('a', 'o1', '5', 6) reached = true");
    EXPECT_THAT(error, HasSubstr("bad argument #3 to '_SetEntityPosition' (bad argument)"));
    EXPECT_EQ(Lua("reached"), "nil");
    EXPECT_TRUE(calls.empty());
}

// A missing entity only warns for _DeleteEntity. For _SetEntityVisible, a missing entity or an
// unknown world ends the program with the shown texts, and no entity is reached.
TEST_F(EntityFunctions, WrongIdsAreFatalButDeletingAMissingEntityOnlyWarns) {
    EXPECT_EQ(Run("_DeleteEntity('a', 'gone')"), "");
    EXPECT_THAT(NewWarnings(), ElementsAre(HasSubstr("ScriptID: 'gone' is missing...")));
    EXPECT_THAT(FatalText("_SetEntityVisible('a', 'gone', true)"), HasSubstr("Assertion -> e <- failed"));
    EXPECT_THAT(FatalText("_SetEntityVisible('zz', 'o1', true)"), HasSubstr("No World found for 'zz'"));
    EXPECT_TRUE(calls.empty());
}

// A look-up that finds no world, as a module without a current world.
struct NoWorldLookup {
    static constexpr const char* kFunctionName = "NoWorld";
    static IWorld* GetWorld(const char*) { return nullptr; }
    static OEntity::sEntityID GetRelocatedEntityID() { return {}; }
};

TEST_F(EntityFunctions, ALookUpWithoutAWorldIsFatal) {
    // Asking for any world through this look-up hits the null-world assertion.
    const std::string text = testsupport::PanicText([] { ::ScriptEntityFunctions<NoWorldLookup>::World("a"); });
    EXPECT_THAT(text, HasSubstr("Assertion -> w <- failed"));
}

// A swarm "bees" of three members in the world "a": the members own the
// models, the swarm has none.
class SwarmEntityFunctions : public EntityFunctions {
protected:
    // The swarm prototype has three members and a zero spread radius. The script passes collection
    // 0 and layer -10000, which take the prototype's values. warningsBefore is reset after
    // creation so the creation's own warnings do not count.
    SwarmEntityFunctions() {
        data.Write("images/bee.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        data.WriteModel("bee", "<sprite id=\"fly_dir135\" image=\"images/bee.png\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" "
                               "offset_x=\"0\" offset_y=\"0\"/>");
        MakeProto<OSwarmProto>("bee_swarm", "<general class=\"OSwarmProto\" model=\"bee\"/>"
                                            "<attributes num_members=\"3\" num_members_rnd_radius_in_percent=\"0\"/>");
        EXPECT_EQ(Run("_CreateEntity('a', 'bees', 'bee_swarm', 50, 60, 0, -10000)"), "");
        swarm = dynamic_cast<OSwarm*>(Entity("bees"));
        warningsBefore = setup.log.Warnings().size();
    }

    OSwarm* swarm = nullptr;
};

// Each call that needs a model leaves the swarm untouched and logs exactly one warning naming the
// function. FatalText answers "no exit" when the code does not end the program. Afterwards the
// layer is unchanged, no angle parameters exist and all three members remain.
TEST_F(SwarmEntityFunctions, FunctionsThatReachTheModelLeaveASwarmAsItIsWithAWarning) {
    ASSERT_NE(swarm, nullptr);
    const std::pair<const char*, const char*> kCases[] = {
        {"_SetEntityLayer('a', 'bees', 5)", "_SetEntityLayer"},
        {"_SetEntityDirection('a', 'bees', 45)", "_SetEntityDirection"},
        {"_SetEntityTransformation('a', 'bees', 'glow')", "_SetEntityTransformation"},
        {"_AddEntityTransformation('a', 'bees', 'glow')", "_AddEntityTransformation"},
        {"_RemoveEntityTransformation('a', 'bees', 'glow')", "_RemoveEntityTransformation"},
        {"_HandleEntityTransformationOneModelPart('a', 'bees', 'wing', 'glow', 'add')",
         "_HandleEntityTransformationOneModelPart"},
        {"_PlayEntityAnimation('a', 'bees', 'flap')", "_PlayEntityAnimation"},
        {"_PauseEntityAnimation('a', 'bees', 'flap')", "_PauseEntityAnimation"},
        {"_SetEntityAnimationSpeedMultiplier('a', 'bees', 'flap', 2)", "_SetEntityAnimationSpeedMultiplier"},
        {"_HandleEntityEffect('a', 'bees', 'dust', 'play')", "_HandleEntityEffect"},
        {"_HandleEntityVideo('a', 'bees', 'film', 'play')", "_HandleEntityVideo"},
    };
    const int32_t layer = swarm->Layer;
    for (auto [code, function] : kCases) {
        SCOPED_TRACE(code);
        const size_t before = setup.log.Warnings().size();
        EXPECT_EQ(FatalText(code), "no exit");
        const std::vector<std::string> all = setup.log.Warnings();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_THAT(all.back(), HasSubstr(std::string(function) + " - entity 'bees' of world 'a' has no model"));
    }
    EXPECT_EQ(swarm->Layer, layer);
    EXPECT_EQ(swarm->OEntity::BlitExParameters, nullptr) << "no angle";
    EXPECT_EQ(swarm->SwarmMembers.size(), 3u);
}

// Creation over decoration prototypes with a model: collection 2, layer 7.
class ScriptCreateEntity : public EntityFunctions {
protected:
    // All three prototypes share a 2 by 3 image, collection 2 and layer 7, but have texture groups
    // -1, 4 and 5; group 4 is set as the one in play.
    ScriptCreateEntity() {
        data.Write("images/crab.png", testsupport::ModelDataFolder::MaskPng(2, 3, std::vector<bool>(6, true)));
        data.WriteModel("crab", "<pixel_map id=\"base\" image=\"images/crab.png\"/>");
        for (auto [name, group] : {std::pair{"crab", -1}, {"crab_4", 4}, {"crab_5", 5}})
            MakeProto<ODumbProto>(name, String_Format("<general class=\"ODumbProto\" model=\"crab\" "
                                                      "model_collection_id=\"2\" layer=\"7\" texture_group=\"%d\"/>",
                                                      group));
        OVariables::G()->ScriptVariables.TextureGroup = 4;
    }
    // The width of the model's "base" element, which is 0 when its image did not load.
    static float Width(OEntity* entity) {
        return entity->Model->GetWidth(gEngine->GetModelProto(entity->Proto->ModelProtoIdx)->GetElementIdx("base"));
    }
};

// c1 passes collection 0 and layer -10000 and so takes the prototype's 2 and 7; c2 passes 3 and 5
// and keeps them.
TEST_F(ScriptCreateEntity, CollectionAndLayerComeFromThePrototypeOnlyWhenNotGiven) {
    EXPECT_EQ(Run("_CreateEntity('a', 'c1', 'crab', 1.5, 2, 0, -10000) _CreateEntity('a', 'c2', 'crab', 0, 0, 3, 5)"),
              "");
    OEntity* first = Entity("c1");
    OEntity* second = Entity("c2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Pos, OVector2(1.5f, 2.0f));
    EXPECT_EQ(first->ModelCollectionID, 2);
    EXPECT_EQ(first->Layer, 7);
    EXPECT_EQ(second->ModelCollectionID, 3);
    EXPECT_EQ(second->Layer, 5);
}

// Group -1 and the group in play, 4, load the 2-pixel-wide image; group 5 does not.
TEST_F(ScriptCreateEntity, ImagesLoadOnlyForTheTextureGroupInPlay) {
    EXPECT_EQ(Run("_CreateEntity('a', 'any', 'crab', 0, 0, 0, -10000)"
                  "_CreateEntity('a', 'same', 'crab_4', 0, 0, 0, -10000)"
                  "_CreateEntity('a', 'other', 'crab_5', 0, 0, 0, -10000)"),
              "");
    EXPECT_EQ(Width(Entity("any")), 2.0f);
    EXPECT_EQ(Width(Entity("same")), 2.0f);
    EXPECT_EQ(Width(Entity("other")), 0.0f) << "the placeholder has no size";
}

// Creation is fatal while LoadGamePlay is set; the flag is cleared again so the unknown-prototype
// case hits its own error.
TEST_F(ScriptCreateEntity, CreationIsFatalWhileAGameIsContinuedOrForAnUnknownPrototype) {
    OGame::G()->LoadGamePlay = true;
    EXPECT_THAT(FatalText("_CreateEntity('a', 'c', 'crab', 0, 0, 0, -10000)"),
                HasSubstr("Assertion -> !OGame::G()->LoadGamePlay <- failed"));
    OGame::G()->LoadGamePlay = false;
    EXPECT_THAT(FatalText("_CreateEntity('a', 'c', 'lobster', 0, 0, 0, -10000)"),
                HasSubstr("No prototype found for 'lobster'"));
}

// The menu's and the cut-scenes' script systems over a logic whose current
// world holds the object "lamp", writing into `calls`.
class CurrentWorldEntityFunctions : public scripttest::ScriptTest {
protected:
    // The fixture's logic becomes the module's logic. "lamp" is created in the test world with the
    // recording prototype, and calls is cleared of what creation recorded.
    CurrentWorldEntityFunctions() {
        proto.SharedCalls = &calls;
        Modules.Logic = &logic;
        OEntity::sDesc desc;
        desc.Proto = &proto;
        desc.ScriptID = "lamp";
        OEntity::CreateFromDesc(desc, &world);
        calls.clear();
    }

    std::vector<std::string> calls;
    // Members initialise in declaration order, so logic exists before world is built over it, and
    // calls exists before proto, whose SharedCalls the constructor body sets.
    ScriptRecordingProto proto{ENTITY_CLASS_OBJECT, "obj"};
    testsupport::TestLogic logic;
    testsupport::TestWorld world{logic};
};

// Each entity function of the two sets reaches the entity of the current
// world once, whatever world the script names. (The cut-scenes'
// transformation of all entities plays on a stage of its own.)
TEST_F(CurrentWorldEntityFunctions, EachFunctionReachesTheCurrentWorldsEntityOnce) {
    const std::pair<const char*, const char*> kCalls[] = {
        {"_SetEntityVisible('elsewhere', 'lamp', true)", "lamp SetVisible 1 0 1"},
        {"_SetEntityVisibleWithFade('elsewhere', 'lamp', false)", "lamp SetVisible 0 1 1"},
        {"_SetEntityInvisibleButNotBecomeGhost('elsewhere', 'lamp')", "lamp SetVisible 0 0 0"},
        {"_SetEntityInvisibleButNotBecomeGhostWithFade('elsewhere', 'lamp')", "lamp SetVisible 0 1 0"},
        {"_SetEntityTransformation('elsewhere', 'lamp', 'glow')", "lamp SetTransformation glow"},
        {"_AddEntityTransformation('elsewhere', 'lamp', 'glow')", "lamp AddTransformation glow"},
        {"_RemoveEntityTransformation('elsewhere', 'lamp', 'glow')", "lamp RemoveTransformation glow"},
        {"_PlayEntityAnimation('elsewhere', 'lamp', 'flicker')", "lamp PlayAnimation flicker 0"},
        {"_HandleEntityEffect('elsewhere', 'lamp', 'smoke', 'stop')", "lamp HandleEffect smoke stop"},
        {"_HandleEntityVideo('elsewhere', 'lamp', 'film', 'play')", "lamp HandleVideo film play"},
    };
    const struct {
        const char* what;
        std::function<OScriptSystemBase*()> make;
    } kSystems[] = {
        {"menu", [] { return OScriptSystemMenu::New(); }},
        {"cut-scene", [] { return OScriptSystemCutscene::New(); }},
    };
    // Each system is made and created once, then runs every call.
    for (const auto& system : kSystems) {
        SCOPED_TRACE(system.what);
        OScriptSystemBase* made = system.make();
        made->Create();
        for (auto [code, call] : kCalls) {
            calls.clear();
            // The script names the world 'elsewhere', yet the call must reach the current world's
            // lamp exactly once.
            EXPECT_EQ(made->GetLuaState()->runString(code), 0) << code;
            EXPECT_THAT(calls, ElementsAre(call)) << code;
        }
    }
}

}  // namespace
