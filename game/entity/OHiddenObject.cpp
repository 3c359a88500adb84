#include "game/entity/OHiddenObject.h"

#include "engine/_include/IModel.h"
#include "engine/main/Logger/ILogger.h"

void OHiddenObject::Init(const sDesc& desc, IWorld* world) {
    InitWithModel(desc, world, static_cast<OHiddenObjectProto*>(desc.Proto)->ModelCollectionID,
                  static_cast<OHiddenObjectProto*>(desc.Proto)->Layer);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OHiddenObject::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    Model->Tick(tick, tickFps);
}
