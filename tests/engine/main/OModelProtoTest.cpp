#include "engine/main/OModelProto.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/_include/CreateEngine.h"
#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/modelparts/ONodeProto.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/OEngine.h"
#include "tests/support/Death.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

using Element = OModelProto::sModelProtoElement;

// What a test knows of one element: id, kind and the index of its parent
// (-1 for the root).
struct sRow {
    std::string id;
    int32_t type;
    int32_t parent;
    bool operator==(const sRow& o) const { return id == o.id && type == o.type && parent == o.parent; }
};

std::ostream& operator<<(std::ostream& out, const sRow& row) {
    return out << "{" << row.id << ", " << row.type << ", " << row.parent << "}";
}

// The element table in index order; also checks that every record knows
// its own slot and that no slot is free.
std::vector<sRow> Rows(const OModelProto& proto) {
    const auto& elements = proto.GetElementCollection();
    EXPECT_EQ(elements.GetOccupied(), elements.GetSize());
    std::vector<sRow> rows;
    for (int32_t i = 0; i < elements.GetSize(); ++i) {
        const Element* element = elements[i];
        EXPECT_EQ(element->index, i);
        rows.push_back({element->id, element->type, element->GetParent() ? element->GetParent()->index : -1});
    }
    return rows;
}

constexpr int32_t kRoot = MODEL_PROTO_ELEMENT_ROOT, kDummy = MODEL_PROTO_ELEMENT_DUMMY,
                  kNode = MODEL_PROTO_ELEMENT_NODE, kMap = MODEL_PROTO_ELEMENT_MAP,
                  kPixelMap = MODEL_PROTO_ELEMENT_PIXEL_MAP;

class OModelProtoTest : public ::testing::Test {
protected:
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
};

TEST_F(OModelProtoTest, ElementsTakeTheirDocumentPositionsBelowTheirEnclosingElement) {
    data.WriteModel("chest",
                    "<dummy id=\"group\">\n"
                    "  <!-- the lid -->\n"
                    "  <node id=\"a\" x=\"1\" y=\"2\" dir=\"0\"/>\n"
                    "  text between\n"
                    "  <map id=\"b\" pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"1\"/>\n"
                    "</dummy>\n"
                    "<node id=\"pivot\" x=\"5\" y=\"6\" dir=\"0\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("chest"));
    EXPECT_EQ(proto.GetName(), "chest");
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{
                               {"root", kRoot, -1}, {"group", kDummy, 0}, {"a", kNode, 1}, {"b", kMap, 1},
                               {"pivot", kNode, 0}}));
    // The parts read their elements.
    const auto& elements = proto.GetElementCollection();
    EXPECT_EQ(static_cast<OModelProto::sNodeProtoData*>(elements[4])->nodeProto->x, 5.0f);
    EXPECT_EQ(static_cast<OModelProto::sMapProtoData*>(elements[3])->mapProto->Cells.size(), 1u);
    // The newest child heads the child list.
    EXPECT_EQ(elements[1]->GetFirstChild(), elements[3]);
    EXPECT_EQ(elements[1]->GetLastChild(), elements[2]);
    EXPECT_FALSE(log.Contains("WARNING"));
}

TEST_F(OModelProtoTest, NestingThreeDeepKeepsPreOrder) {
    data.WriteModel("tower",
                    "<dummy id=\"d1\"><dummy id=\"d2\"><dummy id=\"d3\">"
                    "<pixel_map id=\"p\" w=\"4\" h=\"4\"/></dummy>"
                    "<dummy id=\"d3b\"/></dummy></dummy>"
                    "<dummy id=\"after\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("tower"));
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1},
                                              {"d1", kDummy, 0},
                                              {"d2", kDummy, 1},
                                              {"d3", kDummy, 2},
                                              {"p", kPixelMap, 3},
                                              {"d3b", kDummy, 2},
                                              {"after", kDummy, 0}}));
    const auto* pixelMap = static_cast<OModelProto::sPixelMapProtoData*>(proto.GetElementCollection()[4]);
    EXPECT_EQ(pixelMap->pixelMapProto->Width, 4);
}

TEST_F(OModelProtoTest, ElementIdsAreFoundExactlyAndFirst) {
    data.WriteModel("ids", "<dummy id=\"Door\"/><dummy id=\"knob\"/><dummy id=\"Door\"/><dummy/><dummy id=\"root\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("ids"));
    const struct {
        const char* id;
        int32_t index;
    } kCases[] = {{"root", 0}, {"Door", 1}, {"knob", 2}, {"", 4}, {"door", -1}, {"DOOR", -1}, {"Doo", -1},
                  {"handle", -1}};
    for (const auto& c : kCases) EXPECT_EQ(int32_t(proto.GetElementIdx(c.id)), c.index) << c.id;
}

TEST_F(OModelProtoTest, AnUnknownElementIsSkippedWithItsChildren) {
    data.WriteModel("odd",
                    "<dummy id=\"a\"/>"
                    "<Dummy id=\"wrong case\"><dummy id=\"inner\"><node id=\"deep\"/></dummy></Dummy>"
                    "<node id=\"b\" x=\"0\" y=\"0\" dir=\"0\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("odd"));
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"a", kDummy, 0}, {"b", kNode, 0}}));
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("WARNING") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("Unknown element: Dummy"));
}

TEST_F(OModelProtoTest, ThousandsOfSiblingsLoad) {
    constexpr int32_t kCount = 20000;
    std::string body;
    for (int32_t i = 0; i < kCount; ++i) body += "<dummy id=\"e" + std::to_string(i) + "\"/>";
    data.WriteModel("crowd", body);
    OModelProto proto;
    ASSERT_TRUE(proto.Load("crowd"));
    EXPECT_EQ(proto.GetElementCollection().GetOccupied(), kCount + 1);
    EXPECT_EQ(int32_t(proto.GetElementIdx("e19999")), kCount);
}

TEST_F(OModelProtoTest, FilesWithoutElementsDoNotLoadAndLeaveNothingCached) {
    OModelProto missing;
    EXPECT_FALSE(missing.Load("nowhere"));
    EXPECT_EQ(missing.GetElementCollection().GetOccupied(), 0);

    data.Write("models/other.model", "<scene><dummy id=\"a\"/></scene>");
    OModelProto wrongRoot;
    EXPECT_FALSE(wrongRoot.Load("other"));

    data.WriteModel("empty", "");
    OModelProto empty;
    EXPECT_FALSE(empty.Load("empty"));
    EXPECT_EQ(empty.GetElementCollection().GetOccupied(), 0);
    EXPECT_TRUE(log.Contains("There is only a root Element in this XML file: models/empty.model"));
    // The empty document was dropped from the cache, so the new file is read.
    data.WriteModel("empty", "<dummy id=\"now\"/>");
    OModelProto filled;
    EXPECT_TRUE(filled.Load("empty"));
    EXPECT_EQ(int32_t(filled.GetElementIdx("now")), 1);
}

TEST_F(OModelProtoTest, CreateTakesTheGivenElementAsTheOnlyTopLevelElement) {
    TiXmlDocument document;
    document.Parse("<gui><dummy id=\"button\"><node id=\"pivot\" x=\"1\" y=\"1\" dir=\"0\"/></dummy>"
                   "<dummy id=\"not read\"/></gui>");
    OModelProto proto;
    proto.Create("gui/button", OXmlDataElement("gui/main.gui", document.RootElement()->FirstChildElement()));
    EXPECT_EQ(proto.GetName(), "gui/button");
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"button", kDummy, 0}, {"pivot", kNode, 1}}));

    OModelProto odd;
    odd.Create("odd", OXmlDataElement("gui/main.gui", document.RootElement()));
    EXPECT_EQ(Rows(odd), (std::vector<sRow>{{"root", kRoot, -1}}));
    EXPECT_TRUE(log.Contains("Unknown element: gui"));
}

using OModelProtoDeathTest = OModelProtoTest;

TEST_F(OModelProtoDeathTest, APrototypeLoadsOnce) {
    data.WriteModel("once", "<dummy/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("once"));
    EXPECT_PANIC(proto.Load("once"), "Assertion -> ElementCollection.GetOccupied\\(\\) == 0 <- failed");
}

// The engine shares loaded prototypes through its collection.
class OModelProtoEngineTest : public ::testing::Test {
protected:
    testsupport::EngineTestSetup setup;
    testsupport::ModelDataFolder data{false};
};

TEST_F(OModelProtoEngineTest, LoadedPrototypesAreSharedByNameAndDeletedWithTheLastRelease) {
    data.WriteModel("Door", "<dummy id=\"frame\"><pixel_map id=\"hit\" w=\"3\" h=\"3\"/></dummy>");
    CreateEngine(testsupport::EngineTestSetup::Params());
    OEngine* engine = OEngine::G();

    OIdx first, again, missing = 7;
    engine->LoadModelProto(first, "Door", true);
    ASSERT_TRUE(first.IsValid());
    IModelProto* proto = engine->GetModelProto(first);
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(int32_t(proto->GetElementIdx("hit")), 2);
    engine->LoadModelProto(again, "dOOR", true);
    EXPECT_EQ(int32_t(again), int32_t(first));
    EXPECT_EQ(engine->ModelProtoCollection[first]->GetRefCount(), 2);

    engine->LoadModelProto(missing, "window", true);
    EXPECT_EQ(int32_t(missing), -1);
    EXPECT_EQ(engine->ModelProtoCollection.GetOccupied(), 1);

    const OIdx slot = first;
    engine->ReleaseModelProto(first);
    EXPECT_EQ(engine->GetModelProto(slot), proto);
    engine->ReleaseModelProto(again);
    EXPECT_EQ(engine->GetModelProto(slot), nullptr);
    EXPECT_EQ(engine->ModelProtoCollection.GetOccupied(), 0);
}

}  // namespace
