/*
 * Forwards each start-up call to the OGame singleton; GetGameLayerObject hands out one
 * function-local static instance.
 */
#include "game/main/OGameObject.h"

#include "game/main/OGame.h"

void OGameObject::New() { OGame::New(); }

void OGameObject::SetGameState(int32_t state) { OGame::G()->SetGameState(state); }

void OGameObject::MainLoop() { OGame::G()->MainLoop(); }

void OGameObject::Delete() { OGame::Delete(); }

IGameObject* GetGameLayerObject() {
    static OGameObject game;
    return &game;
}
