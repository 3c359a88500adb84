#include "game/entity/OSwarm.h"

#include "engine/main/Logger/ILogger.h"
#include "game/world/IWorld.h"

void OSwarm::Init(const sDesc& desc, IWorld* world) {
    Proto = desc.Proto;
    EntityID.Index = world->AddEntityToCollection(this);
    World = world;
    SetPos(desc.Pos.x, desc.Pos.y);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OSwarm::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    BeginTick(tick);
}
