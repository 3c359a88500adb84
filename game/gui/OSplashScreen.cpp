#include "game/gui/OSplashScreen.h"

#include "game/gui/GameEvent.h"

void OSplashScreen::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (Finished) return;
    Finished = true;
    PostGameEvent(this, GAME_EVENT_SPLASH_FINISHED);
}
