/*
 * Node instance that holds a prototype reference while alive and reads its point from it.
 */
#include "engine/core/modelparts/ONode.h"

#include "engine/core/modelparts/ONodeProto.h"

ONode::ONode(ONodeProto* proto) : Proto(proto) { Proto->AddRef(); }

ONode::~ONode() { Proto->Release(); }

OVector2 ONode::GetNodePos() const { return {Proto->x, Proto->y}; }
