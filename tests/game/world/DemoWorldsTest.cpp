// The demo's prototypes and worlds load as the game loads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModel.h"
#include "game/entity/ODumb.h"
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

    static void LoadEveryPrototype() {
        OProtoCatalog::G()->Create();
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
    }
    static OIdx Selection(OEntity& object) {
        return static_cast<OObject&>(object).GetProto()->MapIndices.SelectionMapIdx;
    }
    // Whether the object's picture covers some point near its position.
    static bool HasBody(OEntity& object) {
        for (float dx = -100.0f; dx < 200.0f; dx += 5.0f)
            for (float dy = -100.0f; dy < 200.0f; dy += 5.0f)
                if (object.Model->IsPosInside(Selection(object), object.Pos + OVector2(dx, dy))) return true;
        return false;
    }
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
    LoadEveryPrototype();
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

// A long rain on the shore: every ring, its whole 32 x 16 picture round its
// drop, lies on the open sea as the background paints it (right of the
// bank's hedge and steps, left of the boathouse, below the horizon and above
// the beach) and touches neither the gate, the well nor the wheel.
TEST_F(DemoWorldsTest, RainRingsFallOnlyOnTheOpenSea) {
    LoadEveryPrototype();
    OWorld shore;
    shore.Create("shore", &logic);
    shore.SetActive(true);
    std::vector<std::pair<std::string, OEntity*>> objects;
    for (const char* id : {"garden_gate", "wishing_well", "ship_wheel"}) {
        OEntity* object = shore.GetEntity(id);
        ASSERT_NE(object, nullptr) << id;
        ASSERT_TRUE(HasBody(*object)) << id;
        objects.emplace_back(id, object);
    }
    // The painted sea: the bank's rock and hedge end at 604, the boathouse
    // begins at 1110, the horizon lies at 470 and the beach's foam at 632.
    const float kSeaLeft = 604.0f, kSeaRight = 1110.0f, kSeaTop = 470.0f, kSeaBottom = 632.0f;
    const float kHalfWidth = 16.0f, kHalfHeight = 8.0f;  // of the ring's picture
    int32_t rings = 0;
    for (uint64_t tick = 1; tick <= 1500; ++tick) {
        logic.TickCount = tick;
        shore.Tick(tick, GAME_TICK_FPS);
        for (int32_t i = 0; i < shore.DumbCollection.GetSize(); ++i) {
            if (!shore.DumbCollection.IsValid(i)) continue;
            auto* ring = static_cast<ODumb*>(shore.DumbCollection[i]);
            if (ring->Proto->Name != "common_screen_rain_drop_ground" || ring->CreationTick != tick) continue;
            ++rings;
            const OVector2 at = ring->Pos;
            ASSERT_TRUE(at.x - kHalfWidth >= kSeaLeft && at.x + kHalfWidth <= kSeaRight &&
                        at.y - kHalfHeight >= kSeaTop && at.y + kHalfHeight <= kSeaBottom)
                << "a ring off the sea at " << at.x << ", " << at.y;
            for (const auto& [id, object] : objects)
                for (float dx = -kHalfWidth; dx <= kHalfWidth; ++dx)
                    for (float dy : {-kHalfHeight, 0.0f, kHalfHeight}) {
                        const OVector2 point(at.x + dx, at.y + dy);
                        ASSERT_FALSE(object->Model->IsPosInside(Selection(*object), point))
                            << "a ring on the " << id << " at " << at.x << ", " << at.y;
                    }
        }
    }
    EXPECT_GT(rings, 500);
    shore.SetActive(false);
}

}  // namespace
