#pragma once

#include <cstdint>

// The game object as start-up sees it. The game layer registers an
// implementation that forwards to its singleton (New, G()->SetGameState,
// G()->MainLoop, Delete), so start-up never includes the game's headers.
class IGameObject {
public:
    virtual ~IGameObject() = default;
    virtual void New() = 0;
    virtual void SetGameState(int32_t state) = 0;
    virtual void MainLoop() = 0;
    virtual void Delete() = 0;
};

// The registered game object; null until the game layer registers one, and
// then RunGame only starts video and writes the report.
void SetGameObject(IGameObject* game);
IGameObject* GetGameObject();

// The game layer's object, defined by the game and linked into the game
// program only (start-up's own tests bring their own); main() registers it.
IGameObject* GetGameLayerObject();
