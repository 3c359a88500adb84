#pragma once

// What the game window shows, named by the game's own state, and which
// frames of each screen loaded anything: shared by the in-process tests and
// the game benchmark, which play the game frame by frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OSplashScreen.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/world/OGameLogic.h"

namespace gametest {

inline constexpr char kFadeTo[] = "fade to ";

// The screen a frame drew: a loading screen, the splash, the menu, the
// cut-scene, the open dialog of game play (by its modal id; the journal and
// the map by their names), the fade of a world switch (named by the world
// it leads to) or the location or close-up shown.
inline std::string ShownScreen() {
    if (OLoadingScreenSmall::Exists())
        return OLoadingScreenSmall::G()->Type == OLoadingScreenSmall::TYPE_BEFORE_MENU ? "loading before the menu"
                                                                                     : "loading before game play";
    if (OLoadingScreenBig::Exists()) return "loading at start-up";
    if (OSplashScreen::Exists()) return "splash";
    if (OCutsceneModule::Exists()) return "cut-scene";
    if (OMenuModule::Exists()) return "menu";
    if (OGameManager::Exists() && OGameManager::G()->Created) {
        const OMessageWindow* window = gEngine->GetMainMessageWindow();
        if (window->ModalWidget) {
            const std::string& id = window->ModalWidgetId;
            if (id == "ODialogBook") return "journal";
            if (id == "ODialogMap") return "map";
            return id;
        }
        const std::string& pending = OGameManager::G()->PendingWorld.WorldID;
        if (!pending.empty()) return kFadeTo + pending;
        OGameLogic* logic = OGameManager::G()->GetLogic();
        const std::string nook = logic->GetActiveNookID();
        return nook.empty() ? logic->GetActiveWorldID() : nook;
    }
    return "between screens";
}

// Loading screens and fades carry the game from one screen to the next:
// loading is their job.
inline bool IsTransition(const std::string& screen) {
    return screen.rfind("loading", 0) == 0 || screen.rfind(kFadeTo, 0) == 0 || screen == "between screens";
}

// Per screen, the frames after its first (each time it comes on) in which
// the resource manager counted a load, with the file last loaded in each. A
// dialog made again (the journal or the guide on another page) comes on anew.
class ScreenLoads {
public:
    // After each frame, with the screen it drew.
    void Note(const std::string& screen) {
        const uint64_t count = OResourceManager::GetLoadCount();
        const OWidget* modal = gEngine ? gEngine->GetMainMessageWindow()->ModalWidget : nullptr;
        const uint64_t dialog = modal ? modal->GetRegistrationSerial() : 0;
        FirstFrame = screen != Screen || dialog != Dialog;
        if (!FirstFrame && count != Count) Loading[screen].push_back(OResourceManager::GetLastLoadedFile());
        Screen = screen;
        Dialog = dialog;
        Count = count;
    }
    // Whether the last frame noted was the first of its screen.
    bool WasFirstFrame() const { return FirstFrame; }

    // Screen to the file last loaded in each of its loading frames.
    std::map<std::string, std::vector<std::string>> Loading;

private:
    std::string Screen;
    uint64_t Dialog = 0;  // the open dialog's registration: a dialog made again differs
    uint64_t Count = 0;
    bool FirstFrame = true;
};

}  // namespace gametest
