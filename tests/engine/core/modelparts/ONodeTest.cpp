/*
 * Reads a node prototype from a one-element XML document, checks the x, y and dir it stores, and
 * checks that each node created from it holds one reference on the prototype until the node is
 * destroyed. A missing attribute reads as zero and logs a warning that names the attribute and the
 * model file.
 */
#include "engine/core/modelparts/ONode.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "engine/core/modelparts/ONodeProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(ONodeTest, ANodeAnswersItsPrototypesPointNotItsOwnPosition) {
    testsupport::LogCapture log;
    TiXmlDocument document;
    document.Parse("<node id=\"pivot\" x=\"12.5\" y=\"-3\" dir=\"2\"/>");
    ONodeProto proto;
    proto.Create(OXmlDataElement("models/door.model", document.RootElement()));
    EXPECT_EQ(proto.dir, 2);

    std::unique_ptr<ONode> node(proto.CreateNode());
    EXPECT_EQ(proto.GetRefCount(), 1);
    node->SetPos({400.0f, 300.0f});
    // GetNodePos answers the prototype's (12.5, -3) even after SetPos moved the node to (400,
    // 300); only GetPos follows SetPos.
    EXPECT_EQ(node->GetNodePos(), OVector2(12.5f, -3.0f));
    EXPECT_EQ(node->GetPos(), OVector2(400.0f, 300.0f));
    node.reset();
    EXPECT_EQ(proto.GetRefCount(), 0);
    // With id, x, y and dir all present, the capture must hold no warning at all.
    EXPECT_TRUE(log.Text().find("WARNING") == std::string::npos);
}

TEST(ONodeTest, MissingAttributesWarnAndReadZero) {
    testsupport::LogCapture log;
    TiXmlDocument document;
    document.Parse("<node id=\"spot\" y=\"4\"/>");
    ONodeProto proto;
    proto.Create(OXmlDataElement("models/door.model", document.RootElement()));
    EXPECT_EQ(proto.x, 0.0f);
    EXPECT_EQ(proto.y, 4.0f);
    EXPECT_EQ(proto.dir, 0);
    EXPECT_TRUE(log.Contains("Attribute: x missing from XML file: models/door.model"));
    EXPECT_TRUE(log.Contains("Attribute: dir missing from XML file: models/door.model"));
    // The id is present here, so only x and dir are reported; y is given and reads 4.
    EXPECT_FALSE(log.Contains("Attribute: id missing"));
}

}  // namespace
