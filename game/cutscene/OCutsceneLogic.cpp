/*
 * Owns the single cut-scene world made in Create, forwards ticks and world queries to it, and
 * reads the active world id from the cut-scene module.
 */
#include "game/cutscene/OCutsceneLogic.h"

#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneWorld.h"

OCutsceneLogic::~OCutsceneLogic() { delete World; }

void OCutsceneLogic::Create() {
    World = new OCutsceneWorld();
    World->Create(this);
}

IWorld* OCutsceneLogic::GetCurrentWorld() { return World; }

IWorld* OCutsceneLogic::GetActiveWorld() { return World; }

void OCutsceneLogic::Tick(uint64_t tick, int32_t tickFps) { World->Tick(tick, tickFps); }

const char* OCutsceneLogic::GetActiveWorldID() { return OCutsceneModule::G()->StageWorldID.c_str(); }
