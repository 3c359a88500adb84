/*
 * Tests of the shared world as it is built from a world file. Entities of every class go into one
 * collection in file order, each with the position, model collection, layer and script id its line
 * gives. Out-of-range values, unknown prototypes and missing files panic. Other tests cover exact
 * script-id lookup, delayed deletion and index reuse, lightning and texture groups. PlainWorld
 * stubs the transformation hooks so the world can be created directly, and MakeWorld writes a file
 * into the test data before creating a world over the fixture's logic.
 */
#include "game/world/OSimpleWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "game/entity/ODumbProto.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::RecordingProto;
using testsupport::sEntityLine;
using Strings = std::vector<std::string>;

// The shared world without transformations of its own.
class PlainWorld final : public OSimpleWorld {
public:
    void LoadTransformations() override {}
    void UnloadTransformations() override {}
};

class OSimpleWorldTest : public testsupport::WorldFixture {
protected:
    // The file is written first because Create reads it from the data directory.
    std::unique_ptr<PlainWorld> MakeWorld(const std::string& file, const std::string& text) {
        data.Write(file, text);
        auto made = std::make_unique<PlainWorld>();
        made->Create(&logic, file);
        return made;
    }
    std::unique_ptr<PlainWorld> MakeWorld(const std::string& file, const std::vector<sEntityLine>& lines) {
        return MakeWorld(file, testsupport::WorldXml(lines, nullptr));
    }
    // Whether the entity's base sprite shows its own picture rather than the
    // stand-in of unloaded images.
    static bool ImagesLoaded(OEntity* entity) {
        auto* sprite = static_cast<OModel::sSpriteData*>(static_cast<OModel*>(entity->Model)->GetModelElementCollection()
                                                             [static_cast<ODumbProto*>(entity->Proto)->MapIndices.BaseMapIdx]);
        return static_cast<int32_t>(sprite->Sprite->GetProto()->ImageIdx) !=
               static_cast<int32_t>(OResourceManager::G()->DummyImageIdx);
    }
};

// Any class but none shares the one collection, in file order.
TEST_F(OSimpleWorldTest, TheFileGivesEveryEntityItsPlaceInOneCollection) {
    Strings order;
    testsupport::AddRecordingProto("thing").SharedCalls = &order;
    testsupport::AddRecordingProto("leaf", ENTITY_CLASS_DUMB).SharedCalls = &order;
    auto w = MakeWorld("scene.world", {{"leaf", 1, 2, "fern", 4, 12, "spin"}, {"thing", 3, 4, "door"}});
    // Init calls follow file order: "fern" on the first line, "door" on the second.
    EXPECT_EQ(order, (Strings{"fern Init", "door Init"}));
    OEntity* fern = w->GetEntity("fern");
    // Indices are packed as fern*10+door: fern 0 and door 1 give 1.
    EXPECT_EQ(fern->EntityID.Index * 10 + w->GetEntity("door")->EntityID.Index, 1);
    EXPECT_EQ(fern->Pos, OVector2(1, 2));
    // Packed as collection*100+layer: collection 4 and layer 12 give 412.
    EXPECT_EQ(fern->ModelCollectionID * 100 + fern->Layer, 412);
    // "fern" comes from a dumb-class prototype, yet a lookup by the object class finds it at index
    // 0, since every class shares the one collection.
    EXPECT_EQ(w->GetEntityByID(ENTITY_CLASS_OBJECT, 0), fern);
    EXPECT_EQ(w->GetEntityByID(ENTITY_CLASS_NONE, 0), nullptr);
    // Packed as width*10000+height for a 1366 by 1024 world.
    EXPECT_EQ(w->GetWidth() * 10000 + w->GetHeight(), 1366 * 10000 + 1024);
    EXPECT_NE(w->GetScene(), nullptr);
    EXPECT_EQ(w->GetLogic(), &logic);
    EXPECT_TRUE(setup.log.Warnings().empty());

    // A line with only its prototype takes the defaults, with the XML
    // layer's notes on what is missing.
    auto bare = MakeWorld("bare.world", testsupport::XmlFile("world", "<entities><e proto=\"thing\"/></entities>"));
    OEntity* only = bare->GetEntityByID(ENTITY_CLASS_OBJECT, 0);
    EXPECT_EQ(only->Pos, OVector2(0, 0));
    // The defaults are collection 1 and layer 0, packed as 100.
    EXPECT_EQ(only->ModelCollectionID * 100 + only->Layer, 100);
    EXPECT_EQ(only->ScriptID, "");
    // The first world logged nothing, so all six warnings come from the bare line's missing
    // attributes.
    EXPECT_EQ(setup.log.Warnings().size(), 6u);

    auto empty = MakeWorld("empty.world", std::vector<sEntityLine>{});
    EXPECT_EQ(empty->EntityCollection.GetOccupied(), 0);
    // Ticking a world with no entities must not fail.
    empty->Tick(0, GAME_TICK_FPS);
}

TEST_F(OSimpleWorldTest, BadFilesAndLinesAreFatal) {
    testsupport::AddRecordingProto("thing");
    const struct {
        sEntityLine line;
        const char* text;
    } kCases[] = {
        {{"thing", 0, 0, "", 11}, "desc->ModelCollectionID >= IScene::MODEL_COLLECTION_INVALID && "
                                  "desc->ModelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX"},
        {{"thing", 0, 0, "", -1}, "desc->ModelCollectionID >= IScene::MODEL_COLLECTION_INVALID"},
        {{"thing", 0, 0, "", 0, 10000}, "INVALID_LAYER <= desc->Layer && desc->Layer <= MAX_LAYER"},
        {{"thing", 0, 0, "", 0, -10001}, "INVALID_LAYER <= desc->Layer && desc->Layer <= MAX_LAYER"},
        {{"ghost"}, "No prototype found for 'ghost'"},
    };
    int32_t n = 0;
    for (const auto& c : kCases) {
        // A file left open by the panic stays in the XML cache: one name each.
        const std::string file = "bad" + std::to_string(n++) + ".world";
        // Declared outside the lambda, because a panicking MakeWorld never returns a world.
        std::unique_ptr<PlainWorld> w;
        EXPECT_THAT(testsupport::PanicText([&] { w = MakeWorld(file, {c.line}); }), HasSubstr(c.text));
    }
    PlainWorld missing;
    EXPECT_THAT(testsupport::PanicText([&] { missing.Create(&logic, "nowhere.world"); }),
                HasSubstr("Unable to load world data from file: nowhere.world"));
}

TEST_F(OSimpleWorldTest, ScriptIdsFindTheLowestIndexExactly) {
    testsupport::AddRecordingProto("thing");
    // Two lines share "twin"; "Twin" differs from it only in case.
    auto w = MakeWorld("scene.world", {{"thing", 1, 0, "twin"}, {"thing", 2, 0, "twin"}, {"thing", 3, 0, "Twin"}});
    // The lowest index wins: the first "twin", at x 1.
    EXPECT_EQ(w->GetEntity("twin")->Pos.x, 1.0f);
    EXPECT_EQ(w->GetEntity("Twin")->Pos.x, 3.0f);
    // Lookup is case-sensitive, so "TWIN" finds nothing and logs the one warning checked below.
    EXPECT_EQ(w->GetEntity("TWIN"), nullptr);
    EXPECT_THAT(setup.log.Warnings(),
                ElementsAre(HasSubstr("ScriptID: 'TWIN' is missing...\n Maybe already deleted or never created?")));
}

// Removed while the world ticks: ticked no more, deleted at the tick's end,
// its index rests five ticks.
TEST_F(OSimpleWorldTest, ARemovedEntityGoesAtTheTickEndAndItsIndexRestsFiveTicks) {
    RecordingProto& log = testsupport::AddRecordingProto("thing");
    auto w = MakeWorld("scene.world", {{"thing", 0, 0, "a"}, {"thing", 0, 0, "b"}});
    w->Tick(10, GAME_TICK_FPS);
    log.Calls.clear();
    w->GetEntity("b")->DelayedDelete();
    EXPECT_EQ(w->PendingDeleteCollection.GetOccupied(), 1);
    w->Tick(11, GAME_TICK_FPS);
    // The delete is recorded before any tick, and "b" is no longer ticked; the pending collection
    // is emptied by the tick's end.
    EXPECT_EQ(log.Calls, (Strings{"b DelayedDelete", "a Tick 11"}));
    EXPECT_EQ(w->PendingDeleteCollection.GetOccupied(), 0);

    const auto create = [&](const char* id) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("thing"));
        desc->ScriptID = id;
        return OEntity::CreateFromDesc(*desc, w.get()).Index;
    };
    // Index 1, freed during tick 11, is still held after tick 14, so "c" takes the fresh index 2.
    w->Tick(14, GAME_TICK_FPS);
    EXPECT_EQ(create("c"), 2);
    w->Tick(15, GAME_TICK_FPS);
    // After tick 15 index 1 is given out again.
    EXPECT_EQ(create("d"), 1);
}

TEST_F(OSimpleWorldTest, LightningReachesEveryEntityInIndexOrder) {
    Strings order;
    testsupport::AddRecordingProto("thing").SharedCalls = &order;
    testsupport::AddRecordingProto("leaf", ENTITY_CLASS_DUMB).SharedCalls = &order;
    auto w = MakeWorld("scene.world", {{"thing", 0, 0, "a"}, {"leaf", 0, 0, "b"}});
    order.clear();
    w->SetLightningToAllEntities("flash");
    // The object "a" at index 0 comes before the dumb "b" at index 1.
    EXPECT_EQ(order, (Strings{"a SetLightning flash", "b SetLightning flash"}));
}

// Outside game play there are no game variables to choose a texture group:
// the entity shows its pictures and the data gets one note per prototype.
TEST_F(OSimpleWorldTest, ATextureGroupWithoutGameVariablesLoadsTheImagesWithOneWarning) {
    data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
    data.WriteModel("pic", "<sprite id=\"base\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" offset_x=\"0\" offset_y=\"0\"/>");
    // "other" matches the game's texture group 3 but is never placed; it only adds a prototype of
    // another group.
    for (const auto& [name, group] : {std::pair{"plain", -1}, {"grouped", 2}, {"other", 3}})
        MakeProto<ODumbProto>(name, "<general class=\"ODumbProto\" model=\"pic\" model_collection_id=\"1\" layer=\"0\" "
                                    "texture_group=\"" + std::to_string(group) + "\"/>");
    const std::vector<sEntityLine> lines = {{"plain", 0, 0, "p"}, {"grouped", 0, 0, "g1"}, {"grouped", 0, 0, "g2"}};

    // With group 3 selected, "p" (group -1) shows its picture while "g1" (group 2) keeps the dummy
    // image.
    OVariables::G()->ScriptVariables.TextureGroup = 3;
    {
        // Scoped so that this world is gone before the variables are deleted.
        auto inPlay = MakeWorld("play.world", lines);
        EXPECT_EQ((std::vector<bool>{ImagesLoaded(inPlay->GetEntity("p")), ImagesLoaded(inPlay->GetEntity("g1"))}),
                  (std::vector<bool>{true, false}));
    }
    OVariables::Delete();
    auto w = MakeWorld("menu.world", lines);
    EXPECT_TRUE(ImagesLoaded(w->GetEntity("p")) && ImagesLoaded(w->GetEntity("g1")) && ImagesLoaded(w->GetEntity("g2")));
    // Two entities use "grouped", yet there is one warning, since the note is logged once per
    // prototype.
    EXPECT_THAT(setup.log.Warnings(), ElementsAre(HasSubstr("Prototype 'grouped'")));
    w->Tick(0, GAME_TICK_FPS);
    w.reset();
    // The variables are made again only after the menu world is reset, so its tick and teardown
    // also run without them.
    OVariables::New();
}

}  // namespace
