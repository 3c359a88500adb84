/*
 * Tests the ODumb decoration entity in a small world: timed self-deletion, the rain countdowns
 * that spawn drop entities, texture groups, the anchor offset, fading hides and shows, warnings
 * from model-part operations, lightning looks and the save record. The constructor writes a 1x1
 * image and a "drop" model whose "splash" map takes its size from a 2x3 image. Proto and DropProto
 * turn XML snippets into prototypes, Make builds an entity from one with the script id "d", and
 * Drops finds the spawned drops by scanning the world's DumbCollection for the drop prototype's
 * name. Tests advance the world with RunUntil and logic.Step and read counters, blends and timers
 * straight from the entity.
 */
#include "game/entity/ODumb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/_include/IModelProto.h"
#include "engine/core/Random.h"
#include "engine/main/OModel.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Ticks = std::vector<uint64_t>;

// A 10x6 sprite with id "base", the part that Blend and the anchor test read.
constexpr const char* kSprite = "<sprite id=\"base\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"10\" h=\"6\" offset_x=\"0\" offset_y=\"0\"/>";

// Map("x", 4, 2) gives <pixel_map id="x" w="4" h="2"/>; the rain tests use ids rain_drop_ground_01
// to _03, whose size is the area their drops land on.
std::string Map(const std::string& id, int32_t width, int32_t height) {
    return "<pixel_map id=\"" + id + "\" w=\"" + std::to_string(width) + "\" h=\"" + std::to_string(height) + "\"/>";
}

class ODumbTest : public testsupport::WorldFixture {
protected:
    ODumbTest() {
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        data.Write("images/drop.png", testsupport::ModelDataFolder::MaskPng(2, 3, std::vector<bool>(6, true)));
        // The splash map takes its size from the 2x3 image, which the texture-group test reads
        // back once the image is loaded.
        data.WriteModel("drop", "<pixel_map id=\"splash\" image=\"images/drop.png\"/>");
    }

    // A decoration prototype over a model of that body.
    void Proto(const std::string& name, const std::string& model, const std::string& extra = "") {
        data.WriteModel(name, model);
        MakeProto<ODumbProto>(name, "<general class=\"ODumbProto\" model=\"" + name +
                                        "\" model_collection_id=\"2\" layer=\"0\" " + extra + "/>");
    }
    // Drops() finds spawned drops by this prototype's name; the returned prototype gives the
    // texture-group test its model index.
    ODumbProto& DropProto(const std::string& extra = "") {
        return MakeProto<ODumbProto>("common_screen_rain_drop_ground",
                              "<general class=\"ODumbProto\" model=\"drop\" model_collection_id=\"3\" layer=\"0\" " +
                                  extra + "/>");
    }
    // Every decoration gets script id "d", so GetEntity("d") finds it and warnings end with
    // "(ScriptID: d)"; the description from CreateDesc is freed once the entity is made.
    ODumb* Make(const char* proto, OVector2 pos = OVector2(), bool hidden = false) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
        desc->Pos = pos;
        desc->Hidden = hidden;
        desc->ScriptID = "d";
        return static_cast<ODumb*>(world->Get(OEntity::CreateFromDesc(*desc, world.get())));
    }
    std::vector<OEntity*> Drops() {
        std::vector<OEntity*> drops;
        // Slots can be empty, so each one is checked with IsValid before it is read.
        for (int32_t i = 0; i < world->DumbCollection.GetSize(); ++i)
            if (world->DumbCollection.IsValid(i) && world->DumbCollection[i]->Proto->Name == "common_screen_rain_drop_ground")
                drops.push_back(world->DumbCollection[i]);
        return drops;
    }
    static float Blend(ODumb& dumb) {
        const auto& elements = static_cast<OModel*>(dumb.Model)->GetModelElementCollection();
        // The base map element is cast to sprite data, so this only suits models whose base part
        // is a sprite, as kSprite's is.
        return static_cast<OModel::sSpriteData*>(elements[dumb.GetProto()->MapIndices.BaseMapIdx])->Sprite->Effect.Blend;
    }
};

TEST_F(ODumbTest, ADecorationDeletesItselfInTheFirstTickAfterItsTime) {
    const struct {
        const char* attributes;
        bool hidden;
        bool deletes;
    } kCases[] = {{"self_destruction_in_sec=\"2.5\"", false, true},
                  {"self_destruction_in_sec=\"2.5\"", true, true},
                  {"self_destruction_in_sec=\"0\"", false, false}};
    int32_t n = 0;
    for (const auto& c : kCases) {
        const std::string name = "timed" + std::to_string(n++);
        data.WriteModel(name, kSprite);
        MakeProto<ODumbProto>(name, "<general class=\"ODumbProto\" model=\"" + name +
                                        "\" model_collection_id=\"1\" layer=\"0\"/><attributes " + c.attributes + "/>");
        // Each decoration is created at tick 100, which CreationTick records.
        logic.TickCount = 100;
        ODumb* dumb = Make(name.c_str(), OVector2(), c.hidden);
        EXPECT_EQ(dumb->CreationTick, 100u);
        // A 2.5 second timer keeps the decoration through tick 251 and it is gone after the next
        // step; a hidden one deletes the same way, and 0 means it never deletes itself.
        RunUntil(251);
        EXPECT_EQ(world->GetEntity("d"), dumb) << c.attributes << " hidden " << c.hidden;
        logic.Step();
        EXPECT_EQ(world->GetEntity("d") == nullptr, c.deletes) << c.attributes << " hidden " << c.hidden;
        // The deletion is finished within the step, leaving nothing queued.
        EXPECT_TRUE(world->PendingDelete.empty());
        // The undeleted one is removed so that the next case's "d" finds the new decoration.
        if (!c.deletes) dumb->DelayedDelete();
    }
}

TEST_F(ODumbTest, RainOfTheDefaultValuesFallsEveryThirdTickAndRearmsTheTickAfter) {
    DropProto();
    Proto("rainy", Map("rain_drop_ground_01", 100, 100));
    ODumb* dumb = Make("rainy", OVector2(50, 60));
    // The countdown reads 2 after the first tick and falls by one each tick; the tick it reaches 0
    // makes a drop and the next tick it is back at 2, so nine ticks give three drops.
    const struct {
        uint64_t ticksLeft;
        size_t drops;
    } kAfterTick[] = {{2, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 1}, {0, 2}, {2, 2}, {1, 2}, {0, 3}};
    for (uint64_t tick = 0; tick < std::size(kAfterTick); ++tick) {
        RunUntil(tick + 1);
        EXPECT_EQ(dumb->EffectTimeTicks, Ticks{kAfterTick[tick].ticksLeft}) << tick;
        EXPECT_EQ(Drops().size(), kAfterTick[tick].drops) << tick;
    }
    // Drops land inside the map's 100x100 area from the decoration's position (50, 60), so x is in
    // [50, 150) and y in [60, 160).
    for (OEntity* drop : Drops()) {
        EXPECT_GE(drop->Pos.x, 50.0f);
        EXPECT_LT(drop->Pos.x, 150.0f);
        EXPECT_GE(drop->Pos.y, 60.0f);
        EXPECT_LT(drop->Pos.y, 160.0f);
    }
}

TEST_F(ODumbTest, AnInvisibleDecorationMakesNoDropsAndKeepsItsCountdowns) {
    DropProto();
    Proto("rainy", Map("rain_drop_ground_01", 100, 100) + Map("rain_drop_ground_02", 100, 100));
    ODumb* dumb = Make("rainy");
    RunUntil(2);
    // Two maps give two countdowns, each at 1 after tick 2.
    ASSERT_EQ(dumb->EffectTimeTicks, (Ticks{1, 1}));
    // Turning invisible without hiding leaves Hidden false, yet the countdowns freeze and no drop
    // is made through tick 10.
    dumb->SetVisible(false, false, false);
    EXPECT_FALSE(dumb->Hidden);
    RunUntil(10);
    EXPECT_EQ(dumb->EffectTimeTicks, (Ticks{1, 1}));
    EXPECT_TRUE(Drops().empty());
    dumb->SetVisible(true, false, true);
    RunUntil(11);
    // Visible again, both countdowns reach 0 on tick 11 and each makes one drop.
    EXPECT_EQ(Drops().size(), 2u);
}

TEST_F(ODumbTest, DropsLoadTheirImagesOnlyInTheTextureGroupInPlay) {
    const ODumbProto& drop = DropProto("texture_group=\"2\"");
    Proto("rainy", Map("rain_drop_ground_01", 100, 100));
    // The world plays texture group 3, so drops of group 2 are created without their images
    // loaded.
    OVariables::G()->ScriptVariables.TextureGroup = 3;
    Make("rainy");
    // The first drop comes at tick 3, and its splash has width 0.
    RunUntil(3);
    ASSERT_EQ(Drops().size(), 1u);
    const OIdx splash = gEngine->GetModelProto(drop.ModelProtoIdx)->GetElementIdx("splash");
    EXPECT_EQ(Drops()[0]->Model->GetWidth(splash), 0.0f) << "the placeholder has no size";
    // Once group 2 is in play, the drop made at tick 6 loads the 2x3 splash image.
    OVariables::G()->ScriptVariables.TextureGroup = 2;
    RunUntil(6);
    ASSERT_EQ(Drops().size(), 2u);
    EXPECT_EQ(Drops()[1]->Model->GetWidth(splash), 2.0f);
    EXPECT_EQ(Drops()[1]->Model->GetHeight(splash), 3.0f);
}

TEST_F(ODumbTest, RainArmingSurvivesMapsWithoutAreaAndHugeSettings) {
    DropProto();
    // A map 0 pixels wide has no area, so its countdown stays 0 and it never drops; the 1x1 map
    // under the huge RainDropEffectPx2 setting arms a countdown drawn from Random.
    Proto("odd", Map("rain_drop_ground_01", 0, 50) + Map("rain_drop_ground_02", 1, 1));
    OVariables::G()->RainDropEffectPx2 = 1e30f;
    Random::Seed(7);
    // The same seed is set again before Make so the decoration draws this very number,
    // Random::Next() % INT32_MAX + 3 - 1.
    const uint64_t expected = static_cast<uint64_t>(Random::Next() % INT32_MAX) + 3 - 1;
    Random::Seed(7);
    ODumb* dumb = Make("odd");
    EXPECT_EQ(dumb->EffectTimeTicks, (Ticks{0, expected}));
    RunUntil(20);
    // After 19 more ticks it has fallen by exactly 19 without reaching 0, so no drop was made.
    EXPECT_EQ(dumb->EffectTimeTicks, (Ticks{0, expected - 19}));
    EXPECT_TRUE(Drops().empty());
}

TEST_F(ODumbTest, TheAnchorAddsHalfOfBothBasePartsUnlessThereIsAPivot) {
    Proto("plain", std::string(kSprite) + Map("base_p2", 4, 2));
    Proto("pivoted", std::string(kSprite) + Map("base_p2", 4, 2) + "<node id=\"pivot\" x=\"1\" y=\"1\" dir=\"0\"/>");
    Proto("bare", Map("other", 4, 2));
    // With no pivot the position gains half of both base parts summed: base 10x6 plus base_p2 4x2
    // gives (14 / 2, 8 / 2) = (7, 4), so (100, 200) becomes (107, 204); a pivot, or no base part
    // at all, leaves the position as given.
    EXPECT_EQ(Make("plain", OVector2(100, 200))->GetPos(), OVector2(107, 204));
    EXPECT_EQ(Make("pivoted", OVector2(100, 200))->GetPos(), OVector2(100, 200));
    EXPECT_EQ(Make("bare", OVector2(100, 200))->GetPos(), OVector2(100, 200));
}

TEST_F(ODumbTest, AFadingHideClearsAfterThirtyTicksAndLeavesAGhostAtSixty) {
    Proto("deco", kSprite);
    ODumb* dumb = Make("deco");
    RunUntil(1);
    // A fading hide at tick 1: Visible turns false at once while the model fades.
    dumb->SetVisible(false, true, true);
    EXPECT_FALSE(dumb->Visible);
    // The blend is still above 0.01 at tick 30 and about 0 at tick 31, yet the base part stays
    // active.
    RunUntil(30);
    EXPECT_GT(Blend(*dumb), 0.01f);
    RunUntil(31);
    EXPECT_NEAR(Blend(*dumb), 0.0f, 1e-5f);
    EXPECT_TRUE(dumb->Model->IsActive(dumb->GetProto()->MapIndices.BaseMapIdx)) << "still showing its fade";
    RunUntil(60);
    EXPECT_FALSE(dumb->Hidden);
    // Hidden turns true at tick 61; from then the base part is off and FadeOutTimer reads -1.
    RunUntil(61);
    EXPECT_TRUE(dumb->Hidden);
    EXPECT_FALSE(dumb->Model->IsActive(dumb->GetProto()->MapIndices.BaseMapIdx));
    EXPECT_EQ(int32_t(dumb->FadeOutTimer), -1);

    // Showing with a fade clears Hidden at once and starts the blend at 0, reaching 1 at tick 91,
    // thirty ticks later.
    dumb->SetVisible(true, true, true);
    EXPECT_FALSE(dumb->Hidden);
    EXPECT_NEAR(Blend(*dumb), 0.0f, 1e-6f);
    RunUntil(90);
    EXPECT_LT(Blend(*dumb), 0.999f);
    RunUntil(91);
    EXPECT_NEAR(Blend(*dumb), 1.0f, 1e-5f);
}

TEST_F(ODumbTest, ModelPartOperationsReportUnknownPartsAndModesButNotUnknownEffects) {
    Proto("deco", kSprite);
    ODumb* dumb = Make("deco");
    // Each case pairs a call with the warning it should log: HandleEffect on an unknown part logs
    // nothing, while the other unknown parts and every unknown mode in the table log their id with
    // the script id.
    const struct {
        std::function<void()> call;
        const char* warning;  // null: none
    } kCases[] = {
        {[&] { dumb->HandleEffect("nothing", "play"); }, nullptr},
        {[&] { dumb->HandleEffect("base", "play"); }, nullptr},
        {[&] { dumb->HandleEffect("base", "explode"); }, "Not valid effectModeID: explode (ScriptID: d)"},
        {[&] { dumb->HandleTransformationOneModelPart("nothing", "set", "t"); }, "Not valid modelPartID: nothing (ScriptID: d)"},
        {[&] { dumb->HandleTransformationOneModelPart("base", "Set", "t"); }, "Not valid modeID: Set (ScriptID: d)"},
        {[&] { dumb->PlayAnimation("nothing", 0.0f); }, "Not valid animationID: nothing (ScriptID: d)"},
        {[&] { dumb->PauseAnimation("base"); }, nullptr},
        {[&] { dumb->HandleVideo("nothing", "play"); }, "Not valid videoID: nothing (ScriptID: d)"},
        {[&] { dumb->HandleVideo("base", "rewind"); }, "Not valid videoModeID: rewind (ScriptID: d)"},
    };
    for (const auto& c : kCases) {
        // Only the warnings logged by this call are compared, so those from earlier cases do not
        // count.
        const size_t before = setup.log.Warnings().size();
        c.call();
        const std::vector<std::string> warnings = setup.log.Warnings();
        if (c.warning)
            EXPECT_THAT(std::vector<std::string>(warnings.begin() + before, warnings.end()), ElementsAre(HasSubstr(c.warning)));
        else
            EXPECT_EQ(warnings.size(), before);
    }
}

TEST_F(ODumbTest, TheLightningLookReplacesTheOneBeforeOnTheLightningPart) {
    std::string looks = "<transformations>";
    // Four looks, each fading opacity from 1 to 0 and anchored at (0, 0).
    for (const char* id : {"common_lightning_none", "common_lightning_v01", "common_lightning_v02", "common_lightning_v03"})
        looks += std::string("<t id=\"") + id +
                 "\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
                 "<c id=\"opacity\" interpolation_type=\"linear\"><p x=\"0\" y=\"1\"/><p x=\"1\" y=\"0\"/></c></t>";
    data.Write("transformations.xml", looks + "</transformations>");
    OTransformationResources::New()->Load("transformations.xml", true);
    Proto("stormy", std::string(kSprite) +
                        "<sprite id=\"lightning\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\" "
                        "offset_x=\"0\" offset_y=\"0\"/>");
    Proto("calm", kSprite);
    ODumb* stormy = Make("stormy");
    const auto& elements = static_cast<OModel*>(stormy->Model)->GetModelElementCollection();
    // Counts the transformations on one sprite part; a sprite with none has no manager and counts
    // 0.
    const auto transformations = [&](OIdx idx) {
        const OTransformationManager* manager = static_cast<OModel::sSpriteData*>(elements[idx])->Sprite->GetTransformations();
        return manager ? manager->GetNumTransformations() : 0u;
    };
    stormy->SetLightning("common_lightning_v01");
    stormy->SetLightning("common_lightning_v02");
    // The second look replaced the first on the lightning part rather than stacking, and the base
    // part got none.
    EXPECT_EQ(transformations(stormy->GetProto()->MapIndices.LightningMapIdx), 1u);
    EXPECT_EQ(transformations(stormy->GetProto()->MapIndices.BaseMapIdx), 0u);
    // A model without a lightning part takes the call without any warning.
    Make("calm")->SetLightning("common_lightning_v01");
    EXPECT_TRUE(setup.log.Warnings().empty());
    world.reset();
    OProtoCatalog::Delete();
    OTransformationResources::Delete();
}

TEST_F(ODumbTest, TheRecordKeepsEveryCountdownAndARunningFade) {
    DropProto();
    Proto("rainy", Map("rain_drop_ground_01", 100, 100) + Map("rain_drop_ground_02", 10, 10) +
                       Map("rain_drop_ground_03", 1000, 1000));
    // Created at tick 40, so the record must bring CreationTick back as 40.
    logic.TickCount = 40;
    ODumb* saved = Make("rainy");
    RunUntil(42);
    // The fade starts at tick 42 and is still running at tick 44, when the record is written.
    saved->SetVisible(false, true, true);
    RunUntil(44);
    ASSERT_EQ(saved->EffectTimeTicks.size(), 3u);
    ASSERT_TRUE(saved->FadeOutTimer.IsValid());
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { saved->SaveGamePlay(saver); });

    ODumb* loaded = Make("rainy");
    // A record loads into the entity of the slot it names.
    loaded->EntityID = saved->EntityID;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { loaded->LoadGamePlay(saver); }), "");
    EXPECT_EQ(loaded->CreationTick, 40u);
    EXPECT_EQ(loaded->FadeOutTimer, saved->FadeOutTimer);
    EXPECT_EQ(loaded->EffectTimeTicks, saved->EffectTimeTicks);
    EXPECT_FALSE(loaded->Visible);
    // Writing the loaded decoration gives the same bytes, so nothing in the record is lost or
    // changed.
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded->SaveGamePlay(saver); }), bytes);
    loaded->FadeOutTimer = -1;  // the timer is the saved decoration's
}

}  // namespace
