/*
 * Tests OProtoCatalog on a WorldFixture's data folder. It covers building the prototype index from
 * protos/protos_ce.xml, and loading one prototype per LoadOneProto call until ProtosLoaded is set.
 * It also covers the warnings and panics for bad or missing input, and reference counting of
 * prototype resources through descriptions and resource blocks. Catalogue files are written first,
 * and Create runs before any LoadOneProto. Recording prototypes added with AddProto let the tests
 * watch each resource load and its reference count, and shut-down is checked by deleting the
 * catalogue and making a new one.
 */
#include "game/entity/OProtoCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resourcemanager/OResourceManager.h"
#include "tests/game/world/PanicText.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::CatalogueXml;
using testsupport::ProtoXml;

// Records whether models would take the placeholder image while its
// resources load.
class PlaceholderProbe : public testsupport::RecordingProto {
public:
    PlaceholderProbe() : RecordingProto(ENTITY_CLASS_DUMB, "probe") {}
    // Notes the resource manager's placeholder switch at the moment of each load, then lets the
    // base class keep counting.
    void AddRefResourcesLoaded() override {
        PlaceholderOnLoad.push_back(OResourceManager::G()->UseDummyImages);
        RecordingProto::AddRefResourcesLoaded();
    }
    // One entry per resource load, in order.
    std::vector<bool> PlaceholderOnLoad;
};

class OProtoCatalogTest : public testsupport::WorldFixture {
protected:
    // Writes the catalogue and loads it through to the end: the answers of
    // LoadOneProto in order.
    std::vector<bool> LoadCatalogue(const std::vector<std::string>& paths) {
        data.Write("protos/protos_ce.xml", CatalogueXml(paths));
        OProtoCatalog* catalogue = OProtoCatalog::G();
        catalogue->Create();
        // Each call answers whether entries remain; the loop stops on ProtosLoaded, so the final
        // false answer is still collected.
        std::vector<bool> answers;
        while (!catalogue->ProtosLoaded) answers.push_back(catalogue->LoadOneProto());
        return answers;
    }
    // Copies the entry for that name, or returns a default sProtoID when there is none; checking
    // contains first keeps operator[] from inserting an empty entry.
    static OProtoCatalog::sProtoID Entry(const std::string& name) {
        auto& protos = OProtoCatalog::G()->ProtoCollection;
        return protos.contains(name) ? protos[name] : OProtoCatalog::sProtoID{};
    }
    // A resources file with one resource block that holds one prototype by name.
    static std::string ResourceFile(const std::string& block, const std::string& proto) {
        return testsupport::XmlFile("resources", "<resource_block id=\"" + block + "\"><proto id=\"" + proto +
                                                     "\"/></resource_block>");
    }
    // Loads just that block: it clears the queue, queues the block, starts loading, and pumps
    // LoadOneResource until it answers false.
    static void LoadBlock(const char* file, const char* block) {
        OResourceManager* resources = OResourceManager::G();
        resources->ClearResourceBlocksToLoad();
        resources->AddResourceBlockToLoad(file, block);
        resources->StartLoading();
        while (resources->LoadOneResource()) {
        }
    }
};

TEST_F(OProtoCatalogTest, EntriesNameTheFileFromItsProtosFolderAndTheProtoByItsBaseName) {
    // A backslash path with a data prefix is accepted: the protos folder is found inside it, and
    // the entry is named by the file's base name.
    data.Write("protos/dumb/leaf.xml", ProtoXml("ODumbProto", "leaf"));
    // Only the last extension is cut, so key.v2.xml is filed as key.v2 while its model stays key.
    data.Write("protos/objects/key.v2.xml", ProtoXml("OObjectProto", "key"));
    EXPECT_EQ(LoadCatalogue({"data\\protos\\dumb\\leaf.xml", "old/protos/objects/key.v2.xml"}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(Entry("leaf").Class, ENTITY_CLASS_DUMB_PROTO);
    ASSERT_NE(Entry("key.v2").Proto, nullptr);
    EXPECT_EQ(Entry("key.v2").Proto->Model, "key");
    // ProtoLoadXmlData is null once every entry is done.
    EXPECT_EQ(OProtoCatalog::G()->ProtoLoadXmlData, nullptr);
    EXPECT_TRUE(setup.log.Warnings().empty());
}

TEST_F(OProtoCatalogTest, OneCallLoadsOneEntryAndTheLastAnswersFalse) {
    std::vector<std::string> paths;
    // 120 entries, each loaded by its own call: 119 calls answer true, and the 120th answers false
    // and only then sets ProtosLoaded.
    for (int32_t i = 0; i < 120; ++i) {
        paths.push_back("protos/many/p" + std::to_string(i) + ".xml");
        data.Write(paths.back(), ProtoXml("OSwarmProto", "m"));
    }
    data.Write("protos/protos_ce.xml", CatalogueXml(paths));
    OProtoCatalog* catalogue = OProtoCatalog::G();
    catalogue->Create();
    EXPECT_EQ(catalogue->GetProtosNum(), 120);
    for (int32_t i = 0; i < 119; ++i) ASSERT_TRUE(catalogue->LoadOneProto()) << i;
    EXPECT_FALSE(catalogue->ProtosLoaded);
    EXPECT_FALSE(catalogue->LoadOneProto());
    EXPECT_TRUE(catalogue->ProtosLoaded);
    EXPECT_EQ(catalogue->ProtoCollection.size(), 120u);
    EXPECT_EQ(Entry("p119").Class, ENTITY_CLASS_SWARM_PROTO);
}

TEST_F(OProtoCatalogTest, BadEntriesAreSkippedWithTheirWarningsAndTheFirstOfANameStays) {
    // Five entries, each taking one call. The first twin stays. elsewhere/twin.xml lacks a protos
    // folder. odd.xml names an unknown class. The second twin is dropped without a warning.
    // missing.xml is reported by its path. Only twin remains, and the last call answers false.
    data.Write("protos/a/twin.xml", ProtoXml("OHiddenObjectProto", "first"));
    data.Write("protos/b/twin.xml", ProtoXml("OObjectProto", "second"));
    data.Write("protos/odd.xml", ProtoXml("OSomethingProto", "odd"));
    // The second twin is made, then deleted: the leak checker sees any leak.
    EXPECT_EQ(LoadCatalogue({"protos/a/twin.xml", "elsewhere/twin.xml", "protos/odd.xml", "protos/b/twin.xml",
                             "protos/missing.xml"}),
              (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(OProtoCatalog::G()->ProtoCollection.size(), 1u);
    EXPECT_EQ(Entry("twin").Class, ENTITY_CLASS_HIDDEN_OBJECT_PROTO);
    EXPECT_EQ(Entry("twin").Proto->Model, "first");
    const std::vector<std::string> warnings = setup.log.Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], HasSubstr("Catalogue entry without a protos folder: elsewhere/twin.xml"));
    EXPECT_THAT(warnings[1], HasSubstr("Unknown Class Type: 'OSomethingProto' in Proto File: 'protos/odd.xml'"));
    EXPECT_THAT(warnings[2], HasSubstr("protos/missing.xml"));
}

TEST_F(OProtoCatalogTest, AnEmptyCatalogueFinishesAtTheFirstCall) {
    // A catalogue with no entries: GetProtosNum is 0, the first call already answers false and
    // finishes, and one warning names the file.
    data.Write("protos/protos_ce.xml", testsupport::XmlFile("protos", ""));
    OProtoCatalog* catalogue = OProtoCatalog::G();
    catalogue->Create();
    EXPECT_EQ(catalogue->GetProtosNum(), 0);
    EXPECT_FALSE(catalogue->LoadOneProto());
    EXPECT_TRUE(catalogue->ProtosLoaded);
    EXPECT_EQ(catalogue->ProtoLoadXmlData, nullptr);
    EXPECT_THAT(setup.log.Warnings(), ElementsAre(HasSubstr("Prototype catalogue protos/protos_ce.xml has no entries")));
}

TEST_F(OProtoCatalogTest, AMissingCatalogueIsFatal) {
    // With no catalogue file written, Create panics with a message naming ProtoLoadXmlData.
    EXPECT_THAT(testsupport::PanicText([] { OProtoCatalog::G()->Create(); }), HasSubstr("ProtoLoadXmlData"));
}

TEST_F(OProtoCatalogTest, TheFirstDescriptionLoadsTheResourcesUnderThePlaceholderSwitch) {
    // The catalogue takes ownership of the probe; the reference kept here stays usable while the
    // catalogue lives.
    auto owned = std::make_unique<PlaceholderProbe>();
    PlaceholderProbe& probe = *owned;
    OProtoCatalog::G()->AddProto(std::move(owned));
    data.Write("resources.xml", ResourceFile("game", "probe"));

    // Only the first description loads the resources, with UseDummyImages true during the load and
    // false afterwards; the second adds neither a load nor a reference.
    std::unique_ptr<OEntity::sDesc> first(OProtoCatalog::G()->CreateDesc("probe"));
    std::unique_ptr<OEntity::sDesc> second(OProtoCatalog::G()->CreateDesc("probe"));
    EXPECT_EQ(probe.PlaceholderOnLoad, std::vector<bool>{true});
    EXPECT_FALSE(OResourceManager::G()->UseDummyImages);
    EXPECT_EQ(probe.ResourcesLoadedRefCount, 1);
    // The block naming the probe adds one reference and unloading takes it back, so the count goes
    // 1, then 2, then 1.
    LoadBlock("resources.xml", "game");
    EXPECT_EQ(probe.ResourcesLoadedRefCount, 2);
    OResourceManager::G()->UnloadResourceBlock("game", "resources.xml");
    EXPECT_EQ(probe.ResourcesLoadedRefCount, 1);

    // Apart from the prototype, a description carries defaults: an invalid layer, collection 0,
    // shown, and no script or transformation ID.
    EXPECT_EQ(second->Proto, &probe);
    EXPECT_EQ(second->Layer, INVALID_LAYER);
    EXPECT_EQ(second->ModelCollectionID, 0);
    EXPECT_FALSE(second->Hidden);
    EXPECT_TRUE(second->ScriptID.empty() && second->TransformationID.empty());
}

TEST_F(OProtoCatalogTest, UnknownNamesAreFatalExceptOnRelease) {
    // The unary plus turns each captureless lambda into a plain function pointer, so both share
    // one type in the braced list.
    for (const auto& call : {+[] { delete OProtoCatalog::G()->CreateDesc("nobody"); },
                             +[] { OProtoCatalog::G()->LoadResource("nobody"); }})
        EXPECT_THAT(testsupport::PanicText(call), HasSubstr("No prototype found for 'nobody'"));
    // Releasing an unknown name neither panics nor warns.
    OProtoCatalog::G()->ReleaseResource("nobody");
    EXPECT_TRUE(setup.log.Warnings().empty());
}

TEST_F(OProtoCatalogTest, ShutDownReleasesTheGameBlockAndWarnsAboutOtherBlocksStillHoldingAPrototype) {
    // door sits in the game block and lamp in the menu block; each is also loaded once by its
    // first description.
    OProtoCatalog::G()->AddProto(std::make_unique<testsupport::RecordingProto>(ENTITY_CLASS_OBJECT, "door"));
    OProtoCatalog::G()->AddProto(std::make_unique<testsupport::RecordingProto>(ENTITY_CLASS_OBJECT, "lamp"));
    data.Write("map.xml", ResourceFile("game", "door"));
    data.Write("menu.xml", ResourceFile("menu", "lamp"));
    delete OProtoCatalog::G()->CreateDesc("door");
    delete OProtoCatalog::G()->CreateDesc("lamp");
    LoadBlock("map.xml", "game");
    LoadBlock("menu.xml", "menu");
    // Naming map.xml as the game resource file is what lets shut-down release its block.
    OResourceManager::G()->GameResourceFile = "map.xml";

    // Deleting the catalogue empties GameResourceFile and unloads the game block. lamp is still
    // held by its first load plus the menu block, so it is reported with a count of 2.
    OProtoCatalog::Delete();
    EXPECT_TRUE(OResourceManager::G()->GameResourceFile.empty());
    EXPECT_EQ(OResourceManager::G()->FindLoadedResourceBlock("map.xml", "game"), -1);
    EXPECT_THAT(setup.log.Warnings(), ElementsAre(HasSubstr("Prototype lamp still referenced 2 times at shut-down")));
    // Makes a fresh catalogue, since this test deleted the one in use.
    OProtoCatalog::New();
}

}  // namespace
