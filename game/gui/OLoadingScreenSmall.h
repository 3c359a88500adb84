#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/widget/OWidget.h"

// Stand-in for the small loading screen until its pictures and resource
// blocks are built. Before game play (type 3) it makes the game-play module
// and loads its worlds within the tick budget, retrying once as a new game
// when game play cannot be finished; then it posts the way on to itself.
class OLoadingScreenSmall : public OWidget {
    O_SINGLETON(OLoadingScreenSmall);

public:
    static constexpr int32_t TYPE_BEFORE_MENU = 1;
    static constexpr int32_t TYPE_BEFORE_GAME = 2;
    static constexpr int32_t TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW = 3;

    ~OLoadingScreenSmall() override = default;
    // Fatal for a type other than 1 and 3.
    void Create(OWidget* parent, int32_t type);
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;

    int32_t TotalSteps = 0;
    bool Loaded = false;
    int32_t Type = 0;

private:
    OLoadingScreenSmall() = default;

    void LoadGamePlay();

    bool WorldsLoaded = false;
};
