#pragma once

#include <cstdint>

#include "engine/core/ORefObject.h"

class ONode;
class OXmlDataElement;

// A named point of a model, read from a "node" element.
class ONodeProto : public ORefObject {
public:
    void Create(const OXmlDataElement& element);
    ONode* CreateNode();

    float x = 0.0f;
    float y = 0.0f;
    // Kept for the callers that orient things by a node; the model layer
    // does not read it.
    int32_t dir = 0;
};
