#pragma once

#include <string>

#include "engine/core/Singleton.h"

// Stand-in for the main-menu module until the menu is built: it keeps its
// world id and waits until the player closes the window.
class OMenuModule {
    O_SINGLETON(OMenuModule);

public:
    // Names the menu world, its files and its script.
    void SetMenuWorldID(const char* id) { MenuWordID = id; }
    void Create() {}

    std::string MenuWordID;

private:
    OMenuModule() = default;
    ~OMenuModule() = default;
};
