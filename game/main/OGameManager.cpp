#include "game/main/OGameManager.h"

#include "game/main/OProfile.h"
#include "game/play/OVariables.h"
#include "game/script/ScriptEventNames.h"

OGameManager::~OGameManager() {
    Created = false;
    Logic.reset();
    OScriptSystem::Delete();
    OScriptSystem::SetModule(nullptr);
    OVariables::Delete();
}

bool OGameManager::Create() {
    OVariables::New()->Create();
    Logic = std::make_unique<OGameLogic>();
    return true;
}

bool OGameManager::CreateAfterGameLogicCreation() {
    OScriptSystem::SetModule(this);
    OScriptSystem::New()->Create();
    OModule::Create();
    UsePreciseClock = true;
    const bool ok = CreateAfterProbe ? CreateAfterProbe() : true;
    if (ok && GetTickCount() == 0) OScriptSystem::G()->CallEventFunction(script_event::kOnBeforeFirstTick);
    Created = true;
    return ok;
}

void OGameManager::OnClose() {
    if (OnCloseProbe) OnCloseProbe();
}

void OGameManager::Tick(uint64_t tick, int32_t tickFps) {
    OScriptSystem* scripts = OScriptSystem::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}

std::string OGameManager::GetMapID() const { return OProfile::G()->GetProgressData()->GetSelectedMapID(); }

int32_t OGameManager::GetActiveProfileDirNum() const { return OProfile::G()->GetActiveProfileDirNum(); }
