/*
 * Creates the engine singleton, initialises it with the given parameters and publishes it through
 * gEngine; also returns the main window record from the parameters.
 */
#include "engine/_include/CreateEngine.h"

#include <cstdlib>

#include "engine/_include/IEngine.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/main/OEngine.h"

IEngine* gEngine = nullptr;

sEngineParams::sWindowParams& sEngineParams::GetMainWindowParams() {
    if (WindowParams.empty()) {
        O_PANIC("MainWindow parameters not found");
        // Only reached without a log to panic through.
        std::abort();
    }
    return WindowParams.front();
}

const sEngineParams::sWindowParams& sEngineParams::GetMainWindowParams() const {
    return const_cast<sEngineParams*>(this)->GetMainWindowParams();
}

void CreateEngine(sEngineParams params) {
    OEngine::New();
    OEngine::G()->Init(params);
    // Assigned only after Init returns, so gEngine stays null while the engine initialises.
    gEngine = OEngine::G();
}
