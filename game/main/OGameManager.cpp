#include "game/main/OGameManager.h"

void OGameManager::Create() { Logic = std::make_unique<OGameLogic>(); }

bool OGameManager::CreateAfterGameLogicCreation() {
    Created = true;
    return true;
}

void OGameManager::OnClose() {
    if (OnCloseProbe) OnCloseProbe();
}
