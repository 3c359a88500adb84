#include "game/main/OProfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OGame.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "platform/os/Account.h"

namespace fs = std::filesystem;

namespace {
const char kProfileFile[] = "profile.xml";
const char kProfileRoot[] = "profile";
const char kOptionsRoot[] = "options";
const char kDataFolder[] = "data";
const char kDefaultNameText[] = "main_menu_player";
const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
// Folder numbers a profile may have; beyond, the next number would overflow.
constexpr int32_t kMaxDirNum = 999999;
// The account name is taken when it fits the system's 10-byte buffer.
constexpr size_t kMaxAccountName = 9;

// Size of a regular file; nullopt-like -1 when it cannot be asked.
intmax_t FileSize(const char* path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? -1 : static_cast<intmax_t>(size);
}

// A player's XML file through the cache, or null when it is missing, too
// large to be one of ours or not readable with that root.
OXmlData* LoadPlayerXml(const char* path, const char* root) {
    const intmax_t size = FileSize(path);
    if (size < 0 || static_cast<uintmax_t>(size) > OProfile::kMaxXmlFileSize) return nullptr;
    return OXmlDataCache::G()->Load(path, true, root, false);
}

void ReleaseXml(OXmlData*& data) {
    if (data) OXmlDataCache::G()->Release(data);
}

// Renames a file or folder to the first free name of path + ".bad",
// ".bad.1", ...; the new path, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
    std::error_code error;
    std::string target = path + ".bad";
    for (int i = 1; fs::exists(fs::symlink_status(target, error)); ++i)
        target = String_Format("%s.bad.%d", path.c_str(), i);
    fs::rename(path, target, error);
    return error ? std::string() : target;
}

// Text for an attribute value: the characters with a meaning in XML and the
// control bytes as entities, every other byte as it is.
std::string EscapeXml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    escaped += String_Format("&#%u;", static_cast<unsigned>(static_cast<unsigned char>(c)));
                else
                    escaped += c;
        }
    }
    return escaped;
}

// The two-tab attribute lines of the player files, CR LF ended.
void Attribute(std::string& out, const std::string& name, const std::string& value) {
    out += "\t\t" + name + "=\"" + value + "\"\r\n";
}

void IntAttribute(std::string& out, const std::string& name, int32_t value) {
    Attribute(out, name, String_Format("%d", value));
}

void BoolAttribute(std::string& out, const std::string& name, bool value) {
    Attribute(out, name, std::string(value ? "true" : "false"));
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > kMaxAccountName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The volume of the attribute (the current one when it is missing), within
// 0..100.
int32_t ReadVolume(const OXmlDataElement& options, const char* name, int32_t current, const char* path) {
    const int32_t volume = options.GetInt32(name, current);
    if (volume >= 0 && volume <= 100) return volume;
    O_WARNING("%s %d in %s outside 0..100", name, volume, path);
    return std::clamp(volume, 0, 100);
}
}  // namespace

// ---- options ----

void OProfile::sOptions::Clear() {
    *this = sOptions();
    if (!OSettings::Exists() || OSettings::G()->EngineParams.WindowParams.empty()) return;
    const sEngineParams::sWindowParams& main = OSettings::G()->EngineParams.GetMainWindowParams();
    FullScreen = main.Fullscreen;
    AspectRatioCorrection = main.AspectCorrection;
}

void OProfile::sOptions::ResetVolumes() {
    VoiceOverVolume = MusicVolume = SoundFxVolume = kDefaultVolume;
    if (!OSoundManager::Exists() || !OProfile::Exists()) return;
    OSoundManager::G()->ApplyVoiceVolume();
    OSoundManager::G()->ApplyMusicVolume();
    OSoundManager::G()->ApplySfxVolume();
}

OProfile::OProfile() { Options.Clear(); }

void OProfile::LoadOptions() {
    const std::string path = OFileSystem::MakeUserPath((DirPath(GetActiveProfileDirNum()) + "/options.xml").c_str());
    const bool exists = OFileSystem::FileExists(path.c_str());
    OXmlData* data = exists ? LoadPlayerXml(path.c_str(), kOptionsRoot) : nullptr;
    if (!data) {
        O_LOG(0, "Unable to load options data from file: %s", path.c_str());
        if (exists) O_WARNING("Unable to load options data from file: %s", path.c_str());
        return;
    }
    data->SetReportErrors(false);
    OXmlDataElement options = data->CaptureFirstElementByName("data");
    options.SetReportErrors(false);
    const char* file = path.c_str();
    Options.VoiceOverVolume = ReadVolume(options, "voice_over_volume", Options.VoiceOverVolume, file);
    Options.MusicVolume = ReadVolume(options, "music_volume", Options.MusicVolume, file);
    Options.SoundFxVolume = ReadVolume(options, "sound_fx_volume", Options.SoundFxVolume, file);
    Options.FullScreen = options.GetBool("full_screen", Options.FullScreen);
    Options.AspectRatioCorrection = options.GetBool("aspect_ratio_correction", true);
    Options.CustomCursor = options.GetBool("custom_cursor", true);
    Options.ExtraBrightness = options.GetBool("extra_brightness", false);
    data->Release();
    ReleaseXml(data);
    if (OSoundManager::Exists()) {
        OSoundManager::G()->ApplySfxVolume();
        OSoundManager::G()->ApplyMusicVolume();
        OSoundManager::G()->ApplyVoiceVolume();
    }
}

void OProfile::SaveOptions() {
    const std::string folder = OFileSystem::MakeUserPath(DirPath(GetActiveProfileDirNum()).c_str());
    std::error_code error;
    fs::create_directories(folder, error);
    std::string xml = kXmlDeclaration;
    xml += "<options>\r\n\t<data\r\n";
    IntAttribute(xml, "voice_over_volume", Options.VoiceOverVolume);
    IntAttribute(xml, "music_volume", Options.MusicVolume);
    IntAttribute(xml, "sound_fx_volume", Options.SoundFxVolume);
    BoolAttribute(xml, "full_screen", Options.FullScreen);
    BoolAttribute(xml, "aspect_ratio_correction", Options.AspectRatioCorrection);
    BoolAttribute(xml, "custom_cursor", Options.CustomCursor);
    BoolAttribute(xml, "extra_brightness", Options.ExtraBrightness);
    xml += "\t>\r\n\t</data>\r\n</options>\r\n";
    const std::string path = folder + "/options.xml";
    if (!OFileSystem::WriteFileAtomically(path.c_str(), xml))
        O_WARNING("Unable to write options data to file: %s", path.c_str());
}

// ---- profile list ----

std::string OProfile::DirPath(int32_t folder) {
    return String_Format("%s/%02u", kDataFolder, static_cast<uint32_t>(folder));
}

std::string OProfile::GameSavePath(int32_t folder, const std::string& mapID) {
    return OFileSystem::MakeUserPath((DirPath(folder) + "/" + mapID + ".save").c_str());
}

void OProfile::Create() {
    StoryProgress.Create("progress_data_story.xml");
    ExtraProgress.Create("progress_data_extra.xml");
    TrophiesData.Create();
    LoadProfiles();
    LoadOptions();
    CheckGameSaveFiles();
    LoadProgress(GetActiveProfileDirNum());
}

void OProfile::LoadProfiles() {
    const std::string path = OFileSystem::MakeUserPath(kProfileFile);
    if (!OFileSystem::FileExists(path.c_str())) AddDefaultProfile();
    OXmlData* data = LoadPlayerXml(path.c_str(), kProfileRoot);
    if (!data) {
        RecreateProfiles(path.c_str());
        data = LoadPlayerXml(path.c_str(), kProfileRoot);
        if (!data) {
            O_PANIC("Unable to load profile data from file: %s", path.c_str());
            return;
        }
    }
    const bool repaired = ReadProfiles(data, path.c_str());
    ReleaseXml(data);
    if (repaired) SaveProfiles();
}

void OProfile::RecreateProfiles(const char* path) {
    O_LOG(0, "Unable to load profile data from file: %s, trying to re-create a new file.", path);
    const std::string data = OFileSystem::MakeUserPath(kDataFolder);
    std::string kept;
    std::error_code error;
    if (fs::exists(data, error)) kept = MoveAside(data);
    O_WARNING("Unable to load profile data from file: %s, profile data kept as: %s", path,
              kept.empty() ? "(nothing)" : kept.c_str());
    if (fs::exists(data, error)) fs::remove_all(data, error);
    Profiles.clear();
    ActiveProfile = 0;
    ProfilesDropped = true;
    AddProfile(OMessageResources::G()->GetMessageText(kDefaultNameText));
}

bool OProfile::ReadProfiles(OXmlData* data, const char* path) {
    data->SetReportErrors(false);
    OXmlDataElement general = data->CaptureFirstElementByName("data");
    general.SetReportErrors(false);
    ActiveProfile = general.GetInt32("active_profile", 0);
    NextDirNum = general.GetInt32("next_dir", 0);
    NextProfile07 = general.GetInt32("next_profile_07", 0);
    data->Release();

    OXmlDataElement profiles = data->CaptureFirstElementByName("profiles");
    profiles.SetReportErrors(false);
    const int32_t count = profiles.GetInt32("num", 0);
    Profiles.clear();
    bool repaired = false;
    for (int32_t j = 0; j < count; ++j) {
        const auto number = static_cast<uint32_t>(j);
        const std::string nameKey = String_Format("name_%02u", number);
        // A count beyond the names present is cut there rather than making
        // that many empty profiles.
        if (!profiles.GetElement()->Attribute(nameKey.c_str())) {
            O_WARNING("num %d in %s is more than the %d profiles present", count, path, j);
            repaired = true;
            break;
        }
        Profiles.push_back({profiles.GetString(nameKey.c_str(), ""),
                            profiles.GetInt32(String_Format("dir_%02u", number).c_str(), 0)});
    }
    data->Release();
    return RepairProfiles(path) || repaired;
}

bool OProfile::RepairProfiles(const char* path) {
    bool repaired = false;
    // A negative folder has no name, and a folder listed twice would have
    // the second profile delete the first one's files.
    std::set<int32_t> folders;
    std::vector<sProfile> kept;
    int32_t active = ActiveProfile;
    for (size_t j = 0; j < Profiles.size(); ++j) {
        const sProfile& profile = Profiles[j];
        if (profile.DirNum >= 0 && profile.DirNum <= kMaxDirNum && folders.insert(profile.DirNum).second) {
            kept.push_back(profile);
            continue;
        }
        O_WARNING("Profile %u in %s dropped: folder %d is out of range or taken", static_cast<uint32_t>(j), path,
                  profile.DirNum);
        repaired = true;
        if (static_cast<int32_t>(j) < ActiveProfile) --active;
        if (static_cast<int32_t>(j) == ActiveProfile) active = 0;
    }
    Profiles = std::move(kept);
    ActiveProfile = active;
    if (NextDirNum < 0 || NextDirNum > kMaxDirNum + 1) {
        O_WARNING("next_dir %d in %s outside 0..%d, lowered", NextDirNum, path, kMaxDirNum + 1);
        NextDirNum = 0;
        repaired = true;
    }
    if (Profiles.empty()) {
        O_WARNING("No profile in %s, a default profile made", path);
        AddDefaultProfile();
        return false;
    }
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) {
        O_WARNING("active_profile %d in %s outside the %u profiles, 0 taken", ActiveProfile, path,
                  static_cast<uint32_t>(Profiles.size()));
        ActiveProfile = 0;
        repaired = true;
    }
    const auto byFolder = [](const sProfile& a, const sProfile& b) { return a.DirNum < b.DirNum; };
    const int32_t highest = std::max_element(Profiles.begin(), Profiles.end(), byFolder)->DirNum;
    if (NextDirNum <= highest) {
        O_WARNING("next_dir %d in %s not above the highest folder %d, raised", NextDirNum, path, highest);
        NextDirNum = highest + 1;
        repaired = true;
    }
    return repaired;
}

void OProfile::SaveProfiles() {
    std::string xml = kXmlDeclaration;
    xml += "<profile>\r\n\t<data\r\n";
    IntAttribute(xml, "active_profile", ActiveProfile);
    IntAttribute(xml, "next_dir", NextDirNum);
    IntAttribute(xml, "next_profile_07", NextProfile07);
    xml += "\t>\r\n\t</data>\r\n\t<profiles\r\n";
    IntAttribute(xml, "num", static_cast<int32_t>(Profiles.size()));
    for (size_t j = 0; j < Profiles.size(); ++j) {
        const auto number = static_cast<uint32_t>(j);
        Attribute(xml, String_Format("name_%02u", number), EscapeXml(Profiles[j].Name));
        IntAttribute(xml, String_Format("dir_%02u", number), Profiles[j].DirNum);
    }
    xml += "\t>\r\n\t</profiles>\r\n</profile>\r\n";
    const std::string path = OFileSystem::MakeUserPath(kProfileFile);
    if (!OFileSystem::WriteFileAtomically(path.c_str(), xml))
        O_WARNING("Unable to write profile data to file: %s", path.c_str());
}

void OProfile::AddProfile(const std::string& name) {
    const int32_t folder = NextDirNum;
    Profiles.push_back({name, folder});
    ++NextDirNum;
    ActiveProfile = static_cast<int32_t>(Profiles.size()) - 1;
    SaveProfiles();
    std::error_code error;
    fs::create_directories(OFileSystem::MakeUserPath(DirPath(folder).c_str()), error);
    Options.ResetVolumes();
    SaveOptions();
    ResetProgress(folder);
    StoryProgress.StoryFinished = false;
    SaveProgress(folder);
}

void OProfile::AddDefaultProfile() {
    NewDefaultProfile = true;
    std::string name = OMessageResources::G()->GetMessageText(kDefaultNameText);
    if (OCore::Language != "jp-jp" && OCore::Language != "ru-ru") {
        const std::string account = os::GetAccountName();
        if (IsPlainName(account)) name = account;
    }
    AddProfile(name);
}

void OProfile::DeleteProfile(int32_t index) {
    if (Profiles.empty() || index < 0 || index >= static_cast<int32_t>(Profiles.size())) return;
    std::error_code error;
    fs::remove_all(OFileSystem::MakeUserPath(DirPath(Profiles[static_cast<size_t>(index)].DirNum).c_str()), error);
    Profiles.erase(Profiles.begin() + index);
    if (Profiles.empty()) {
        ActiveProfile = 0;
        return;
    }
    SetActiveProfile(ActiveProfile >= index && ActiveProfile > 0 ? ActiveProfile - 1 : ActiveProfile);
}

void OProfile::SetActiveProfile(int32_t index) {
    ActiveProfile = index;
    SaveProfiles();
    LoadOptions();
    LoadProgress(GetActiveProfileDirNum());
}

bool OProfile::ProfileExists(const std::string& name) const {
    const std::string wanted = Lower(name);
    return std::any_of(Profiles.begin(), Profiles.end(), [&](const sProfile& p) { return Lower(p.Name) == wanted; });
}

std::string OProfile::GetActiveProfileName() const {
    O_ASSERT(Profiles.size() > 0);
    O_ASSERT(ActiveProfile < (int32_t)Profiles.size());
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) return {};
    return Profiles[static_cast<size_t>(ActiveProfile)].Name;
}

int32_t OProfile::GetActiveProfileDirNum() const {
    O_ASSERT(Profiles.size() > 0);
    O_ASSERT(ActiveProfile < (int32_t)Profiles.size());
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) return 0;
    return Profiles[static_cast<size_t>(ActiveProfile)].DirNum;
}

// ---- start-up check ----

void OProfile::CheckGameSaveFiles() {
    std::vector<bool> deletedProfiles;
    for (size_t j = 0; j < Profiles.size(); ++j) {
        const auto index = static_cast<int32_t>(j);
        deletedProfiles.push_back(CheckGameSaveFilesInternal(index, StoryProgress) ||
                                  CheckGameSaveFilesInternal(index, ExtraProgress));
    }
    for (size_t j = 0; j < Profiles.size();) {
        O_ASSERT(Profiles.size() == deletedProfiles.size());
        if (!deletedProfiles[j]) {
            ++j;
            continue;
        }
        // The player did not ask for this: the folder is kept aside.
        const std::string folder = OFileSystem::MakeUserPath(DirPath(Profiles[j].DirNum).c_str());
        const std::string kept = MoveAside(folder);
        O_WARNING("Profile %s dropped: its saves cannot be read, its folder kept as: %s", Profiles[j].Name.c_str(),
                  kept.empty() ? "(nothing)" : kept.c_str());
        DeleteProfile(static_cast<int32_t>(j));
        deletedProfiles.erase(deletedProfiles.begin() + static_cast<std::ptrdiff_t>(j));
        ProfilesDropped = true;
    }
    if (Profiles.empty()) AddDefaultProfile();
    LoadProgress(GetActiveProfileDirNum());
}

bool OProfile::CheckGameSaveFilesInternal(int32_t index, OProfileProgressData& progress) {
    const int32_t folder = Profiles[static_cast<size_t>(index)].DirNum;
    if (LoadProgress(folder)) return true;
    if (progress.NumMarkers == 0) return false;
    const std::string path = GameSavePath(folder, progress.GetSelectedMapID());
    const char* error = nullptr;
    const intmax_t size = FileSize(path.c_str());
    if (size < 0) {
        error = "OProfile::CheckGameSaveFiles - corrupt (missing) save game";
    } else if (static_cast<uintmax_t>(size) > kMaxGameSaveFileSize) {
        error = "OProfile::CheckGameSaveFiles - corrupt (damaged) save game";
    } else {
        try {
            OGameSaver saver;
            saver.CreateToRead(path.c_str());
            if (saver.GetNumReadMarkers() != static_cast<uint32_t>(progress.NumMarkers))
                error = "OProfile::CheckGameSaveFiles - corrupt (damaged) save game";
        } catch (const char*) {
            error = "OProfile::CheckGameSaveFiles - corrupt (missing) save game";
        }
    }
    if (!error) return false;
    O_LOG(0, "Error: %s", error);
    O_WARNING("Error: %s: %s", error, path.c_str());
    return true;
}

// ---- progress ----

OProfileProgressData* OProfile::GetProgressData() {
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    return extra ? &ExtraProgress : &StoryProgress;
}

void OProfile::SaveProgress(int32_t folder) {
    std::error_code error;
    fs::create_directories(OFileSystem::MakeUserPath(DirPath(folder).c_str()), error);
    const std::string path = OFileSystem::MakeUserPath((DirPath(folder) + "/progress.save").c_str());
    try {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        saver.Write(OProfileProgressData::kVersion);
        StoryProgress.Save(saver);
        ExtraProgress.Save(saver);
        TrophiesData.SaveGamePlay(saver);
        saver.WriteMarker();
        saver.Close();
    } catch (const char* text) {
        O_LOG(0, "Error: %s", text);
        O_WARNING("Error: %s: %s", text, path.c_str());
    }
}

bool OProfile::LoadProgress(int32_t folder) {
    const std::string path = OFileSystem::MakeUserPath((DirPath(folder) + "/progress.save").c_str());
    const char* source = path.c_str();
    try {
        const intmax_t size = FileSize(source);
        if (size >= 0 && static_cast<uintmax_t>(size) > kMaxProgressFileSize)
            throw "OProfile::LoadProgress - Progress too large - load unsuccessful";
        OGameSaver saver;
        saver.CreateToRead(source);
        int32_t version = 0;
        saver.Read(version);
        if (version != OProfileProgressData::kVersion)
            throw "OProfile::LoadProgress - Old progress - load unsuccessful";
        StoryProgress.Load(saver, source);
        ExtraProgress.Load(saver, source);
        TrophiesData.LoadGamePlay(saver);
        saver.ReadMarker();
        return false;
    } catch (const char* text) {
        O_LOG(0, "Error: %s", text);
        std::string kept;
        std::error_code error;
        if (fs::exists(path, error)) kept = MoveAside(path);
        O_WARNING("Error: %s: %s, replaced by a fresh progress%s%s", text, source, kept.empty() ? "" : ", kept as: ",
                  kept.c_str());
    }
    ResetProgress(folder);
    SaveProgress(folder);
    return true;
}

void OProfile::ResetProgress(int32_t folder) {
    StoryProgress.Reset(folder);
    ExtraProgress.Reset(folder);
    TrophiesData.Reset();
}
