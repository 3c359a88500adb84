#include "startup/RunGame.h"

#include <ctime>
#include <string>

#include "engine/core/Random.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/os/CrashGuard.h"
#include "platform/os/GLWindow.h"
#include "platform/os/MessageBox.h"
#include "startup/CrashLog.h"
#include "startup/IGameObject.h"
#include "startup/SystemReport.h"

namespace {
void LogCrash(const os::ExceptionInformation& information) { LogUnhandledException(information); }

// False, with the player told and the log saying the same, when the display
// named in the environment did not answer the start of video.
bool DisplayAnswers() {
    const std::string display = os::UnansweredDisplay();
    if (display.empty()) return true;
    const std::string text = "The display " + display + " does not answer. The game cannot open its window.";
    O_LOG(0, "%s", text.c_str());
    os::ShowMessageBox("Error", text.c_str(), os::MessageBoxIcon::Error);
    return false;
}
}  // namespace

bool RunGame() {
    // Before the game's threads: SDL reads and writes its hints and the
    // environment without a lock, and the sound system's audio thread reads
    // them.
    os::InitVideo();
    LogSystemInformation();
    Random::Seed(static_cast<uint32_t>(std::time(nullptr)));
    if (!DisplayAnswers()) return false;

    IGameObject* game = GetGameObject();
    if (game == nullptr) return true;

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
    return true;
}
