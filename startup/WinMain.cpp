#include "startup/WinMain.h"

#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/OLogger.h"
#include "platform/os/KeepAwake.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SingleInstance.h"
#include "startup/RunGame.h"

namespace {
const os::SingleInstance& InstanceLock() {
    static const os::SingleInstance lock(os::BuildInstanceName());
    return lock;
}
}  // namespace

void TakeSingleInstanceLock() { InstanceLock(); }

int WinMain() {
    if (InstanceLock().AlreadyRunning()) {
        os::ShowMessageBox("Error", "Another instance of this game is already running",
                           os::MessageBoxIcon::Error);
        return 1;
    }
    os::SetKeepAwake(true);

    OFileSystem::SetHomePath(OFileSystem::GetCurrentPath());
    // Builds and creates the user folder. When it cannot be made the log
    // cannot be opened either, and the game runs without one.
    const char* path = OFileSystem::MakeUserPath("game.log");

    OLogger* logger = OLogger::New();
    logger->SetShowTime(true);
    if (path) logger->Open(path);
    gLogger = OLogger::G();

    const bool ran = RunGame();

    OLogger::Delete();  // writes the "End Log" box
    gLogger = nullptr;

    os::SetKeepAwake(false);
    return ran ? 0 : 1;
}
