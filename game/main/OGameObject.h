#pragma once

#include "startup/IGameObject.h"

// The game object as start-up drives it: each call goes to the OGame
// singleton.
class OGameObject : public IGameObject {
public:
    void New() override;
    void SetGameState(int32_t state) override;
    void MainLoop() override;
    void Delete() override;
};
