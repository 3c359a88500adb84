#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OObjectProto.h"

// Stand-in for interactive objects until the work on them ("World 4") replaces it:
// an entity with its model, not clickable, that shows and ticks its model and
// saves the base record only.
class OObject final : public OEntity {
public:
    OObject() : OEntity(ENTITY_CLASS_OBJECT, ENTITY_STATE_NOT_CLICKABLE) {}

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The whole model shows or hides at once: fades come with the objects.
    void SetVisible(bool visible, bool fade, bool updateHidden) override;

    OObjectProto* GetProto() const { return static_cast<OObjectProto*>(Proto); }
};
