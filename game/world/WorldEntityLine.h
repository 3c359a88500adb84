#pragma once

#include <memory>

#include "game/entity/OEntity.h"

class OXmlDataElement;

// One child of a ".world" file's "entities": the description of the entity
// it makes, its prototype from the catalogue (fatal when unknown), position,
// model collection, layer, script id and first transformation. A collection
// or a layer out of range is fatal, reported from `functionName`.
std::unique_ptr<OEntity::sDesc> ReadWorldEntityLine(const OXmlDataElement& line, const char* functionName);
