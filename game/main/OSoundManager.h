#pragma once

#include "engine/core/Singleton.h"

// Stand-in for the sound manager until music tracks and sound groups are
// built: it exists from start-up to shut-down and is updated every frame,
// but loads and plays nothing yet.
class OSoundManager {
    O_SINGLETON(OSoundManager);

public:
    void Create() {}
    // Once a frame, after the engine's frame.
    void Update() {}

private:
    OSoundManager() = default;
    ~OSoundManager() = default;
};
