#include "startup/RunGame.h"

#include <ctime>

#include "engine/core/Random.h"
#include "platform/os/CrashGuard.h"
#include "startup/CrashLog.h"
#include "startup/IGameObject.h"
#include "startup/SystemReport.h"

namespace {
void LogCrash(const os::ExceptionInformation& information) { LogUnhandledException(information); }
}  // namespace

void RunGame() {
    LogSystemInformation();
    Random::Seed(static_cast<uint32_t>(std::time(nullptr)));

    IGameObject* game = GetGameObject();
    if (game == nullptr) return;

    PrepareCrashLog();
    os::InstallCrashGuard(LogCrash);
    try {
        game->New();
        game->SetGameState(1);  // creates every system and shows the splash screen
        game->MainLoop();       // returns when the engine's window asked to quit
        game->Delete();         // shut-down state, then the game object goes
    } catch (...) {
        // The throw point is gone once the exception is caught, so the block
        // carries no address; the exception then goes on to end the process.
        LogUnhandledException(os::ExceptionInformation{});
        throw;
    }
    os::RemoveCrashGuard();
}
