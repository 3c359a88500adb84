#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "game/main/OGameLogic.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystem.h"

// Stand-in for the game-play module until game play is built: a module with
// a logic without worlds and the map's script system.
class OGameManager final : public OModule, public OScriptSystem::IModule {
    O_SINGLETON(OGameManager);

public:
    // Makes the game variables and the logic; the routers wait until the
    // worlds are loaded.
    bool Create() override;
    OGameLogic* GetLogic() { return Logic.get(); }
    // After the worlds are loaded: the script system, the routers on the
    // precise clock and, on a fresh game play, "OnBeforeFirstTick". False
    // when continuing failed.
    bool CreateAfterGameLogicCreation();
    // Program shut-down during game play (nothing is saved yet).
    void OnClose();
    // The primary game window lost the focus; counted until the held item,
    // the save and the in-game menu are built.
    void OnGameWindowDeactivated() { ++GameWindowDeactivations; }

    // The script timers, then "OnEverySecond" once a second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    void SetPauseDescendant(bool pause) override {}

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    // The selected map of the active progress.
    std::string GetMapID() const override;
    int32_t GetActiveProfileDirNum() const override;

    bool Created = false;
    int32_t GameWindowDeactivations = 0;

    // Called from OnClose; lets tests see when it runs.
    static inline std::function<void()> OnCloseProbe;
    // When set, answers whether continuing succeeded; lets tests fail it.
    static inline std::function<bool()> CreateAfterProbe;

private:
    OGameManager() = default;
    ~OGameManager() override;

    std::unique_ptr<OGameLogic> Logic;
};
