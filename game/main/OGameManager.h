#pragma once

#include <functional>
#include <memory>

#include "engine/core/Singleton.h"
#include "game/main/OGameLogic.h"

// Stand-in for the game-play module until game play is built: it makes a
// logic without worlds and always finishes its creation.
class OGameManager {
    O_SINGLETON(OGameManager);

public:
    // Makes the logic.
    void Create();
    OGameLogic* GetLogic() { return Logic.get(); }
    // The managers, views and save after the worlds are loaded: nothing yet.
    bool CreateAfterGameLogicCreation();
    // Program shut-down during game play (nothing is saved yet).
    void OnClose();

    bool Created = false;

    // Called from OnClose; lets tests see when it runs.
    static inline std::function<void()> OnCloseProbe;
    // When set, answers CreateAfterGameLogicCreation; lets tests fail it.
    static inline std::function<bool()> CreateAfterProbe;

private:
    OGameManager() = default;
    ~OGameManager() = default;

    std::unique_ptr<OGameLogic> Logic;
};
