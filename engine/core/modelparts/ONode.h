#pragma once

#include "engine/core/OVector2.h"

class ONodeProto;

// A node inside one model.
class ONode {
public:
    // Holds a reference on the prototype while it lives.
    explicit ONode(ONodeProto* proto);
    ~ONode();
    ONode(const ONode&) = delete;
    ONode& operator=(const ONode&) = delete;

    // The prototype's point: a node answers where the model file put it, not
    // where SetPos moved it.
    OVector2 GetNodePos() const;
    void SetPos(const OVector2& pos) { Position = pos; }
    // What SetPos stored, saved with the game.
    const OVector2& GetPos() const { return Position; }
    ONodeProto* GetProto() const { return Proto; }

private:
    ONodeProto* Proto;
    OVector2 Position;
};
