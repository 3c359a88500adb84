#include "game/gui/OLoadingScreenSmall.h"

#include "game/gui/GameEvent.h"
#include "game/gui/TickBudget.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"

namespace {
void CreateGameManagerIfMissing() {
    if (!OGameManager::Exists()) OGameManager::New()->Create();
}
}  // namespace

void OLoadingScreenSmall::Create(OWidget* parent, int32_t type) {
    Type = type;
    OWidget::Create(parent);
    if (Type == TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW) {
        CreateGameManagerIfMissing();
        TotalSteps = OGameManager::G()->GetLogic()->GetWorldsNum();
    } else if (Type != TYPE_BEFORE_MENU) {
        O_PANIC("Unknown Type");
    }
}

void OLoadingScreenSmall::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (Loaded) return;
    if (Type == TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW)
        LoadGamePlay();
    else
        Loaded = true;
    if (!Loaded) return;
    PostGameEvent(this, Type == TYPE_BEFORE_MENU ? GAME_EVENT_SMALL_LOADING_TO_MENU : GAME_EVENT_SMALL_LOADING_TO_GAME);
}

void OLoadingScreenSmall::LoadGamePlay() {
    CreateGameManagerIfMissing();
    O_ASSERT(OGameManager::G()->GetLogic());
    OGameLogic* logic = OGameManager::G()->GetLogic();
    if (!WorldsLoaded) {
        RunWithinTickBudget([this, logic] {
            WorldsLoaded = !logic->LoadOneWorld();
            return WorldsLoaded;
        });
    }
    if (!WorldsLoaded) return;

    O_ASSERT(!Loaded);
    Loaded = OGameManager::G()->CreateAfterGameLogicCreation();
    OGame::G()->LoadGamePlay = false;
    if (Loaded) return;
    // Continuing failed: game play starts anew on the next ticks, without the save.
    OGameManager::Delete();
    OGameManager::New()->Create();
    WorldsLoaded = false;
}
