#pragma once

#include <cstdint>

#include "game/world/ILogic.h"

class OMenuWorld;

// The main menu's logic: it owns the one menu world, which is both its
// current and its active world.
class OMenuLogic final : public ILogic {
public:
    OMenuLogic() = default;
    ~OMenuLogic() override;

    IWorld* GetCurrentWorld() override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The module's menu world id.
    const char* GetActiveWorldID() override;
    IWorld* GetActiveWorld() override;

    // The world of the module's id, its transformations loaded first.
    void Create();

    OMenuWorld* World = nullptr;
};
