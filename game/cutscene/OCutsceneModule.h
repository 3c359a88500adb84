#pragma once

#include "engine/core/Singleton.h"

// Stand-in for the cut-scene module until cut-scenes are built: a cut-scene
// that ends as soon as it starts.
class OCutsceneModule {
    O_SINGLETON(OCutsceneModule);

public:
    // Posts the cut-scene's end to the primary game window, which acts on it
    // after this frame's update.
    void Create();

private:
    OCutsceneModule() = default;
    ~OCutsceneModule() = default;
};
