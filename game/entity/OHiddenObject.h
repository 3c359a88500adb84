#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OHiddenObjectProto.h"

// Stand-in for items of hidden-object scenes until the work on them ("World 5") replaces it:
// an entity with its model, not clickable, that ticks its model and saves
// the base record only.
class OHiddenObject final : public OEntity {
public:
    OHiddenObject() : OEntity(ENTITY_CLASS_HIDDEN_OBJECT, ENTITY_STATE_NOT_CLICKABLE) {}

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;

    OHiddenObjectProto* GetProto() const { return static_cast<OHiddenObjectProto*>(Proto); }
};
