/*
 * Tests how a world is built from its map file and how it behaves in play. The areas covered are
 * creating entities from file lines, deleting them, choosing the entity under the mouse, picking
 * hidden objects, the back arrow, activation and messages sent to every entity. Each test
 * registers recording prototypes through Recording, writes a world file through MakeWorld, creates
 * the world against the fixture's logic and then reads the calls its entities recorded. Bad files
 * and lines end the program, which the tests catch as panic text. Transformation resources are
 * made for each test and released after it.
 */
#include "game/world/OWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModel.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "game/entity/ODumbProto.h"
#include "game/main/OGame.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/GameObject.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::RecordingProto;
using testsupport::sEntityLine;
using Strings = std::vector<std::string>;

class OWorldTest : public testsupport::WorldFixture {
protected:
    OWorldTest() { OTransformationResources::New(); }
    ~OWorldTest() override { OTransformationResources::Delete(); }

    // Registers a recording prototype with a hit rectangle and an entity state; by default it is
    // an object with an empty rectangle and the invalid state.
    static RecordingProto& Recording(const std::string& name, int32_t entityClass = ENTITY_CLASS_OBJECT,
                                     ORect hit = ORect(), EntityState state = ENTITY_STATE_INVALID) {
        return testsupport::AddRecordingProto(name, entityClass, hit, state);
    }
    // Writes the world file for id from the lines, then creates a new world from it.
    std::unique_ptr<OWorld> MakeWorld(const std::string& id, const std::vector<sEntityLine>& lines) {
        testsupport::WriteWorld(data, id, lines);
        auto made = std::make_unique<OWorld>();
        made->Create(id, &logic);
        return made;
    }
    // The script ID of the selectable entity at pos, or "none" when the ID found names no entity.
    static std::string Selected(OWorld& w, OVector2 pos) {
        const OEntity::sEntityID id = w.GetSelectableEntityIDAtPos(pos);
        OEntity* entity = w.GetEntityByID(id.Class, id.Index);
        return entity ? entity->ScriptID : "none";
    }
};

TEST_F(OWorldTest, DecorationsAreCreatedFirstAndEachCollectionCountsFromZero) {
    Strings order;
    // Both prototypes append to one list, so the order of Init across classes shows.
    Recording("thing").SharedCalls = &order;
    Recording("leaf", ENTITY_CLASS_DUMB).SharedCalls = &order;
    auto w = MakeWorld("place", {{"thing", 1, 2, "door"}, {"leaf", 3, 4, "fern"}, {"thing", 5, 6, "gate"}});
    // Decorations and objects are counted separately. fern is dumb 0 although listed second, and
    // door and gate are objects 0 and 1.
    EXPECT_EQ(w->GetEntity("fern")->EntityID, OEntity::sEntityID(ENTITY_CLASS_DUMB, 0));
    EXPECT_EQ(w->GetEntity("door")->EntityID, OEntity::sEntityID(ENTITY_CLASS_OBJECT, 0));
    EXPECT_EQ(w->GetEntity("gate")->EntityID, OEntity::sEntityID(ENTITY_CLASS_OBJECT, 1));
    EXPECT_EQ(w->GetEntity("door")->Pos, OVector2(1, 2));
    EXPECT_EQ(order, (Strings{"fern Init", "door Init", "gate Init"}));
    // Packed checks: camera 85, a size of 1366 by 1024, and 1 column and 1 row (1 x 10 + 1 = 11).
    EXPECT_EQ(w->CameraPosY, 85.0f);
    EXPECT_EQ(w->GetWidth() * 10000 + w->GetHeight(), 1366 * 10000 + 1024);
    EXPECT_EQ(w->GetGridColumns() * 10 + w->GetGridRows(), 11);
    EXPECT_TRUE(w->EntitiesChanged);
}

TEST_F(OWorldTest, TheFileGivesParametersAndEachLineItsPlacement) {
    Recording("thing");
    data.Write("maps/full.world",
               testsupport::WorldXml({{"thing", 0, 0, "a", 4, 12, "spin"}}, "steps_sound_id=\"steps_sand\" camera_pos_y=\"120\""));
    OWorld w;
    w.Create("full", &logic);
    EXPECT_EQ(w.StepsSoundID, "steps_sand");
    EXPECT_EQ(w.CameraPosY, 120.0f);
    OEntity* a = w.GetEntity("a");
    // Collection 4 and layer 12 from the line, packed as 4 x 100 + 12.
    EXPECT_EQ(a->ModelCollectionID * 100 + a->Layer, 412);
    EXPECT_TRUE(setup.log.Warnings().empty());

    // Missing parameters and entities: the XML layer's warnings, defaults, no entities.
    data.Write("maps/bare.world", testsupport::WorldXml({}, nullptr, false));
    OWorld bare;
    bare.Create("bare", &logic);
    EXPECT_EQ(bare.EntityCollection.GetOccupied() + bare.DumbCollection.GetOccupied(), 0);
    EXPECT_EQ(bare.CameraPosY, 85.0f);
    // The parameters element is warned about once and the entities element twice.
    EXPECT_THAT(setup.log.Warnings(), ElementsAre(HasSubstr("Element Name: parameters missing from XML file: maps/bare.world"),
                                                  HasSubstr("Element Name: entities missing from XML file: maps/bare.world"),
                                                  HasSubstr("Element Name: entities missing from XML file: maps/bare.world")));
}

TEST_F(OWorldTest, BadFilesAndLinesAreFatal) {
    Recording("thing");
    // Collection 11 and layer 10000 are outside their ranges, and "ghost" has no prototype.
    const struct {
        sEntityLine line;
        const char* text;
    } kCases[] = {
        {{"thing", 0, 0, "", 11}, "desc->ModelCollectionID >= IScene::MODEL_COLLECTION_INVALID"},
        {{"thing", 0, 0, "", 0, 10000}, "INVALID_LAYER <= desc->Layer && desc->Layer <= MAX_LAYER"},
        {{"ghost"}, "No prototype found for 'ghost'"},
    };
    int32_t n = 0;
    for (const auto& c : kCases) {
        // A file left open by the panic stays in the XML cache: one name each.
        const std::string id = "bad" + std::to_string(n++);
        std::unique_ptr<OWorld> w;
        EXPECT_THAT(testsupport::PanicText([&] { w = MakeWorld(id, {c.line}); }), HasSubstr(c.text));
    }
    OWorld missing;
    EXPECT_THAT(testsupport::PanicText([&] { missing.Create("nowhere", &logic); }),
                HasSubstr("Unable to load world data from file: maps/nowhere.world"));
}

TEST_F(OWorldTest, AContinuedGameCreatesNoEntities) {
    Recording("thing");
    // With LoadGamePlay set, the world builds its grid but creates no entities.
    testsupport::GameFlags().LoadGamePlay = true;
    {
        auto w = MakeWorld("saved", {{"thing", 0, 0, "a"}});
        EXPECT_EQ(w->EntityCollection.GetOccupied(), 0);
        EXPECT_EQ(w->GridPoints.size(), 1u);
    }
    // The flag is cleared only after the world in the block is gone.
    OGame::G()->LoadGamePlay = false;
}

TEST_F(OWorldTest, AScriptDeletionHidesAtOnceDeletesAtTheTickEndAndRestsTheIndex) {
    RecordingProto& log = Recording("thing");
    auto w = MakeWorld("place", {{"thing", 0, 0, "a"}, {"thing", 0, 0, "b"}});
    w->Tick(10, GAME_TICK_FPS);
    // Only calls from here on are checked.
    log.Calls.clear();
    // Deleted by "a" while it ticks: "b" is not ticked any more.
    w->DeleteEntityFromScript("b");
    // Lookups miss b at once, and the failed GetEntity warns.
    EXPECT_EQ(w->GetEntity("b"), nullptr);
    EXPECT_THAT(setup.log.Warnings().back(), HasSubstr("ScriptID: 'b' is missing...\n Maybe already deleted or never created?"));
    // b waits in the pending collection until the next tick.
    EXPECT_EQ(w->PendingDeleteCollection.GetOccupied(), 1);
    w->Tick(11, GAME_TICK_FPS);
    // At tick 11, the pending b is told DelayedDelete before a ticks, and b gets no Tick.
    EXPECT_EQ(log.Calls, (Strings{"b DelayedDelete", "a Tick 11"}));
    EXPECT_EQ(w->PendingDeleteCollection.GetOccupied(), 0);

    // Creates a "thing" with the given script ID and returns its object index.
    const auto create = [&](const char* id) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("thing"));
        desc->ScriptID = id;
        return OEntity::CreateFromDesc(*desc, w.get()).Index;
    };
    // b's slot 1, freed at tick 11, is not handed out at tick 14, so c gets new slot 2; at tick
    // 15, d takes slot 1.
    w->Tick(14, GAME_TICK_FPS);
    EXPECT_EQ(create("c"), 2);
    w->Tick(15, GAME_TICK_FPS);
    EXPECT_EQ(create("d"), 1);
}

TEST_F(OWorldTest, TheMouseSelectsTheTopShownEntity) {
    const ORect all = testsupport::HitRect(0, 0, 100, 100);
    Recording("low", ENTITY_CLASS_OBJECT, all);
    Recording("hidden_object", ENTITY_CLASS_HIDDEN_OBJECT, all);
    Recording("leaf", ENTITY_CLASS_DUMB, all);
    Recording("small", ENTITY_CLASS_OBJECT, testsupport::HitRect(0, 0, 10, 10));
    // Selection ranks by collection, then layer. a and b are 2 and 5, c is 1 and 9999, the leaf 9
    // and 0, and d 3 and -9999 with a rectangle only 10 by 10. The leaf, a decoration with the
    // highest collection, is never chosen.
    auto w = MakeWorld("place", {{"low", 0, 0, "a", 2, 5},
                                 {"hidden_object", 0, 0, "b", 2, 5},
                                 {"low", 0, 0, "c", 1, 9999},
                                 {"leaf", 0, 0, "leaf", 9, 0},
                                 {"small", 0, 0, "d", 3, -9999}});
    EXPECT_EQ(Selected(*w, OVector2(50, 50)), "b");  // equal keys: the higher index
    EXPECT_EQ(Selected(*w, OVector2(5, 5)), "d");    // a higher collection beats any layer
    // An invisible d and then a hidden b drop out, leaving a at (5, 5).
    w->GetEntity("d")->Visible = false;
    EXPECT_EQ(Selected(*w, OVector2(5, 5)), "b");
    w->GetEntity("b")->Hidden = true;
    EXPECT_EQ(Selected(*w, OVector2(5, 5)), "a");
    // (200, 5) lies outside every rectangle.
    EXPECT_EQ(Selected(*w, OVector2(200, 5)), "none");
    // With selection switched off in the script variables, nothing is found, even over a.
    OVariables::G()->ScriptVariables.GetSelectableEntityEnabled = false;
    EXPECT_EQ(Selected(*w, OVector2(5, 5)), "none");
}

TEST_F(OWorldTest, RandomHiddenObjectsAreDistinctShownOnesAddedToTheList) {
    Recording("item", ENTITY_CLASS_HIDDEN_OBJECT);
    Recording("thing");
    // Only shown hidden-object entities qualify. not_an_item is an object and ghost is hidden
    // below, which leaves i1 to i5.
    std::vector<sEntityLine> lines = {{"thing", 0, 0, "not_an_item"}, {"item", 0, 0, "ghost"}};
    for (const char* id : {"i1", "i2", "i3", "i4", "i5"}) lines.push_back({"item", 0, 0, id});
    auto w = MakeWorld("scene", lines);
    w->GetEntity("ghost")->Hidden = true;
    const std::set<std::string> all = {"i1", "i2", "i3", "i4", "i5"};

    Strings three;
    w->GetRandomHOGItems(3, three);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u);
    for (const std::string& id : three) EXPECT_TRUE(all.contains(id)) << id;

    Strings kept = {"old"};
    // Asking for ten adds just the five that exist, after the entry already in the list.
    w->GetRandomHOGItems(10, kept);
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), 6u);
    EXPECT_TRUE(std::find(kept.begin(), kept.end(), "old") != kept.end());
}

TEST_F(OWorldTest, TheBackArrowPressesTheFirstBackEntity) {
    Recording("back", ENTITY_CLASS_OBJECT, ORect(), ENTITY_STATE_BACK);
    RecordingProto& log = Recording("thing");
    // The prototype registered as "back", read for its entities' calls.
    RecordingProto& back = static_cast<RecordingProto&>(*OProtoCatalog::G()->ProtoCollection["back"].Proto);
    auto w = MakeWorld("nook", {{"thing", 0, 0, "x"}, {"back", 3, 4, "first"}, {"back", 5, 6, "second"}});
    back.Calls.clear();
    w->ClickBackArrow();
    // Only the first back entity is pressed, at its own position (3, 4).
    EXPECT_EQ(back.Calls, Strings{"first OnMouseDown 3 4"});
    // x received no call besides its Init.
    EXPECT_EQ(log.Calls, Strings{"x Init"});
}

TEST_F(OWorldTest, ActivationLoadsImagesOfTheGroupInPlayAndCountsVisits) {
    // A 1 x 1 image backs the base sprite of model "pic", which all three prototypes use.
    data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
    data.WriteModel("pic", "<sprite id=\"base\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" offset_x=\"0\" offset_y=\"0\"/>");
    for (const auto& [name, group] : {std::pair{"plain", -1}, {"ours", 2}, {"theirs", 3}})
        MakeProto<ODumbProto>(name, "<general class=\"ODumbProto\" model=\"pic\" model_collection_id=\"1\" layer=\"0\" "
                                    "texture_group=\"" + std::to_string(group) + "\"/>");
    // Of the texture groups -1, 2 and 3 given above, 2 is the one in play.
    OVariables::G()->ScriptVariables.TextureGroup = 2;
    auto w = MakeWorld("place", {{"plain", 0, 0, "plain"}, {"ours", 0, 0, "ours"}, {"theirs", 0, 0, "theirs"}});
    // True when the base sprite holds a real image rather than the resource manager's dummy.
    const auto real = [&](const char* id) -> bool {
        OEntity* entity = w->GetEntity(id);
        auto* sprite = static_cast<OModel::sSpriteData*>(
            static_cast<OModel*>(entity->Model)->GetModelElementCollection()[static_cast<ODumbProto*>(entity->Proto)->MapIndices.BaseMapIdx]);
        return static_cast<int32_t>(sprite->Sprite->GetProto()->ImageIdx) != static_cast<int32_t>(OResourceManager::G()->DummyImageIdx);
    };
    // Before activation, every sprite uses the dummy.
    EXPECT_FALSE(real("plain") || real("ours") || real("theirs"));
    EXPECT_FALSE(w->IsVisited() || w->FirstVisit);

    w->SetActive(true);
    // Group -1 and the group in play load their images; group 3 does not.
    EXPECT_EQ((std::vector<bool>{real("plain"), real("ours"), real("theirs")}), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(w->FirstVisit && w->IsVisited());
    // Deactivation unloads them again and ends the first visit.
    w->SetActive(false);
    EXPECT_FALSE(real("plain") || real("ours"));
    EXPECT_FALSE(w->FirstVisit);
    // A second activation is not a first visit, and the world stays visited.
    w->SetActive(true);
    EXPECT_FALSE(w->FirstVisit);
    EXPECT_TRUE(w->IsVisited());
}

TEST_F(OWorldTest, ActivationRemovesLeftOverHintEffects) {
    // Two hint effects (one hidden below), a decoration of state 32 and a plain one.
    Recording("effect", ENTITY_CLASS_DUMB, ORect(), ENTITY_STATE_HINT_EFFECT);
    Recording("late", ENTITY_CLASS_DUMB, ORect(), static_cast<EntityState>(32));
    Recording("plain", ENTITY_CLASS_DUMB);
    auto w = MakeWorld("place", {{"effect", 0, 0, "shown"}, {"effect", 0, 0, "ghost"}, {"late", 0, 0, "late"}, {"plain", 0, 0, "plain"}});
    w->GetEntity("ghost")->Hidden = true;
    w->SetActive(true);
    // Both hint effects, the hidden one too, are pending deletion, and the other two remain.
    EXPECT_EQ(w->PendingDeleteCollection.GetOccupied(), 2);
    EXPECT_EQ(w->DumbCollection.GetOccupied(), 2);
}

TEST_F(OWorldTest, TheWorldsTransformationsComeAndGoWithIt) {
    // The world "place" reads its transformations from this file.
    data.Write("maps/place_transformations.xml",
               testsupport::XmlFile("transformations", "<t id=\"place_sway\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\"/>"));
    Recording("thing");
    {
        auto w = MakeWorld("place", {});
        // The transformation exists while the world does and is removed when the world is
        // destroyed.
        EXPECT_TRUE(OTransformationResources::G()->Transformations.contains("place_sway"));
    }
    EXPECT_FALSE(OTransformationResources::G()->Transformations.contains("place_sway"));
}

TEST_F(OWorldTest, BroadcastsReachEveryEntityInTheirOrder) {
    // Only thing has state 7.
    RecordingProto& thing = Recording("thing", ENTITY_CLASS_OBJECT, ORect(), static_cast<EntityState>(7));
    RecordingProto& leaf = Recording("leaf", ENTITY_CLASS_DUMB);
    auto w = MakeWorld("place", {{"thing", 0, 0, "a"}, {"leaf", 0, 0, "l"}});
    thing.Calls.clear();
    leaf.Calls.clear();
    w->AddTransformationToAllEntities("t");
    w->SetLightningToAllEntities("flash");
    // The entity of state 7 is told DelayedDelete at once, with no tick; the leaf, of another
    // state, is not told.
    w->DeleteEntitiesByState(7);
    EXPECT_EQ(thing.Calls, (Strings{"a AddTransformation t", "a SetLightning flash", "a DelayedDelete"}));
    EXPECT_EQ(leaf.Calls, (Strings{"l AddTransformation t", "l SetLightning flash"}));
}

}  // namespace
