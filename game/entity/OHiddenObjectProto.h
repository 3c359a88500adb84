#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

// The prototype of the items of hidden-object scenes (OHiddenObject). It has
// no texture group.
class OHiddenObjectProto final : public OEntityProto {
public:
    struct sMapIndices {
        OIdx BaseMapIdx;
        OIdx LightMapIdx;
        OIdx FoundMapIdx;
        OIdx HintNodeIdx;
        OIdx SelectionMapIdx;
    };

    explicit OHiddenObjectProto(std::string name);

    OEntity* CreateEntity() override;
    void Create(OXmlData* data) override;
    void AddRefResourcesLoaded() override;

    int32_t ModelCollectionID = 0;
    int32_t Layer = INVALID_LAYER;
    sMapIndices MapIndices;
};
