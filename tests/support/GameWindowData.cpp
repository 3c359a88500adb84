/*
 * Sets up the demo's data as the game reads it: a filesystem rooted at the project's demo
 * directory, the XML cache, the resource manager and a profile with one player. The destructor
 * takes these down in reverse order.
 */
#include "tests/support/GameWindowData.h"

#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "platform/resource/KResource.h"

namespace testsupport {

GameWindowData::GameWindowData(bool withTexts) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
    OXmlDataCache::New();
    OResourceManager::New();
    if (withTexts) {
        // Texts need the global resources loaded before the font properties.
        OResourceManager::LoadGlobalResources();
        OMessageResources::G()->LoadFontProperties();
    }
    OProfile* profile = OProfile::New();
    profile->Options.Clear();
    profile->Profiles.push_back({"player", 0});
}

GameWindowData::~GameWindowData() {
    OProfile::Delete();
    OResourceManager::Delete();
    OXmlDataCache::Delete();
    KResource::cleanup();
    OFileSystem::Reset();
}

}  // namespace testsupport
