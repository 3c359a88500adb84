#pragma once

#include <vector>

#include "engine/core/Singleton.h"

class OGameWindow;

// Owns the game windows: one under each message window of the engine. Entry
// 0 is the primary game window, parent of every screen, view and module.
class OWindowManager {
    O_SINGLETON(OWindowManager);

public:
    // Once, right after New: a game window on the engine's main message
    // window and one on the second when the engine has one.
    void CreateGameWindows();
    // Fatal while there is no game window.
    OGameWindow* GetPrimaryGameWindow();

    std::vector<OGameWindow*> GameWindows;

private:
    OWindowManager() = default;
    ~OWindowManager();
};
