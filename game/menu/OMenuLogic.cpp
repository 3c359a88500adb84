/*
 * Owns the single menu world. Create makes it from the module's world id, and every world query
 * and tick goes to that world.
 */
#include "game/menu/OMenuLogic.h"

#include "game/menu/OMenuModule.h"
#include "game/menu/OMenuWorld.h"

// World comes from new in Create and is owned here.
OMenuLogic::~OMenuLogic() { delete World; }

void OMenuLogic::Create() {
    World = new OMenuWorld(OMenuModule::G()->MenuWordID);
    World->Create(this);
}

IWorld* OMenuLogic::GetCurrentWorld() { return World; }

IWorld* OMenuLogic::GetActiveWorld() { return World; }

void OMenuLogic::Tick(uint64_t tick, int32_t tickFps) { World->Tick(tick, tickFps); }

const char* OMenuLogic::GetActiveWorldID() { return OMenuModule::G()->MenuWordID.c_str(); }
