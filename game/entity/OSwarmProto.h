#pragma once

#include <cstdint>

#include "game/entity/OEntityProto.h"

// The prototype of swarms (OSwarm). Its model is that of one member; a swarm
// has no model, collection or layer of its own.
class OSwarmProto final : public OEntityProto {
public:
    struct sMapIndices {
        OIdx FlyDir135MapIdx;
        OIdx FlyDir045MapIdx;
    };

    explicit OSwarmProto(std::string name);

    OEntity* CreateEntity() override;
    void Create(OXmlData* data) override;
    void AddRefResourcesLoaded() override;

    sMapIndices MapIndices;
    bool FlyToRandomFlowerNearby = false;
    int32_t FlyToRandomFlowerNearbyTimer = 5;  // seconds
    int32_t FlyToRandomFlowerNearbyTimerRndRadiusInPercent = 0;
    int32_t NumMembers = 0;
    int32_t NumMembersRndRadiusInPercent = 0;
};
