#include "game/main/OGameManager.h"

void OGameManager::Create() { Logic = std::make_unique<OGameLogic>(); }

bool OGameManager::CreateAfterGameLogicCreation() {
    Created = CreateAfterProbe ? CreateAfterProbe() : true;
    return Created;
}

void OGameManager::OnClose() {
    if (OnCloseProbe) OnCloseProbe();
}
