/*
 * Holds the shared logic plumbing: a nesting pause counter, saving and loading of the tick timer
 * and tick count, and the module tick.
 */
#include "game/world/ILogic.h"

#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"

void ILogic::SetPause(bool pause) {
    Pause += pause ? 1 : -1;
    O_ASSERT(Pause >= 0);
}

void ILogic::SaveGamePlay(OGameSaver& saver) {
    TickTimer.SaveGamePlay(saver);
    saver.Write(TickCount);
}

void ILogic::LoadGamePlay(OGameSaver& saver) {
    TickTimer.LoadGamePlay(saver);
    saver.Read(TickCount);
}

void ILogic::RunModuleTick(int32_t tickFps) {
    if (IsPaused()) return;
    GetTickTimer()->TickAll();
    // Tick receives the count before it grows, so the first tick gets 0.
    Tick(TickCount, tickFps);
    ++TickCount;
}
