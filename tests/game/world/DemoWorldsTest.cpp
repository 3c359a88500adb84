// The demo's prototypes and worlds load as the game loads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModel.h"
#include "game/entity/OObject.h"
#include "game/world/OWorld.h"
#include "platform/resource/KResource.h"
#include "tests/game/world/WorldFixture.h"

namespace {

class DemoWorldsTest : public testsupport::WorldFixture {
protected:
    DemoWorldsTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        OTransformationResources::New()->Load("transformations.xml", true);
    }
    ~DemoWorldsTest() override { OTransformationResources::Delete(); }
};

TEST_F(DemoWorldsTest, EveryPrototypeAndWorldLoadsWithoutAWarning) {
    OProtoCatalog* catalogue = OProtoCatalog::G();
    catalogue->Create();
    const int32_t entries = catalogue->GetProtosNum();
    while (catalogue->LoadOneProto()) {
    }
    EXPECT_EQ(static_cast<int32_t>(catalogue->ProtoCollection.size()), entries);
    for (const auto& [name, id] : catalogue->ProtoCollection) delete catalogue->CreateDesc(name.c_str());

    for (const char* id : {"shore", "cellar", "chest", "attic", "shelf", "garden", "ability", "missclick"}) {
        OWorld w;
        w.Create(id, &logic);
        w.SetActive(true);
        w.Tick(0, GAME_TICK_FPS);
        w.SetActive(false);
        if (std::string(id) == "shore") {
            EXPECT_EQ(w.StepsSoundID, "steps_sand");
            EXPECT_EQ(w.EntityCollection.GetOccupied(), 9);
            EXPECT_NE(w.GetEntity("butterflies"), nullptr);
            EXPECT_NE(w.GetEntity("key"), nullptr);
        }
        // The ability world starts empty and brings the music sheet's animations.
        if (std::string(id) == "ability") {
            EXPECT_EQ(w.EntityCollection.GetOccupied(), 0);
            for (const char* name : {"ability_sheet_pop_up", "ability_sheet_hide", "ability_sign_pop_up",
                                     "ability_sign_hide", "ability_fade_out"})
                EXPECT_NE(OTransformationResources::G()->GetTransformationData(name), nullptr) << name;
        }
        EXPECT_EQ(w.CameraPosY, 85.0f) << id;
    }
    // Found hidden-object items rise and fade by this one.
    EXPECT_NE(OTransformationResources::G()->GetTransformationData("common_hog_item_fadeout"), nullptr);
    EXPECT_TRUE(setup.log.Warnings().empty()) << ::testing::PrintToString(setup.log.Warnings());
}

// The butterflies are a swarm without a model of their own: a transformation
// for the whole shore reaches every model and passes them by.
TEST_F(DemoWorldsTest, AShoreWideTransformationPassesTheSwarmBy) {
    OProtoCatalog* catalogue = OProtoCatalog::G();
    catalogue->Create();
    while (catalogue->LoadOneProto()) {
    }
    OWorld shore;
    shore.Create("shore", &logic);
    ASSERT_EQ(shore.GetEntity("butterflies")->Model, nullptr);
    shore.AddTransformationToAllEntities("common_hog_item_fadeout");
    auto* key = static_cast<OObject*>(shore.GetEntity("key"));
    const auto& elements = static_cast<OModel*>(key->Model)->GetModelElementCollection();
    const OIdx base = key->GetProto()->MapIndices.BaseMapIdx;
    const OTransformationManager* manager =
        static_cast<OModel::sSpriteData*>(elements[base])->Sprite->GetTransformations();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNumTransformations(), 1u);
}

}  // namespace
