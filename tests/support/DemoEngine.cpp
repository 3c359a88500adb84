/*
 * Brings up and tears down the demo's engine for tests: the file system rooted at the demo, the
 * XML cache, the resources and the font properties, then an engine built from the test parameters.
 * Start and stop must be paired; StopDemoEngine deletes what start made and restores the renderer
 * kind and the cursor.
 */
#include "tests/support/DemoEngine.h"

#include <cstdlib>
#include <string>

#include "engine/_include/CreateEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/os/Window.h"
#include "tests/support/EngineTestSetup.h"

namespace testsupport {

void StartDemoEngine(int width, int height, int32_t renderer) {
    // No window manager hands out the focus under Xvfb.
    setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    // Resetting first keeps folders from an earlier test out of the search list.
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OResourceManager::New();
    OResourceManager::LoadGlobalResources();
    OMessageResources::G()->LoadFontProperties();
    CreateEngine(EngineTestSetup::Params(renderer, width, height));
}

void UseHomeOverDemoData(const std::filesystem::path& home) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home.string());
    // The demo's data folder is added first, as a path relative to `home`, like the plain "data"
    // added after it.
    OFileSystem::AddDataDirectory(std::filesystem::relative(PROJECT_SOURCE_DIR "/demo/data", home).string().c_str());
    OFileSystem::AddDataDirectory("data");
}

void StopDemoEngine() {
    OResourceManager::Delete();
    OEngine::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
    // Puts back the renderer and cursor defaults that a test may have changed.
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KWindow::cursorHidden = false;
    os::ShowSystemCursor();
}

}  // namespace testsupport
