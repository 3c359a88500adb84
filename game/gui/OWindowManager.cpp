/*
 * Creates one game window for each message window the engine has, the main one first so that it is
 * entry 0, and deletes them all when the manager is destroyed.
 */
#include "game/gui/OWindowManager.h"

#include "engine/_include/IEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameWindow.h"

namespace {
OGameWindow* MakeGameWindow(OMessageWindow* messageWindow) {
    auto* window = new OGameWindow;
    window->Create(messageWindow);
    return window;
}
}  // namespace

OWindowManager::~OWindowManager() {
    for (OGameWindow* window : GameWindows) delete window;
    GameWindows.clear();
}

void OWindowManager::CreateGameWindows() {
    if (OMessageWindow* main = gEngine->GetMainMessageWindow()) GameWindows.push_back(MakeGameWindow(main));
    if (OMessageWindow* second = gEngine->GetSecondMessageWindow()) GameWindows.push_back(MakeGameWindow(second));
}

OGameWindow* OWindowManager::GetPrimaryGameWindow() {
    O_ASSERT(GameWindows.size() > 0);
    // After the assert, null is returned when there is no game window.
    return GameWindows.empty() ? nullptr : GameWindows.front();
}
