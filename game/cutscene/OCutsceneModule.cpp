#include "game/cutscene/OCutsceneModule.h"

#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"

void OCutsceneModule::Create() {
    PostGameEvent(OWindowManager::G()->GetPrimaryGameWindow(), GAME_EVENT_CUTSCENE_FINISHED);
}
