/*
 * Exercises the entity prototypes against models written into the test data folder. Each test
 * writes pixel maps or nodes, builds a prototype from a general element with MakeProto, loads it,
 * and compares the result with what the model and XML hold: element indices, loaded-model counts,
 * parsed keys, warnings or panics. A load goes through the prototype catalog or
 * AddRefResourcesLoaded, and Release undoes it. The fixture helpers read the resolved indices back
 * from the engine's model prototype.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IModel.h"
#include "engine/_include/IModelProto.h"
#include "engine/main/OEngine.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/entity/OObjectProto.h"
#include "game/entity/OSwarmProto.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

// A 4 x 4 pixel map element with the given id; the tests need only the element to exist under that
// id.
std::string PixelMap(const std::string& id) { return "<pixel_map id=\"" + id + "\" w=\"4\" h=\"4\"/>"; }

// The general element of a prototype file: the class name plus raw attribute text, which the
// caller supplies already quoted.
std::string General(const std::string& protoClass, const std::string& attributes) {
    return "<general class=\"" + protoClass + "\" " + attributes + "/>";
}

class OEntityProtoTest : public testsupport::WorldFixture {
protected:
    // The element index of the model prototype the prototype loaded.
    static int32_t Idx(const OEntityProto& proto, const char* id) {
        // Resolves the id in the engine's model prototype at the prototype's ModelProtoIdx, so it
        // answers only while that model is loaded.
        return gEngine->GetModelProto(proto.ModelProtoIdx)->GetElementIdx(id);
    }
    // Number of occupied slots in the engine's model prototype collection; the tests watch it to
    // see whether a load or release created or freed a model.
    static int32_t LoadedModels() { return OEngine::G()->ModelProtoCollection.GetOccupied(); }
    // Flattens every map and node index of an object prototype into one vector, so a whole load
    // can be compared at once, as in the release-and-reload test.
    static std::vector<int32_t> Indices(const OObjectProto& proto) {
        const OObjectProto::sMapIndices& m = proto.MapIndices;
        return {m.BaseMapIdx,         m.LightMapIdx,          m.Light2MapIdx,         m.LightningMapIdx,
                m.RelocateNodeIdx,    m.RelocateBaseMapIdx,   m.RelocateLightMapIdx,  m.RelocateLight2MapIdx,
                m.RelocateLightningMapIdx, m.HintNodeIdx,     m.SelectionMapIdx,      m.EffectMaskMapIdx};
    }
    static std::vector<int32_t> Indices(const ODumbProto& proto) {
        const ODumbProto::sMapIndices& m = proto.MapIndices;
        // Fixed indices come first, then each rain drop map in order, so the vector grows with the
        // number of drops found.
        std::vector<int32_t> all = {m.BaseMapIdx, m.BaseP2MapIdx, m.LightMapIdx, m.Light2MapIdx, m.LightningMapIdx};
        all.insert(all.end(), m.RainDropMaps.begin(), m.RainDropMaps.end());
        return all;
    }
    // Asks the catalog for a description of the prototype by name and discards it at once; the
    // tests rely on this request to load the model and fill MapIndices.
    static void Load(OEntityProto& proto) { delete OProtoCatalog::G()->CreateDesc(proto.Name.c_str()); }
};

TEST_F(OEntityProtoTest, RainDropMapsStopAtTheFirstMissingNumber) {
    // Drops 01, 02 and 04 exist but 03 does not, so the search stops after 02 and 04 is never
    // reached; the model has no light map, which leaves LightMapIdx at -1.
    data.WriteModel("rain", PixelMap("base") + PixelMap("rain_drop_ground_01") + PixelMap("rain_drop_ground_02") +
                                PixelMap("rain_drop_ground_04"));
    ODumbProto& proto = MakeProto<ODumbProto>("rain", General("ODumbProto", "model=\"rain\" model_collection_id=\"1\" layer=\"0\""));
    Load(proto);
    std::vector<int32_t> maps(proto.MapIndices.RainDropMaps.begin(), proto.MapIndices.RainDropMaps.end());
    EXPECT_EQ(maps, (std::vector<int32_t>{Idx(proto, "rain_drop_ground_01"), Idx(proto, "rain_drop_ground_02")}));
    EXPECT_EQ(int32_t(proto.MapIndices.BaseMapIdx), Idx(proto, "base"));
    EXPECT_EQ(int32_t(proto.MapIndices.LightMapIdx), -1);
}

TEST_F(OEntityProtoTest, AMissingDragLookOrEffectMaskTakesItsCounterpart) {
    // The lever has a relocate node and relocate_light, but no relocate_base, no relocate_light2
    // and no effect_mask; the masked model has its own effect_mask.
    data.WriteModel("lever", PixelMap("base") + PixelMap("light") + PixelMap("relocate_light") + PixelMap("selection") +
                                 "<node id=\"relocate\" x=\"0\" y=\"0\" dir=\"0\"/>");
    data.WriteModel("masked", PixelMap("base") + PixelMap("selection") + PixelMap("effect_mask"));
    const std::string placement = "model_collection_id=\"2\" layer=\"1\"";
    OObjectProto& lever = MakeProto<OObjectProto>("lever", General("OObjectProto", "model=\"lever\" " + placement));
    OObjectProto& masked = MakeProto<OObjectProto>("masked", General("OObjectProto", "model=\"masked\" " + placement));
    Load(lever);
    Load(masked);
    const OObjectProto::sMapIndices& m = lever.MapIndices;
    // The missing relocate base takes the base map's index, while the absent relocate_light2 stays
    // -1.
    EXPECT_EQ(int32_t(m.RelocateBaseMapIdx), Idx(lever, "base"));
    EXPECT_EQ(int32_t(m.RelocateLightMapIdx), Idx(lever, "relocate_light"));
    EXPECT_EQ(int32_t(m.RelocateLight2MapIdx), -1);
    EXPECT_EQ(int32_t(m.RelocateNodeIdx), Idx(lever, "relocate"));
    // With no effect_mask element, the mask takes the selection's index; the masked model, which
    // has one, keeps its own index, distinct from its selection.
    EXPECT_EQ(int32_t(m.EffectMaskMapIdx), Idx(lever, "selection"));
    EXPECT_EQ(int32_t(masked.MapIndices.EffectMaskMapIdx), Idx(masked, "effect_mask"));
    EXPECT_NE(masked.MapIndices.EffectMaskMapIdx, masked.MapIndices.SelectionMapIdx);
}

TEST_F(OEntityProtoTest, ReleasingAndLoadingAgainKeepsEveryIndex) {
    data.WriteModel("lever", PixelMap("light2") + PixelMap("base") + PixelMap("selection") + PixelMap("hint"));
    data.WriteModel("rain", PixelMap("lightning") + PixelMap("rain_drop_ground_01") + PixelMap("base_p2"));
    OObjectProto& lever =
        MakeProto<OObjectProto>("lever", General("OObjectProto", "model=\"lever\" model_collection_id=\"2\" layer=\"1\""));
    ODumbProto& rain =
        MakeProto<ODumbProto>("rain", General("ODumbProto", "model=\"rain\" model_collection_id=\"2\" layer=\"1\""));
    // Loads each prototype once, with a single reference.
    lever.AddRefResourcesLoaded();
    rain.AddRefResourcesLoaded();
    const std::vector<int32_t> leverFirst = Indices(lever), rainFirst = Indices(rain);
    // Releasing the only reference frees the model and resets ModelProtoIdx to -1, leaving no
    // model loaded.
    lever.Release();
    rain.Release();
    EXPECT_EQ(int32_t(lever.ModelProtoIdx), -1);
    EXPECT_EQ(LoadedModels(), 0);
    // A second load must resolve to the same element indices as the first.
    lever.AddRefResourcesLoaded();
    rain.AddRefResourcesLoaded();
    EXPECT_EQ(Indices(lever), leverFirst);
    EXPECT_EQ(Indices(rain), rainFirst);
    // The rain model has only rain_drop_ground_01, so there is exactly one drop map.
    EXPECT_EQ(rain.MapIndices.RainDropMaps.size(), 1u);
}

TEST_F(OEntityProtoTest, OnlyTheFirstReferenceLoadsAndEachPrototypeLoadsItsOwnModel) {
    data.WriteModel("shared", PixelMap("base"));
    const std::string general = General("ODumbProto", "model=\"shared\" model_collection_id=\"1\" layer=\"0\"");
    ODumbProto& first = MakeProto<ODumbProto>("first", general);
    ODumbProto& second = MakeProto<ODumbProto>("second", general);
    // Two references on one prototype load its model once; the second prototype names the same
    // model file but still gets its own model prototype, so the count goes to 2 with distinct
    // indices.
    first.AddRefResourcesLoaded();
    first.AddRefResourcesLoaded();
    EXPECT_EQ(LoadedModels(), 1);
    second.AddRefResourcesLoaded();
    EXPECT_EQ(LoadedModels(), 2);
    EXPECT_NE(first.ModelProtoIdx, second.ModelProtoIdx);
    // One Release of two references keeps the model; only the second Release frees it.
    first.Release();
    EXPECT_EQ(LoadedModels(), 2);
    first.Release();
    second.Release();
    EXPECT_EQ(LoadedModels(), 0);
}

TEST_F(OEntityProtoTest, KeysTakeTheirValuesOrDefaults) {
    data.WriteModel("m", PixelMap("base"));
    // Every key given: collection 2, layer -3, texture group 4 and self destruction after 2.5
    // seconds.
    const ODumbProto& dumb = MakeProto<ODumbProto>(
        "dumb", General("ODumbProto", "model=\"m\" model_collection_id=\"2\" layer=\"-3\" texture_group=\"4\"") +
                    "<attributes self_destruction_in_sec=\"2.5\"/>");
    // The plain prototype leaves out texture_group and the attributes element; collection 10 and
    // layer 9999 are accepted.
    const ODumbProto& plain =
        MakeProto<ODumbProto>("plain", General("ODumbProto", "model=\"m\" model_collection_id=\"10\" layer=\"9999\""));
    // A non-numeric texture_group ("x") ends as -1, the same as an absent one.
    const OObjectProto& object = MakeProto<OObjectProto>(
        "object", General("OObjectProto", "model=\"m\" model_collection_id=\"1\" layer=\"0\" texture_group=\"x\" "
                                          "use_background_effect_star_hog=\"TRUE\" fixed_angle_rotation_degree=\"15\""));
    const OHiddenObjectProto& hidden = MakeProto<OHiddenObjectProto>(
        "hidden", General("OHiddenObjectProto", "model=\"m\" model_collection_id=\"3\" layer=\"2\" texture_group=\"5\""));
    // The swarm gives no collection or layer; its timer keys are absent and take 5 and 0.
    const OSwarmProto& swarm = MakeProto<OSwarmProto>(
        "swarm", General("OSwarmProto", "model=\"m\"") +
                     "<attributes fly_to_random_flower_nearby=\"1\" num_members=\"7\" num_members_rnd_radius_in_percent=\"20\"/>");
    // None of the five prototypes logs a warning, including those with absent optional keys or a
    // non-numeric texture group.
    EXPECT_TRUE(setup.log.Warnings().empty());

    EXPECT_EQ(dumb.Class, ENTITY_CLASS_DUMB_PROTO);
    EXPECT_EQ(dumb.Model, "m");
    EXPECT_EQ(dumb.ModelCollectionID, 2);
    EXPECT_EQ(dumb.Layer, -3);
    EXPECT_EQ(dumb.TextureGroup, 4);
    EXPECT_FLOAT_EQ(dumb.SelfDestructionInSec, 2.5f);
    EXPECT_EQ(plain.TextureGroup, -1);
    EXPECT_EQ(plain.SelfDestructionInSec, 0.0f);
    EXPECT_EQ(object.TextureGroup, -1);
    EXPECT_TRUE(object.UseBackgroundEffectStarHog);
    EXPECT_FLOAT_EQ(object.FixedAngleRotationDegree, 15.0f);
    EXPECT_EQ(hidden.ModelCollectionID, 3);
    EXPECT_EQ(hidden.TextureGroup, -1);
    EXPECT_TRUE(swarm.FlyToRandomFlowerNearby);
    EXPECT_EQ(swarm.FlyToRandomFlowerNearbyTimer, 5);
    EXPECT_EQ(swarm.FlyToRandomFlowerNearbyTimerRndRadiusInPercent, 0);
    EXPECT_EQ(swarm.NumMembers, 7);
    EXPECT_EQ(swarm.NumMembersRndRadiusInPercent, 20);
}

TEST_F(OEntityProtoTest, MissingReportedKeysAndElementsWarn) {
    // A file with no general element warns once, naming the element and the file path under
    // protos/.
    MakeProto<OSwarmProto>("lonely", "<attributes num_members=\"2\" num_members_rnd_radius_in_percent=\"0\"/>");
    EXPECT_THAT(setup.log.Warnings(), ElementsAre(HasSubstr("Element Name: general missing from XML file: protos/lonely.xml")));
    // A swarm with no attributes element warns for that element.
    MakeProto<OSwarmProto>("bare", General("OSwarmProto", "model=\"m\""));
    EXPECT_THAT(setup.log.Warnings().back(), HasSubstr("Element Name: attributes missing from XML file: protos/bare.xml"));
    // The earlier warnings stay in the log, so only those logged from here on are checked.
    const size_t before = setup.log.Warnings().size();
    MakeProto<ODumbProto>("nameless", General("ODumbProto", "model_collection_id=\"1\" layer=\"x\""));
    const Strings warnings = setup.log.Warnings();
    // A missing model and a non-numeric layer each warn, in this order.
    EXPECT_THAT(Strings(warnings.begin() + before, warnings.end()),
                ElementsAre(HasSubstr("Attribute: model missing from XML file: protos/nameless.xml, Element: general"),
                            HasSubstr("Attribute: layer has wrong type in XML file: protos/nameless.xml, Element: general")));
}

TEST_F(OEntityProtoTest, ACollectionOrLayerOutOfRangeIsFatal) {
    // Each case pairs attributes with the assertion text its panic must contain: collections 0 and
    // 11 are out of range, as are layers -10000 and 10000.
    const struct {
        const char* attributes;
        const char* assertion;
    } kCases[] = {
        {"model_collection_id=\"0\" layer=\"0\"", "ModelCollectionID > IScene::MODEL_COLLECTION_INVALID"},
        {"model_collection_id=\"11\" layer=\"0\"", "ModelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX"},
        {"model_collection_id=\"1\" layer=\"-10000\"", "MIN_LAYER <= Layer && Layer <= MAX_LAYER"},
        {"model_collection_id=\"1\" layer=\"10000\"", "MIN_LAYER <= Layer && Layer <= MAX_LAYER"},
    };
    int32_t n = 0;
    for (const auto& c : kCases) {
        // Each case makes a prototype with its own name, p0 to p3.
        const std::string name = "p" + std::to_string(n++);
        // PanicText runs the lambda and returns the panic message, which must contain the failed
        // assertion; the attributes are streamed in to tell failing cases apart.
        EXPECT_THAT(testsupport::PanicText([&] {
                        MakeProto<OHiddenObjectProto>(name, General("OHiddenObjectProto", std::string("model=\"m\" ") + c.attributes));
                    }),
                    HasSubstr(c.assertion))
            << c.attributes;
    }
}

TEST_F(OEntityProtoTest, AModelThatCannotBeLoadedLeavesNoIndicesAndNoEntity) {
    // No model named nothing is written to the data folder.
    ODumbProto& ghost =
        MakeProto<ODumbProto>("ghost", General("ODumbProto", "model=\"nothing\" model_collection_id=\"1\" layer=\"0\""));
    // Creating the description tries to load the model and only warns; the description still comes
    // back, and the unique_ptr here owns it.
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("ghost"));
    EXPECT_THAT(setup.log.Warnings().back(), HasSubstr("Model 'nothing' of prototype 'ghost' cannot be loaded"));
    EXPECT_EQ(int32_t(ghost.ModelProtoIdx), -1);
    // Five -1 values: base, base_p2, light, light2 and lightning, with no rain drop maps appended.
    EXPECT_EQ(Indices(ghost), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    // Building an entity from that description is fatal, with the same message the warning gave.
    EXPECT_THAT(testsupport::PanicText([&] { OEntity::CreateFromDesc(*desc, world.get()); }),
                HasSubstr("Model 'nothing' of prototype 'ghost' cannot be loaded"));
}

TEST_F(OEntityProtoTest, EachClassMakesItsOwnKindOfEntity) {
    // One model is shared by all four prototypes.
    data.WriteModel("m", PixelMap("base") + PixelMap("found") + PixelMap("fly_dir135"));
    const std::string placement = "model=\"m\" model_collection_id=\"1\" layer=\"0\"";
    MakeProto<ODumbProto>("dumb", General("ODumbProto", placement));
    MakeProto<OObjectProto>("object", General("OObjectProto", placement));
    MakeProto<OHiddenObjectProto>("hidden", General("OHiddenObjectProto", placement));
    // The swarm prototype has only a model name and its attributes element.
    MakeProto<OSwarmProto>("swarm", General("OSwarmProto", "model=\"m\"") + "<attributes num_members=\"1\" num_members_rnd_radius_in_percent=\"0\"/>");
    const struct {
        const char* proto;
        int32_t entityClass;
        EntityState state;
        bool model;
    } kCases[] = {{"dumb", ENTITY_CLASS_DUMB, ENTITY_STATE_INVALID, true},
                  {"object", ENTITY_CLASS_OBJECT, ENTITY_STATE_NOT_CLICKABLE, true},
                  {"hidden", ENTITY_CLASS_HIDDEN_OBJECT, ENTITY_STATE_NOT_CLICKABLE, true},
                  {"swarm", ENTITY_CLASS_SWARM, ENTITY_STATE_INVALID, false}};
    for (const auto& c : kCases) {
        // Each entity is made at (3, 4), with its prototype name as script ID.
        OEntity* entity = Create(c.proto, OVector2(3, 4), c.proto);
        ASSERT_NE(entity, nullptr) << c.proto;
        EXPECT_EQ(entity->EntityID.Class, c.entityClass);
        EXPECT_EQ(entity->State, c.state);
        // Only the swarm entity ends up without a model.
        EXPECT_EQ(entity->Model != nullptr, c.model);
        EXPECT_EQ(entity->Pos, OVector2(3, 4));
        EXPECT_EQ(entity->LastTick, 0u) << "ticked once when created";
    }
    // The dumb entity goes to the dumb collection; the object, hidden object and swarm entities
    // share the entity collection, three in all.
    EXPECT_EQ(world->DumbCollection.GetOccupied(), 1);
    EXPECT_EQ(world->EntityCollection.GetOccupied(), 3);
}

using OEntityProtoDeathTest = OEntityProtoTest;

TEST_F(OEntityProtoDeathTest, TheDestructorGivesUpOneReferenceAndDiesWithAnother) {
    data.WriteModel("m", PixelMap("base"));
    // A prototype built directly, not through the catalog, with only its model name set.
    auto once = std::make_unique<ODumbProto>("once");
    once->Model = "m";
    once->AddRefResourcesLoaded();
    EXPECT_EQ(LoadedModels(), 1);
    // Destroying it while it holds one reference frees the model.
    once.reset();
    EXPECT_EQ(LoadedModels(), 0);

    auto twice = std::make_unique<ODumbProto>("twice");
    twice->Model = "m";
    twice->AddRefResourcesLoaded();
    twice->AddRefResourcesLoaded();
    // With two references the destructor exits the process with code 1; EXPECT_EXIT runs the reset
    // in a child process, so in this process twice still holds both references.
    EXPECT_EXIT(twice.reset(), ::testing::ExitedWithCode(1), "");
    // One Release leaves a single reference, which the destructor gives up at the end of the test.
    twice->Release();
}

}  // namespace
