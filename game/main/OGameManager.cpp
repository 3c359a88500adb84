/*
 * Builds and tears down the game-play module in two stages. Create makes the variables and the
 * logic. CreateAfterGameLogicCreation then adds the script system, the routers, the view and the
 * first-tick script event. The destructor undoes both stages in reverse order.
 */
#include "game/main/OGameManager.h"

#include "engine/_include/IEngine.h"
#include "game/main/OGame.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/play/OVariables.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"

OGameManager::~OGameManager() {
    Created = false;
    // The view goes before the logic it was created with.
    delete GameView;
    GameView = nullptr;
    Logic.reset();
    OScriptSystem::Delete();
    OScriptSystem::SetModule(nullptr);
    OVariables::Delete();
}

bool OGameManager::Create() {
    OVariables::New()->Create();
    Logic = std::make_unique<OGameLogic>();
    Logic->Create();
    return true;
}

bool OGameManager::CreateAfterGameLogicCreation() {
    // The module is registered before the script system is made.
    OScriptSystem::SetModule(this);
    OScriptSystem::New()->Create();
    OModule::Create();
    UsePreciseClock = true;
    GameView = new OGameView();
    // The view's parent is the primary window's router, which OModule::Create has just made.
    GameView->Create(Logic.get(), Routers[0], gEngine->GetMainRenderTarget());
    // With no probe set, continuing counts as succeeded.
    const bool ok = CreateAfterProbe ? CreateAfterProbe() : true;
    // The stand-in reads no save yet: a continued game keeps the tick count 0
    // and its worlds stay empty, so the scripts' set-up of a new game, which
    // names their entities, must not run for it.
    const bool continuing = OGame::Exists() && OGame::G()->LoadGamePlay;
    if (ok && GetTickCount() == 0 && !continuing)
        OScriptSystem::G()->CallEventFunction(script_event::kOnBeforeFirstTick);
    Created = true;
    return ok;
}

void OGameManager::OnClose() {
    if (OnCloseProbe) OnCloseProbe();
}

void OGameManager::Tick(uint64_t tick, int32_t tickFps) {
    Logic->RunModuleTick(tickFps);
    OScriptSystem* scripts = OScriptSystem::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    // With tickFps 60 this passes on ticks 0, 60, 120 and so on, one call per second of game time.
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}

std::string OGameManager::GetMapID() const { return OProfile::G()->GetProgressData()->GetSelectedMapID(); }

int32_t OGameManager::GetActiveProfileDirNum() const { return OProfile::G()->GetActiveProfileDirNum(); }

void OGameManager::SetPauseDescendant(bool pause) { Logic->SetPause(pause); }

void OGameManager::SetActiveNook(const char* id) { Logic->SetActiveNook(id); }
