/*
 * Tests how OModelProto builds its element table from model files, or from one XML element passed
 * to Create, and how the engine shares loaded prototypes. Each test writes model text into a
 * temporary data folder, loads it and compares the table row by row through Rows. The table starts
 * with a root record at index 0, followed by the document's known elements in pre-order, each
 * linked to the index of its enclosing element. Every kind of element gets its own record type
 * with a part that reads the element's attributes. Other tests check id lookup, the skipping of
 * unknown elements, files that fail to load, a second Load on the same prototype, and name-based
 * sharing with reference counts in the engine's collection.
 */
#include "engine/main/OModelProto.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/_include/CreateEngine.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/modelparts/ONodeProto.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/OEngine.h"
#include "engine/video/OVideoSystem.h"
#include "tests/support/Death.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/FakeParticleKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoSleeps.h"

namespace {

using Element = OModelProto::sModelProtoElement;

// What a test knows of one element: id, kind and the index of its parent
// (-1 for the root).
struct sRow {
    std::string id;
    int32_t type;
    int32_t parent;
    // All three fields must match, so a vector comparison fails on the first row whose id, kind or
    // parent differs.
    bool operator==(const sRow& o) const { return id == o.id && type == o.type && parent == o.parent; }
};

// gtest prints mismatching rows through this operator, for example {pivot, kind, 0}.
std::ostream& operator<<(std::ostream& out, const sRow& row) {
    return out << "{" << row.id << ", " << row.type << ", " << row.parent << "}";
}

// The element table in index order; also checks that every record knows
// its own slot and that no slot is free.
std::vector<sRow> Rows(const OModelProto& proto) {
    const auto& elements = proto.GetElementCollection();
    // The loop below dereferences every slot below the size, so it assumes what this check
    // asserts: no slot in that range is free.
    EXPECT_EQ(elements.GetOccupied(), elements.GetSize());
    std::vector<sRow> rows;
    for (int32_t i = 0; i < elements.GetSize(); ++i) {
        const Element* element = elements[i];
        // The parent column is built from these stored indices, so a record whose index differs
        // from its slot would also corrupt its children's rows.
        EXPECT_EQ(element->index, i);
        // Only the root has no parent, so only its row gets -1.
        rows.push_back({element->id, element->type, element->GetParent() ? element->GetParent()->index : -1});
    }
    return rows;
}

// Short names for the element kinds, used in the expected rows.
constexpr int32_t kRoot = MODEL_PROTO_ELEMENT_ROOT, kDummy = MODEL_PROTO_ELEMENT_DUMMY,
                  kNode = MODEL_PROTO_ELEMENT_NODE, kMap = MODEL_PROTO_ELEMENT_MAP,
                  kPixelMap = MODEL_PROTO_ELEMENT_PIXEL_MAP, kSprite = MODEL_PROTO_ELEMENT_SPRITE,
                  kSpriteEx = MODEL_PROTO_ELEMENT_SPRITE_EX, kAnimation = MODEL_PROTO_ELEMENT_ANIMATION;

// The log capture lets tests check for warnings, and WriteModel stores a model body under the name
// that Load later takes.
class OModelProtoTest : public ::testing::Test {
protected:
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
};

TEST_F(OModelProtoTest, ElementsTakeTheirDocumentPositionsBelowTheirEnclosingElement) {
    // The comment and the stray text between the two sprites create no elements and no warning.
    data.WriteModel("chest",
                    "<dummy id=\"group\">\n"
                    "  <!-- the lid -->\n"
                    "  <sprite id=\"a\" image=\"images/chest.png\" x=\"0\" y=\"0\" w=\"40\" h=\"30\" offset_x=\"0\" offset_y=\"0\"/>\n"
                    "  text between\n"
                    "  <sprite id=\"b\" image=\"images/chest.png\" x=\"40\" y=\"0\" w=\"40\" h=\"30\" offset_x=\"0\" offset_y=\"0\"/>\n"
                    "</dummy>\n"
                    "<node id=\"pivot\" x=\"5\" y=\"6\" dir=\"0\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("chest"));
    EXPECT_EQ(proto.GetName(), "chest");
    // In pre-order, group is 1 under the root, a and b are 2 and 3 under group, and pivot, which
    // follows group's closing tag, is 4 under the root.
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{
                               {"root", kRoot, -1}, {"group", kDummy, 0}, {"a", kSprite, 1}, {"b", kSprite, 1},
                               {"pivot", kNode, 0}}));
    // The parts read their elements.
    const auto& elements = proto.GetElementCollection();
    // Element 3 is sprite b, whose x of 40 becomes the top-left corner of its rectangle.
    EXPECT_EQ(static_cast<OModelProto::sSpriteProtoData*>(elements[3])->spriteProto->Properties.Rect.TopLeft.x, 40.0f);
    EXPECT_EQ(static_cast<OModelProto::sNodeProtoData*>(elements[4])->nodeProto->x, 5.0f);
    // The newest child heads the child list.
    EXPECT_EQ(elements[1]->GetFirstChild(), elements[3]);
    EXPECT_EQ(elements[1]->GetLastChild(), elements[2]);
    EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
}

TEST_F(OModelProtoTest, EveryKindGetsItsRecordAndPart) {
    data.WriteModel("all",
                    "<sprite_ex id=\"glow\" image=\"images/glow.png\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>"
                    "<map id=\"floor\" pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"11\"/>"
                    "<pixel_map id=\"hit\" w=\"6\" h=\"5\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("all"));
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"glow", kSpriteEx, 0}, {"floor", kMap, 0},
                                              {"hit", kPixelMap, 0}}));
    const auto& elements = proto.GetElementCollection();
    EXPECT_EQ(static_cast<OModelProto::sSpriteExProtoData*>(elements[1])->spriteExProto->GetWidth(), 8.0f);
    // The map's single row "11" gives two cells.
    EXPECT_EQ(static_cast<OModelProto::sMapProtoData*>(elements[2])->mapProto->Cells.size(), 2u);
    // A pixel map without an image keeps the height of 5 given in its attributes.
    EXPECT_EQ(static_cast<OModelProto::sPixelMapProtoData*>(elements[3])->pixelMapProto->Height, 5);
}

TEST_F(OModelProtoTest, EffectElementsLoadTheirFileOnceForEveryElementNamingIt) {
    testsupport::FakeParticleKit kit;
    kit.Install();
    const char* const keys = "autoplay=\"true\" loop=\"false\" offset_x=\"0\" offset_y=\"0\"";
    // The second effect names "Fire" with a capital letter, yet the test expects one shared
    // internal prototype and one LoadFile of effects/fire.ptk.
    data.WriteModel("fire", std::string("<effect id=\"flame\" filename=\"fire\" ") + keys +
                                " fastforward_in_sec=\"0.5\"/><dummy id=\"g\"><effect id=\"again\" filename=\"Fire\" " +
                                keys + "/></dummy>");
    {
        OModelProto proto;
        ASSERT_TRUE(proto.Load("fire"));
        constexpr int32_t kEffect = MODEL_PROTO_ELEMENT_EFFECT;
        EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"flame", kEffect, 0}, {"g", kDummy, 0},
                                                  {"again", kEffect, 2}}));
        const auto& elements = proto.GetElementCollection();
        const OEffectProto& flame = *static_cast<OModelProto::sEffectProtoData*>(elements[1])->effectProto;
        const OEffectProto& again = *static_cast<OModelProto::sEffectProtoData*>(elements[3])->effectProto;
        // Only the first element sets a fast-forward time.
        EXPECT_FLOAT_EQ(flame.EffectProtoProperties.FastForwardInSec, 0.5f);
        EXPECT_TRUE(flame.InternalEffectProtoIdx.IsValid());
        EXPECT_EQ(int32_t(again.InternalEffectProtoIdx), int32_t(flame.InternalEffectProtoIdx));
        EXPECT_EQ(kit.Count("LoadFile effects/fire.ptk"), 1);
        EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
    }
    // The proto is destroyed at the closing brace above, and the shared file is deleted once, not
    // once per element.
    EXPECT_EQ(kit.Count("file deleted"), 1);
}

TEST_F(OModelProtoTest, TextElementsCarryTheirTextProto) {
    data.Write("message_images.xml",
               "<messages><sprite id=\"title\" image=\"images/title.png\" x=\"0\" y=\"0\" w=\"90\" h=\"12\" "
               "offset_x=\"0\" offset_y=\"0\"/></messages>");
    // The localized image comes from the message resources' picture list.
    struct MessageResources {
        // The message resources and their picture list must exist before the text element loads,
        // because a localized image looks up its sprite there.
        MessageResources() {
            OMessageResources::New()->MessageImages =
                OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
        }
        // Declared before the proto, this object is destroyed after it, so the resources outlive
        // the text part.
        ~MessageResources() { OMessageResources::Delete(); }
    } messages;
    data.WriteModel("sign", "<dummy id=\"board\"><text id=\"label\" type=\"localized_image\" message_id=\"title\" "
                            "offset_x=\"1\" offset_y=\"2\"/></dummy>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("sign"));
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"board", kDummy, 0},
                                              {"label", MODEL_PROTO_ELEMENT_TEXT, 1}}));
    const OTextProto& text = *static_cast<OModelProto::sTextProtoData*>(proto.GetElementCollection()[2])->textProto;
    EXPECT_EQ(text.TextProtoProperties.Offset, OVector2(1, 2));
    // The width of 90 is the w of the "title" picture in message_images.xml, not anything in the
    // model.
    EXPECT_EQ(text.GetWidth(""), 90.0f);
}

// Videos open from the home folder: a model names its file with the data
// folder in front.
TEST(OModelProtoVideoTest, AVideoElementLoadsItsFileFromTheHomeFolder) {
    testsupport::EngineTestSetup setup;  // pictures for the decoder
    testsupport::ModelDataFolder data;
    testsupport::VideoSleeps sleeps;
    // The video system is created and marked as created before any video element is loaded.
    OVideoSystem::New()->Created = true;
    data.Write("videos/a.ogv", testsupport::MakeTestVideo({}));
    data.WriteModel("screen", "<video id=\"film\" file=\"data/videos/a.ogv\" autoplay=\"1\" loop=\"1\" "
                              "preload=\"0\" seekable=\"0\" offset_x=\"4\" offset_y=\"5\"/>");
    {
        OModelProto proto;
        ASSERT_TRUE(proto.Load("screen"));
        EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"film", MODEL_PROTO_ELEMENT_VIDEO, 0}}));
        const auto* record = static_cast<OModelProto::sVideoProtoData*>(proto.GetElementCollection()[1]);
        const OVideoProto& video = *record->videoProto;
        EXPECT_TRUE(video.InternalVideoProtoIdx.IsValid());
        EXPECT_EQ(video.VideoProtoProperties.Offset, OVector2(4, 5));
        // While the prototype lives, its video element holds one internal video prototype; after
        // the prototype is destroyed, the count is zero again.
        EXPECT_EQ(OVideoSystem::G()->GetNumInternalVideoProtos(), 1);
    }
    EXPECT_EQ(OVideoSystem::G()->GetNumInternalVideoProtos(), 0);
    // This test created the video system itself with New, so it deletes it itself.
    OVideoSystem::Delete();
}

TEST_F(OModelProtoTest, AnimationFramesAreNotElementsButItsSiblingsAre) {
    data.WriteModel("torch",
                    "<dummy id=\"stand\">"
                    "<animation id=\"flame\"><parameters fps=\"10\" frame_order=\"forward\" "
                    "frame_blend_style=\"no_blend\" frames_data_style=\"independent_sprites\"/>"
                    "<frames_data><sprite id=\"f1\" image=\"images/f1.png\" w=\"4\" h=\"4\"/>"
                    "<sprite id=\"f2\" image=\"images/f2.png\" w=\"4\" h=\"4\"/></frames_data></animation>"
                    "<node id=\"tip\" x=\"1\" y=\"2\" dir=\"0\"/>"
                    "</dummy>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("torch"));
    // The two frame sprites take no slots, so tip follows flame directly at index 3, under stand.
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"stand", kDummy, 0}, {"flame", kAnimation, 1},
                                              {"tip", kNode, 1}}));
    const auto* flame = static_cast<OModelProto::sAnimationProtoData*>(proto.GetElementCollection()[2]);
    // The frames become the animation part's sprite prototypes instead.
    EXPECT_EQ(flame->animationProto->SpriteProtos.size(), 2u);
    // A frame's id is therefore not found.
    EXPECT_EQ(int32_t(proto.GetElementIdx("f1")), -1);
    EXPECT_FALSE(log.Contains("Unknown element"));
}

TEST_F(OModelProtoTest, NestingThreeDeepKeepsPreOrder) {
    data.WriteModel("tower",
                    "<dummy id=\"d1\"><dummy id=\"d2\"><dummy id=\"d3\">"
                    "<pixel_map id=\"p\" w=\"4\" h=\"4\"/></dummy>"
                    "<dummy id=\"d3b\"/></dummy></dummy>"
                    "<dummy id=\"after\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("tower"));
    // After d3 closes, d3b becomes d2's next child at index 5 with parent 2; after all three
    // dummies close, "after" is placed at index 6 under the root.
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
    // Door appears at 1 and 3, the dummy with no id is at 4, and a dummy with id "root" is at 5.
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
    // "Dummy" differs only in case and is unknown, so it is dropped together with inner and deep,
    // and b takes index 2.
    EXPECT_EQ(Rows(proto), (std::vector<sRow>{{"root", kRoot, -1}, {"a", kDummy, 0}, {"b", kNode, 0}}));
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("WARNING") != std::string::npos) ++warnings;
    // Only the unknown element itself is reported; its skipped children add no warnings.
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
    // 20000 dummies plus the root give 20001 occupied slots, and the last one, e19999, is at index
    // 20000.
    EXPECT_EQ(proto.GetElementCollection().GetOccupied(), kCount + 1);
    EXPECT_EQ(int32_t(proto.GetElementIdx("e19999")), kCount);
}

TEST_F(OModelProtoTest, FilesWithoutElementsDoNotLoadAndLeaveNothingCached) {
    OModelProto missing;
    // A file that does not exist fails and leaves the table empty.
    EXPECT_FALSE(missing.Load("nowhere"));
    EXPECT_EQ(missing.GetElementCollection().GetOccupied(), 0);

    // This file is written directly with a <scene> root, and the test expects Load to reject it.
    data.Write("models/other.model", "<scene><dummy id=\"a\"/></scene>");
    OModelProto wrongRoot;
    EXPECT_FALSE(wrongRoot.Load("other"));

    data.WriteModel("empty", "");
    OModelProto empty;
    // A body with no elements would give only the root record, so Load fails, logs the message
    // below and leaves nothing in the table.
    EXPECT_FALSE(empty.Load("empty"));
    EXPECT_EQ(empty.GetElementCollection().GetOccupied(), 0);
    EXPECT_TRUE(log.Contains("There is only a root Element in this XML file: models/empty.model"));
    // The empty document was dropped from the cache, so the new file is read.
    data.WriteModel("empty", "<dummy id=\"now\"/>");
    OModelProto filled;
    EXPECT_TRUE(filled.Load("empty"));
    // The rewritten file is read again, so "now" is found at index 1.
    EXPECT_EQ(int32_t(filled.GetElementIdx("now")), 1);
}

TEST_F(OModelProtoTest, CreateTakesTheGivenElementAsTheOnlyTopLevelElement) {
    TiXmlDocument document;
    document.Parse("<gui><sprite id=\"button\" image=\"images/button.png\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"
                   "<dummy id=\"panel\"><node id=\"pivot\" x=\"1\" y=\"1\" dir=\"0\"/></dummy></gui>");
    // The wrapper pairs the gui file's name with its first child, the button sprite.
    const OXmlDataElement button("gui/main.gui", document.RootElement()->FirstChildElement());
    OModelProto sprite;
    // Create takes only the given element and not its siblings, so the panel stays out of the
    // table.
    sprite.Create("gui/button", button);
    EXPECT_EQ(sprite.GetName(), "gui/button");
    EXPECT_EQ(Rows(sprite), (std::vector<sRow>{{"root", kRoot, -1}, {"button", kSprite, 0}}));

    OModelProto panel;
    // The next sibling brings its subtree: panel at 1 and its node at 2.
    panel.Create("gui/panel", button.GetNextSiblingElement());
    EXPECT_EQ(Rows(panel), (std::vector<sRow>{{"root", kRoot, -1}, {"panel", kDummy, 0}, {"pivot", kNode, 1}}));

    OModelProto odd;
    // Passing the gui root itself gives an unknown kind, so only the root record remains and a
    // warning is logged.
    odd.Create("odd", OXmlDataElement("gui/main.gui", document.RootElement()));
    EXPECT_EQ(Rows(odd), (std::vector<sRow>{{"root", kRoot, -1}}));
    EXPECT_TRUE(log.Contains("Unknown element: gui"));
}

using OModelProtoDeathTest = OModelProtoTest;

TEST_F(OModelProtoDeathTest, APrototypeLoadsOnce) {
    data.WriteModel("once", "<dummy/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("once"));
    // A second Load on a filled prototype trips the check that the collection is empty; the
    // parentheses are escaped because the message is matched as a regular expression.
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
    // The engine is created only after the model file exists.
    CreateEngine(testsupport::EngineTestSetup::Params());
    OEngine* engine = OEngine::G();

    // missing starts at 7, so the test can see that a failed load sets it to -1.
    OIdx first, again, missing = 7;
    engine->LoadModelProto(first, "Door", true);
    ASSERT_TRUE(first.IsValid());
    IModelProto* proto = engine->GetModelProto(first);
    ASSERT_NE(proto, nullptr);
    // hit lies inside frame, at index 2.
    EXPECT_EQ(int32_t(proto->GetElementIdx("hit")), 2);
    // The name differs only in case, yet it returns the same slot and raises that prototype's
    // reference count to 2.
    engine->LoadModelProto(again, "dOOR", true);
    EXPECT_EQ(int32_t(again), int32_t(first));
    EXPECT_EQ(engine->ModelProtoCollection[first]->GetRefCount(), 2);

    engine->LoadModelProto(missing, "window", true);
    EXPECT_EQ(int32_t(missing), -1);
    // A failed load adds no entry, so only Door's slot stays occupied.
    EXPECT_EQ(engine->ModelProtoCollection.GetOccupied(), 1);

    // A copy of the slot is kept so that it can still be queried after both handles have been
    // released.
    const OIdx slot = first;
    engine->ReleaseModelProto(first);
    // One reference remains, so the prototype is still there.
    EXPECT_EQ(engine->GetModelProto(slot), proto);
    engine->ReleaseModelProto(again);
    // The last release deletes the prototype and frees its slot.
    EXPECT_EQ(engine->GetModelProto(slot), nullptr);
    EXPECT_EQ(engine->ModelProtoCollection.GetOccupied(), 0);
}

}  // namespace
