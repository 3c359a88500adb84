#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "game/entity/OEntity.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"

class OGameView;

// Stand-in for the game-play module until game play is built: a module with
// the map's logic and worlds, the main view of the active world and the
// map's script system.
class OGameManager final : public OModule, public OScriptSystem::IModule {
    O_SINGLETON(OGameManager);

public:
    // Makes the game variables and the logic, which opens the worlds file;
    // the routers wait until the worlds are loaded.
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

    // The logic first (unless it is paused: its timers, its tick, its
    // count), then the script timers and "OnEverySecond" once a second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The logic pauses with the module.
    void SetPauseDescendant(bool pause) override;
    // Opens or ("") closes the nook in the logic.
    void SetActiveNook(const char* id);

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    // The selected map of the active progress.
    std::string GetMapID() const override;
    int32_t GetActiveProfileDirNum() const override;

    bool Created = false;
    // The object the player is dragging to a new place; the objects set and
    // clear it.
    OEntity::sEntityID RelocatedEntityID;
    int32_t GameWindowDeactivations = 0;

    // Called from OnClose; lets tests see when it runs.
    static inline std::function<void()> OnCloseProbe;
    // When set, answers whether continuing succeeded; lets tests fail it.
    static inline std::function<bool()> CreateAfterProbe;

private:
    OGameManager() = default;
    ~OGameManager() override;

    std::unique_ptr<OGameLogic> Logic;
    OGameView* GameView = nullptr;
};
