/*
 * Builds the description of one entity from an XML element of a world file. The prototype named by
 * the "proto" attribute is looked up through the catalogue, then position, model collection,
 * layer, script id and transformation id are filled in. Any missing attribute gets the default
 * written beside it. The range assertions report the caller's functionName together with this file
 * and line.
 */
#include "game/world/WorldEntityLine.h"

#include "engine/_include/IScene.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OProtoCatalog.h"

std::unique_ptr<OEntity::sDesc> ReadWorldEntityLine(const OXmlDataElement& line, const char* functionName) {
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(line.GetString("proto", "")));
    // A null description from the catalogue is returned as it is, and no other attribute is read.
    if (!desc) return desc;
    desc->Pos = OVector2(line.GetFloat("x", 0.0f), line.GetFloat("y", 0.0f));
    desc->ModelCollectionID = line.GetInt32("model_collection_id", 0);
    O_ASSERT_NAMED(desc->ModelCollectionID >= IScene::MODEL_COLLECTION_INVALID &&
                       desc->ModelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX,
                   "desc->ModelCollectionID >= IScene::MODEL_COLLECTION_INVALID && desc->ModelCollectionID < "
                   "IScene::MODEL_COLLECTION_INVALID_MAX",
                   __FILE__, __LINE__, functionName);
    // The default INVALID_LAYER lies inside the asserted range, so a line without a layer passes.
    desc->Layer = line.GetInt32("layer", INVALID_LAYER);
    O_ASSERT_NAMED(INVALID_LAYER <= desc->Layer && desc->Layer <= MAX_LAYER,
                   "INVALID_LAYER <= desc->Layer && desc->Layer <= MAX_LAYER", __FILE__, __LINE__, functionName);
    desc->ScriptID = line.GetString("script_id", "");
    desc->TransformationID = line.GetString("transformation_id", "");
    return desc;
}
