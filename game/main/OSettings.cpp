#include "game/main/OSettings.h"

#include <string>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"

namespace {
const char kSettingsFile[] = "game.settings";
const char kSettingsRoot[] = "settings";
const char kWindowTitleText[] = "window_title_ce";
const char* const kDataFolders[] = {"branding", "data", "data_ce"};
}  // namespace

void OSettings::LoadGameSettings() {
    const std::string path = OFileSystem::MakeHomePath(kSettingsFile, true);
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, kSettingsRoot, true);
    if (!data) {
        O_PANIC("game.settings is damaged or missing from the home directory");
        return;
    }
    const OXmlDataElement general = data->CaptureFirstElementByName("general");
    AddDataDirectories(general.GetInt32("patch_num", 0));
    data->Release();
    OFileSystem::AddPakFiles();

    const OXmlDataElement window = data->CaptureFirstElementByName("window_01");
    sEngineParams::sWindowParams main;
    main.Width = kWindowWidth;
    main.Height = kWindowHeight;
    main.Fullscreen = window.GetBool("full_screen", false);
    main.AspectCorrection = window.GetBool("aspect_ratio_correction", false);
    EngineParams.WindowParams.push_back(main);
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void OSettings::AddDataDirectories(int32_t patchNum) {
    const std::string language = std::string("_") + OCore::Language;
    for (const char* folder : kDataFolders) {
        OFileSystem::AddDataDirectory(folder);
        OFileSystem::AddDataDirectory((folder + language).c_str());
    }
    for (int32_t i = 1; i <= patchNum; ++i) {
        const uint32_t patch = static_cast<uint32_t>(i);
        OFileSystem::AddDataDirectory(String_Format("data_patch_%03u", patch).c_str());
        OFileSystem::AddDataDirectory(String_Format("data%s_patch_%03u", language.c_str(), patch).c_str());
    }
}

sEngineParams OSettings::GetEngineParamsModifiedByProfile() const {
    sEngineParams params = EngineParams;
    O_ASSERT(OProfile::IsInstance());
    params.GetMainWindowParams().Title = OMessageResources::G()->GetMessageText(kWindowTitleText);
    return params;
}
