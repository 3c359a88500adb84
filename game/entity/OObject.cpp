#include "game/entity/OObject.h"

#include "engine/_include/IModel.h"
#include "engine/main/Logger/ILogger.h"

void OObject::Init(const sDesc& desc, IWorld* world) {
    InitWithModel(desc, world, static_cast<OObjectProto*>(desc.Proto)->ModelCollectionID,
                  static_cast<OObjectProto*>(desc.Proto)->Layer);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OObject::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    Model->Tick(tick, tickFps);
}

void OObject::SetVisible(bool visible, bool fade, bool updateHidden) {
    OIdx noFade;
    SetVisibleFading(visible, false, updateHidden, noFade, {});
}
