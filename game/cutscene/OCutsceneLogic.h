#pragma once

#include <cstdint>

#include "game/world/ILogic.h"

class OCutsceneWorld;

// The cut-scene's logic: it owns the one cut-scene world, which is both its
// current and its active world; the active world id is the loaded stage's.
class OCutsceneLogic final : public ILogic {
public:
    OCutsceneLogic() = default;
    ~OCutsceneLogic() override;

    IWorld* GetCurrentWorld() override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The module's stage world id; empty between stages.
    const char* GetActiveWorldID() override;
    IWorld* GetActiveWorld() override;

    // The world with its timing table; no stage yet.
    void Create();

    OCutsceneWorld* World = nullptr;
};
