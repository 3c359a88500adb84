#pragma once

#include <cstdint>

// Stand-in for the game-play logic until worlds are built: a logic without
// worlds.
class OGameLogic {
public:
    int32_t GetWorldsNum() const { return 0; }
    // Loads the next world; false when none is left.
    bool LoadOneWorld() { return false; }
};
