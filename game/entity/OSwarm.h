#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OSwarmProto.h"

// Stand-in for swarms until the work on them ("World 5") replaces it: an
// entity without a model and without members that saves the base record
// only.
class OSwarm final : public OEntity {
public:
    OSwarm() : OEntity(ENTITY_CLASS_SWARM, ENTITY_STATE_INVALID) {}

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;

    OSwarmProto* GetProto() const { return static_cast<OSwarmProto*>(Proto); }
};
