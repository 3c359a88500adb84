/*
 * Checks OEntity's static tables and the behavior of bare entities that have no engine model:
 * angle normalization, state names, creation from a description, ticking, the layer sort key and
 * delayed deletion. The bare tests build entities through CreateFromDesc with a RecordingProto.
 * Its Calls list records each Init, Tick and DelayedDelete it hears, in a TestWorld driven by
 * TestLogic.
 */
#include "game/entity/OEntity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/main/OGame.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/TestWorld.h"
#include "tests/support/Death.h"
#include "tests/support/GameObject.h"
#include "tests/support/LogCapture.h"

namespace {

using ::testing::HasSubstr;
using testsupport::RecordingProto;

TEST(OEntityTables, AnglesFallIntoTheHalfOpenCircle) {
    const struct {
        float in, out;
    } kCases[] = {{540, 180}, {-180, 180}, {-190, 170}, {190, -170}, {-540, 180}, {180, 180}, {359, -1}, {0, 0}};
    for (const auto& c : kCases) EXPECT_FLOAT_EQ(OEntity::NormalizeAngle(c.in), c.out) << c.in;
}

TEST(OEntityTables, StatesHaveTheirNamesAndOthersAreUnknown) {
    const std::vector<std::string> kNames = {"invalid",
                                             "not_clickable",
                                             "clickable",
                                             "clickable_without_click_sound",
                                             "pushable",
                                             "ability",
                                             "actuation",
                                             "actuation_with_pushable_cursor",
                                             "actuation_with_pickup_cursor",
                                             "actuation_with_normal_cursor",
                                             "actuation_with_normal_cursor_except_when_item_on_mouse",
                                             "actuation_reverse_ho",
                                             "question",
                                             "question_without_glint",
                                             "up",
                                             "down",
                                             "back",
                                             "left",
                                             "right",
                                             "magnifier",
                                             "magnifier_without_glint",
                                             "magnifier_to_hog",
                                             "magnifier_to_minigame",
                                             "pickup_to_cursor",
                                             "pickup_to_inventory",
                                             "pickup_to_ability",
                                             "pickup_to_book",
                                             "pickup_to_spirit_ho",
                                             "rotate_with_cursor"};
    // States 0 to 28 have names, in this order.
    for (int32_t state = 0; state < int32_t(kNames.size()); ++state)
        EXPECT_EQ(OEntity::GetStateName(state), kNames[state]) << state;
    // State 29 and above, and negative states, give unknown.
    for (int32_t state : {29, 31, 32, -1}) EXPECT_STREQ(OEntity::GetStateName(state), "unknown") << state;
}

// Entities without a model in a world of their own: no engine needed.
class OEntityBareTest : public ::testing::Test {
protected:
    // Builds a modelless entity of the recording prototype with the given script ID, then looks it
    // up in the world by the id CreateFromDesc returns.
    OEntity* Make(const std::string& scriptID) {
        OEntity::sDesc desc;
        desc.Proto = &proto;
        desc.ScriptID = scriptID;
        return world->Get(OEntity::CreateFromDesc(desc, world.get()));
    }

    testsupport::LogCapture log;
    testsupport::RecordingMessageBoxes boxes;
    RecordingProto proto;
    testsupport::TestLogic logic;
    // Members are built in declaration order and destroyed in reverse, so the world goes before
    // the logic, prototype and captures that its entities use.
    std::unique_ptr<testsupport::TestWorld> world = std::make_unique<testsupport::TestWorld>(logic);
};

TEST_F(OEntityBareTest, ADescriptionWithoutPrototypeMakesNothing) {
    // Without a prototype nothing is made: the returned id is class 0, index -1, and the world
    // stays empty.
    const OEntity::sEntityID id = OEntity::CreateFromDesc(OEntity::sDesc(), world.get());
    EXPECT_EQ(id, OEntity::sEntityID(0, -1));
    EXPECT_EQ(world->Count(), 0);
}

TEST_F(OEntityBareTest, ATickNumberIsWorkedOnceAndNoneWhileASaveLoads) {
    OEntity* entity = Make("e");
    // A repeated tick number runs only once.
    entity->Tick(7, GAME_TICK_FPS);
    entity->Tick(7, GAME_TICK_FPS);
    // While a save loads, tick 8 is skipped; once the flag is cleared, the same tick number runs.
    testsupport::GameFlags().LoadGamePlay = true;
    entity->Tick(8, GAME_TICK_FPS);
    OGame::G()->LoadGamePlay = false;
    entity->Tick(8, GAME_TICK_FPS);
    // Init is recorded at creation, before any tick.
    EXPECT_EQ(proto.Calls, (std::vector<std::string>{"e Init", "e Tick 7", "e Tick 8"}));
}

TEST_F(OEntityBareTest, TheLayerKeyOrdersByCollectionThenLayerAndRefusesOthers) {
    OEntity* entity = Make("e");
    entity->ModelCollectionID = 3;
    entity->Layer = -5;
    // Collection 3 with layer -5 gives the key 59992.
    EXPECT_EQ(entity->GetLayer(), 59992);

    // Collection 0, and then layer 10000, each fail their assertion.
    entity->ModelCollectionID = 0;
    EXPECT_THAT(testsupport::PanicText([&] { entity->GetLayer(); }),
                HasSubstr("Assertion -> ModelCollectionID > IScene::MODEL_COLLECTION_INVALID"));
    entity->ModelCollectionID = 10;
    entity->Layer = 10000;
    EXPECT_THAT(testsupport::PanicText([&] { entity->GetLayer(); }),
                HasSubstr("Assertion -> MIN_LAYER <= Layer && Layer <= MAX_LAYER <- failed"));
}

TEST_F(OEntityBareTest, ADelayedDeleteParksTheEntityUntilTheWorldTickEnds) {
    OEntity* doomed = Make("doomed");
    Make("other");
    // DelayedDelete clears the index, queues the entity on PendingDelete and hides it from lookup
    // by script ID, but the object stays alive until the world's step.
    doomed->DelayedDelete();
    EXPECT_TRUE(doomed->DelayedDeleted);
    EXPECT_EQ(int32_t(doomed->EntityID.Index), -1);
    EXPECT_EQ(world->PendingDelete, std::vector<OEntity*>{doomed});
    EXPECT_EQ(world->GetEntity("doomed"), nullptr);
    // After one logic step the queue is empty, and only the other entity has ticked.
    logic.Step();
    // Deleted (its destructor cleans again, harmlessly) and never ticked.
    EXPECT_TRUE(world->PendingDelete.empty());
    EXPECT_EQ(proto.Calls, (std::vector<std::string>{"doomed Init", "other Init", "doomed DelayedDelete",
                                                     "other Tick 0"}));
}

}  // namespace
