/*
 * Reads the start-up files and turns them into engine state. LoadGameSettings registers the data
 * folders, patch folders and archives, then records the main window. LoadRegionalSettings and
 * LoadCheats fill core values and flags. GetEngineParamsModifiedByProfile later merges in the
 * active profile's options, so the profiles must exist by then.
 */
#include "game/main/OSettings.h"

#include <string>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "platform/os/Process.h"

namespace {
const char kSettingsFile[] = "game.settings";
const char kSettingsRoot[] = "settings";
const char kRegionalFile[] = "regional.settings";
const char kRegionalRoot[] = "regional";
const char kCheatsFile[] = "cheats.xml";
const char kCheatsRoot[] = "cheats";
const char kWindowTitleText[] = "window_title_ce";
// Each base folder is registered and then at once its language variant, in this order, before any
// patch folder.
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
    int32_t patchNum = general.GetInt32("patch_num", 0);
    // The value is only capped from above. A zero or negative patch_num registers no patch folder,
    // because the loop in AddDataDirectories starts at 1.
    if (patchNum > kMaxPatchNum) {
        O_WARNING("patch_num %d in %s is too large, %d taken", patchNum, kSettingsFile, kMaxPatchNum);
        patchNum = kMaxPatchNum;
    }
    AddDataDirectories(patchNum);
    data->Release();
    // Archives are added only after every data directory of this call has been registered.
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

// Example with a language "en" and patchNum 2: branding, branding_en, data, data_en, data_ce,
// data_ce_en, data_patch_001, data_en_patch_001, data_patch_002, data_en_patch_002.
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

void OSettings::LoadRegionalSettings() {
    // The bare file name, unlike the home-path files, is looked up in the registered data folders,
    // so this needs LoadGameSettings to have run first.
    OXmlData* data = OXmlDataCache::G()->Load(kRegionalFile, true, kRegionalRoot, true);
    if (!data) {
        O_WARNING("regional.settings is damaged or missing from the localized data directory");
        return;
    }
    const OXmlDataElement currency = data->CaptureFirstElementByName("currency");
    OCore::SetCurrencyRule(currency.GetString("rule", ""));
    OCore::ThousandsSeparator = currency.GetString("thousands_separator", "");
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void OSettings::LoadCheats() {
    const std::string path = OFileSystem::MakeHomePath(kCheatsFile, false);
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, kCheatsRoot, false);
    // A missing cheats file is the normal case and leaves both cheat flags false.
    if (!data) return;
    CheatsLoaded = true;
    O_LOG(0, "#####################");
    O_LOG(0, "### Cheats loaded ###");
    O_LOG(0, "#####################");
    const OXmlDataElement variables = data->CaptureFirstElementByName("variables");
    KeyboardShortcutsEnabled = variables.GetBool("keyboard_shortcuts_enabled", false);
    O_LOG(0, "keyboard_shortcuts_enabled: %d", KeyboardShortcutsEnabled ? 1 : 0);
    data->Release();
    OXmlDataCache::G()->Release(data);
}

sEngineParams OSettings::GetEngineParamsModifiedByProfile() const {
    sEngineParams params = EngineParams;
    O_ASSERT(OProfile::IsInstance());
    OProfile::sOptions& options = OProfile::G()->Options;
    // This writes into the profile's own options and not into the copy, so the profile keeps full
    // screen switched off after a run under a debugger.
    if (os::IsDebuggerPresent()) options.FullScreen = false;
    sEngineParams::sWindowParams& main = params.GetMainWindowParams();
    main.Fullscreen = options.FullScreen;
    main.AspectCorrection = options.AspectRatioCorrection;
    main.Title = OMessageResources::G()->GetMessageText(kWindowTitleText);
    return params;
}
