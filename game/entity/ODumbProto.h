#pragma once

#include <cstdint>
#include <vector>

#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

// The prototype of decorations (ODumb).
class ODumbProto final : public OEntityProto {
public:
    struct sMapIndices {
        OIdx BaseMapIdx;
        OIdx BaseP2MapIdx;
        OIdx LightMapIdx;
        OIdx Light2MapIdx;
        OIdx LightningMapIdx;
        // "rain_drop_ground_01", "_02", ... up to the first number missing.
        std::vector<OIdx> RainDropMaps;
    };

    explicit ODumbProto(std::string name);

    OEntity* CreateEntity() override;
    void Create(OXmlData* data) override;
    void AddRefResourcesLoaded() override;

    int32_t ModelCollectionID = 0;
    int32_t Layer = INVALID_LAYER;
    sMapIndices MapIndices;
    float SelfDestructionInSec = 0.0f;  // above 0: the decoration deletes itself that long after creation
};
