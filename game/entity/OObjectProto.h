#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

// The prototype of interactive objects (OObject).
class OObjectProto final : public OEntityProto {
public:
    struct sMapIndices {
        OIdx BaseMapIdx;
        OIdx LightMapIdx;
        OIdx Light2MapIdx;
        OIdx LightningMapIdx;
        OIdx RelocateNodeIdx;
        // The drag look; each missing one is its ordinary counterpart.
        OIdx RelocateBaseMapIdx;
        OIdx RelocateLightMapIdx;
        OIdx RelocateLight2MapIdx;
        OIdx RelocateLightningMapIdx;
        OIdx HintNodeIdx;
        OIdx SelectionMapIdx;
        OIdx EffectMaskMapIdx;  // the selection map when missing
    };

    explicit OObjectProto(std::string name);

    OEntity* CreateEntity() override;
    void Create(OXmlData* data) override;
    void AddRefResourcesLoaded() override;

    int32_t ModelCollectionID = 0;
    int32_t Layer = INVALID_LAYER;
    bool UseBackgroundEffectStarHog = false;
    float FixedAngleRotationDegree = 0.0f;  // rotation snap step; 0: none
    sMapIndices MapIndices;
};
