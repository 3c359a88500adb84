#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"

// Stand-in for the sound manager until music tracks and sound groups are
// built: it exists from start-up to shut-down, is updated every frame and
// answers the resource manager's sound groups while it lives, but loads and
// plays nothing yet.
class OSoundManager final : public ISoundGroupHook {
    O_SINGLETON(OSoundManager);

public:
    void Create() {}
    // Once a frame, after the engine's frame.
    void Update() {}

    void LoadGroup(const char* groupName) override {}
    void UnloadGroup(const char* groupName) override {}

private:
    OSoundManager() { ISoundGroupHook::Register(this); }
    ~OSoundManager() { ISoundGroupHook::Register(nullptr); }
};
