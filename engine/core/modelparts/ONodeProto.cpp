/*
 * Reads a node element's x, y and dir into the prototype; CreateNode hands out instances that
 * reference it.
 */
#include "engine/core/modelparts/ONodeProto.h"

#include "engine/core/modelparts/ONode.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

void ONodeProto::Create(const OXmlDataElement& element) {
    // The id is read only for the log line, so its absence reports nothing.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    O_LOG_CONTEXT(3, "Loading Node, ID: %s, File: %s", quiet.GetString("id", ""), element.GetFileName().c_str());
    x = element.GetFloat("x", 0.0f);
    y = element.GetFloat("y", 0.0f);
    dir = element.GetInt32("dir", 0);
}

ONode* ONodeProto::CreateNode() { return new ONode(this); }
