/*
 * Keeps the player profiles, each with a numbered folder under the user's data folder, together
 * with the active profile's options, its story and extra-chapter progress, and trophies. Create
 * reads the profile list, then the options, then checks every profile's saves, and finally loads
 * the active progress. Each reader handles an unusable file by setting it aside, repairing or
 * defaulting the values, and writing the result back. The XML files are built by hand as CR LF
 * text and written atomically. Progress goes through a file commit, which LoadProgress recovers
 * before reading.
 */
#include "game/main/OProfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <system_error>

#include "engine/core/OCore.h"
#include "engine/core/OFileCommit.h"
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
const char kOptionsFile[] = "options.xml";
const char kProgressFile[] = "progress.save";
const char kDataFolder[] = "data";
const char kDefaultNameText[] = "main_menu_player";
const char kMissingSave[] = "OProfile::CheckGameSaveFiles - corrupt (missing) save game";
const char kDamagedSave[] = "OProfile::CheckGameSaveFiles - corrupt (damaged) save game";
const char kWriteError[] = "Savegame write error";
const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
// Folder numbers a profile may have; beyond, the next number would overflow.
constexpr int32_t kMaxDirNum = 999999;
// The account name is taken when it fits the system's buffer of 10
// characters.
constexpr size_t kMaxAccountName = 9;

// A player's XML file through the cache. Null when it is missing, or, with
// `damaged` set, when it is something the game did not write: not a regular
// file, too large, not XML with that root, or with declarations.
OXmlData* LoadPlayerXml(const std::string& path, const char* root, bool& damaged) {
    // Any state but missing counts as damaged until the cache load below succeeds.
    const OFileSystem::eFileState state = OFileSystem::CheckFile(path.c_str(), OProfile::kMaxXmlFileSize);
    damaged = state != OFileSystem::FILE_MISSING;
    if (state != OFileSystem::FILE_USABLE) return nullptr;
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, root, false);
    if (data && data->HasDocumentType()) OXmlDataCache::G()->Release(data);
    damaged = data == nullptr;
    return data;
}

// Null is allowed and releases nothing.
void ReleaseXml(OXmlData*& data) {
    if (data) OXmlDataCache::G()->Release(data);
}

// Null when the save holds the recorded number of markers, else the error.
const char* CountMarkers(const std::string& path, int32_t recorded) {
    // The saver reports read errors by throwing a C string, and any such error counts as a damaged
    // save.
    try {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        // The marker count the saver reports is compared with the count recorded in the progress.
        return saver.GetNumReadMarkers() == static_cast<uint32_t>(recorded) ? nullptr : kDamagedSave;
    } catch (const char*) {
        return kDamagedSave;
    }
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
                // Bytes below 0x20, such as tab (9), become numeric references like &#9;, so XML
                // attribute normalisation does not turn them into spaces. Bytes 0x80 and above
                // pass through unchanged.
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

// The account name fits the system's buffer of 10 characters: at most 9
// whole characters, none of them a control character (U+0000-U+001F,
// U+007F-U+009F; the last are C2 80 to C2 9F in UTF-8).
bool IsPlainName(const std::string& name) {
    if (name.empty() || !String_IsUtf8(name)) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // Valid UTF-8, so a lead byte 0xC2 has its second byte: below 0xA0
        // it is one of the C1 controls.
        const bool c1 = byte == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || c1) return false;
    }
    // Counted in characters, not bytes: a 9-character name in a two-byte script is 18 bytes and
    // still fits.
    return String_Utf8Length(name) <= kMaxAccountName;
}

std::string Lower(std::string text) {
    // Lowers byte by byte through tolower; under the C locale only A-Z change, and multibyte UTF-8
    // is left as it is.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Attributes that are there but hold no value of their type ("nan",
// "99999999999", "maybe") fall back to a default without a word from the
// reader, which answers the default it is handed: each one warns naming the
// file, and true says the file needs repairing.
bool HasUnreadableValues(const OXmlDataElement& element, std::initializer_list<std::string> ints,
                         std::initializer_list<std::string> bools, const char* path) {
    const TiXmlElement* xml = element.GetElement();
    bool unreadable = false;
    // An attribute is flagged only when it is present and its two reads with different defaults
    // disagree, which shows the reader fell back to the default.
    const auto check = [&](const std::string& name, bool wrong) {
        if (!xml || !xml->Attribute(name.c_str()) || !wrong) return;
        O_WARNING("Attribute %s in %s holds no usable value: %s", name.c_str(), path, xml->Attribute(name.c_str()));
        unreadable = true;
    };
    for (const std::string& name : ints)
        check(name, element.GetInt32(name.c_str(), 0) != element.GetInt32(name.c_str(), 1));
    for (const std::string& name : bools)
        check(name, element.GetBool(name.c_str(), false) != element.GetBool(name.c_str(), true));
    return unreadable;
}

// The volume of the attribute (the current one when it is missing), within
// 0..100; `repaired` is set when it was not.
int32_t ReadVolume(const OXmlDataElement& options, const char* name, int32_t current, const char* path,
                   bool& repaired) {
    // Example: 150 becomes 100 and -5 becomes 0, each with a warning and the file marked for
    // repair. A missing attribute keeps the current volume.
    const int32_t volume = options.GetInt32(name, current);
    if (volume >= 0 && volume <= 100) return volume;
    O_WARNING("%s %d in %s outside 0..100", name, volume, path);
    repaired = true;
    return std::clamp(volume, 0, 100);
}
}  // namespace

// ---- options ----

void OProfile::sOptions::Clear() {
    *this = sOptions();
    // Starting from the defaults, full screen and aspect correction are taken from the main window
    // of the engine settings, when the settings have any windows.
    if (!OSettings::Exists() || OSettings::G()->EngineParams.WindowParams.empty()) return;
    const sEngineParams::sWindowParams& main = OSettings::G()->EngineParams.GetMainWindowParams();
    FullScreen = main.Fullscreen;
    AspectRatioCorrection = main.AspectCorrection;
}

void OProfile::sOptions::ResetVolumes() {
    VoiceOverVolume = MusicVolume = SoundFxVolume = kDefaultVolume;
    // Without either singleton, the new volumes are only stored.
    if (!OSoundManager::Exists() || !OProfile::Exists()) return;
    OSoundManager::G()->ApplyVoiceVolume();
    OSoundManager::G()->ApplyMusicVolume();
    OSoundManager::G()->ApplySfxVolume();
}

// Options hold the settings' window mode before any file is read.
OProfile::OProfile() { Options.Clear(); }

void OProfile::LoadOptions() {
    const std::string path = FilePath(GetActiveProfileDirNum(), kOptionsFile);
    bool damaged = false;
    OXmlData* data = LoadPlayerXml(path, kOptionsRoot, damaged);
    // A missing file only logs. A damaged one is kept aside first. In both cases the current
    // options stay and nothing is written.
    if (!data) {
        O_LOG(0, "Unable to load options data from file: %s", path.c_str());
        if (damaged) OFileSystem::KeepAside(path.c_str(), "Unable to load options data from file");
        return;
    }
    // Error reports are off so absent attributes fall back to defaults quietly;
    // HasUnreadableValues catches the ones that are present but unusable.
    data->SetReportErrors(false);
    OXmlDataElement options = data->CaptureFirstElementByName("data");
    options.SetReportErrors(false);
    const char* file = path.c_str();
    bool repaired = HasUnreadableValues(options, {"voice_over_volume", "music_volume", "sound_fx_volume"},
                                        {"full_screen", "aspect_ratio_correction", "custom_cursor", "extra_brightness"},
                                        file);
    Options.VoiceOverVolume = ReadVolume(options, "voice_over_volume", Options.VoiceOverVolume, file, repaired);
    Options.MusicVolume = ReadVolume(options, "music_volume", Options.MusicVolume, file, repaired);
    Options.SoundFxVolume = ReadVolume(options, "sound_fx_volume", Options.SoundFxVolume, file, repaired);
    Options.FullScreen = options.GetBool("full_screen", Options.FullScreen);
    // Unlike the volumes and full screen, these three fall back to fixed defaults rather than the
    // current values.
    Options.AspectRatioCorrection = options.GetBool("aspect_ratio_correction", true);
    Options.CustomCursor = options.GetBool("custom_cursor", true);
    Options.ExtraBrightness = options.GetBool("extra_brightness", false);
    data->Release();
    ReleaseXml(data);
    // The faulty file is kept aside before the corrected values overwrite it.
    if (repaired) {
        OFileSystem::KeepAside(file, "Options repaired");
        SaveOptions();
    }
    // Reached only when the file was read, so a missing file leaves the sound manager's volumes
    // untouched.
    if (OSoundManager::Exists()) {
        OSoundManager::G()->ApplySfxVolume();
        OSoundManager::G()->ApplyMusicVolume();
        OSoundManager::G()->ApplyVoiceVolume();
    }
}

void OProfile::SaveOptions() {
    // The folder is made first, because a new or recovered profile may not have one yet; any error
    // from it is ignored here.
    const std::string folder = OFileSystem::MakeUserPath(DirPath(GetActiveProfileDirNum()).c_str());
    std::error_code error;
    fs::create_directories(folder, error);
    // Same layout that LoadOptions reads: an options root with one data element carrying every
    // value as an attribute.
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
    const std::string path = folder + "/" + kOptionsFile;
    // A failed write only warns; the options in memory stay as they are.
    if (!OFileSystem::WriteFileAtomically(path.c_str(), xml))
        O_WARNING("Unable to write options data to file: %s", path.c_str());
}

// ---- profile list ----

std::string OProfile::DirPath(int32_t folder) {
    // Numbers are zero-padded to two digits: 3 gives data/03 and 123 gives data/123.
    return String_Format("%s/%02u", kDataFolder, static_cast<uint32_t>(folder));
}

std::string OProfile::FilePath(int32_t folder, const char* name) {
    // The relative folder and file name are resolved under the user path.
    return OFileSystem::MakeUserPath((DirPath(folder) + "/" + name).c_str());
}

std::string OProfile::GameSavePath(int32_t folder, const std::string& mapID) {
    return FilePath(folder, (mapID + ".save").c_str());
}

// The list is read first because options and saves are found through the active profile's folder.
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
    // Any commit of profile.xml left from an interrupted write is recovered before the file is
    // read.
    OFileCommit::Recover(fs::path(path).parent_path().string(), {kProfileFile});
    bool damaged = false;
    OXmlData* data = LoadPlayerXml(path, kProfileRoot, damaged);
    // Missing but not damaged: a default profile is made and written, then read back.
    if (!data && !damaged) {
        AddDefaultProfile();
        data = LoadPlayerXml(path, kProfileRoot, damaged);
    }
    // Still no data means the file is damaged or the default could not be read back. The whole
    // data folder is set aside and a fresh one-profile list is written; a third failure panics.
    if (!data) {
        RecreateProfiles(path.c_str());
        data = LoadPlayerXml(path, kProfileRoot, damaged);
        if (!data) {
            O_PANIC("Unable to load profile data from file: %s", path.c_str());
            return;
        }
    }
    const bool repaired = ReadProfiles(data, path.c_str());
    ReleaseXml(data);
    // A repaired list is written back after the old file is kept aside. With no profile left, a
    // default one is added instead, which saves the list itself.
    if (!repaired) return;
    OFileSystem::KeepAside(path.c_str(), "Profile data repaired");
    if (Profiles.empty())
        AddDefaultProfile();
    else
        SaveProfiles();
}

void OProfile::RecreateProfiles(const char* path) {
    O_LOG(0, "Unable to load profile data from file: %s, trying to re-create a new file.", path);
    const std::string data = OFileSystem::MakeUserPath(kDataFolder);
    // SetAside answers where the folder went, and empty when nothing was moved.
    const std::string keptData = OFileSystem::SetAside(data.c_str());
    OFileSystem::KeepAside(path, "Unable to load profile data from file");
    if (!keptData.empty()) O_WARNING("Profile data of %s kept as: %s", path, keptData.c_str());
    Profiles.clear();
    ActiveProfile = 0;
    ProfilesDropped = true;
    // The fresh profile takes the default name from the messages, not the account name that
    // AddDefaultProfile may use.
    AddProfile(OMessageResources::G()->GetMessageText(kDefaultNameText));
}

bool OProfile::ReadProfiles(OXmlData* data, const char* path) {
    data->SetReportErrors(false);
    OXmlDataElement general = data->CaptureFirstElementByName("data");
    general.SetReportErrors(false);
    // Values are read first and checked afterwards, so a flagged value has already fallen back to
    // 0.
    ActiveProfile = general.GetInt32("active_profile", 0);
    NextDirNum = general.GetInt32("next_dir", 0);
    NextProfile07 = general.GetInt32("next_profile_07", 0);
    bool repaired = HasUnreadableValues(general, {"active_profile", "next_dir", "next_profile_07"}, {}, path);
    data->Release();

    OXmlDataElement profiles = data->CaptureFirstElementByName("profiles");
    profiles.SetReportErrors(false);
    const int32_t count = profiles.GetInt32("num", 0);
    repaired = HasUnreadableValues(profiles, {"num"}, {}, path) || repaired;
    Profiles.clear();
    // Attributes come in indexed pairs name_00/dir_00, name_01/dir_01 and so on; num 3 reads
    // indices 00 to 02.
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
        const std::string dirKey = String_Format("dir_%02u", number);
        // A folder number that cannot be read would name another profile's.
        if (HasUnreadableValues(profiles, {dirKey}, {}, path)) {
            repaired = true;
            // The entry is skipped, and the profiles after it move up one place in the list.
            continue;
        }
        Profiles.push_back({profiles.GetString(nameKey.c_str(), ""), profiles.GetInt32(dirKey.c_str(), 0)});
    }
    data->Release();
    // The structural checks run even when every value read cleanly.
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
        // The set's insert fails for a later profile whose folder was already seen, so the first
        // one listed keeps that folder.
        if (profile.DirNum >= 0 && profile.DirNum <= kMaxDirNum && folders.insert(profile.DirNum).second) {
            kept.push_back(profile);
            continue;
        }
        O_WARNING("Profile %u in %s dropped: folder %d is out of range or taken", static_cast<uint32_t>(j), path,
                  profile.DirNum);
        repaired = true;
        // Example: with active 3 and profile 1 dropped, active becomes 2 and still names the same
        // profile. Dropping the active profile itself falls back to index 0.
        if (static_cast<int32_t>(j) < ActiveProfile) --active;
        if (static_cast<int32_t>(j) == ActiveProfile) active = 0;
    }
    Profiles = std::move(kept);
    ActiveProfile = active;
    // kMaxDirNum + 1 is allowed, since it is the value NextDirNum reaches after the last folder
    // number is used.
    if (NextDirNum < 0 || NextDirNum > kMaxDirNum + 1) {
        O_WARNING("next_dir %d in %s outside 0..%d, lowered", NextDirNum, path, kMaxDirNum + 1);
        NextDirNum = 0;
        repaired = true;
    }
    // Returning true with an empty list makes LoadProfiles add a default profile.
    if (Profiles.empty()) {
        O_WARNING("No profile in %s, a default profile made", path);
        return true;
    }
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) {
        O_WARNING("active_profile %d in %s outside the %u profiles, 0 taken", ActiveProfile, path,
                  static_cast<uint32_t>(Profiles.size()));
        ActiveProfile = 0;
        repaired = true;
    }
    const auto byFolder = [](const sProfile& a, const sProfile& b) { return a.DirNum < b.DirNum; };
    const int32_t highest = std::max_element(Profiles.begin(), Profiles.end(), byFolder)->DirNum;
    // Example: with folders 0, 2 and 5 and next_dir 4, next_dir becomes 6, so a new profile never
    // takes a listed folder number.
    if (NextDirNum <= highest) {
        O_WARNING("next_dir %d in %s not above the highest folder %d, raised", NextDirNum, path, highest);
        NextDirNum = highest + 1;
        repaired = true;
    }
    return repaired;
}

void OProfile::SaveProfiles() {
    // Same layout that ReadProfiles expects: a data element with the counters, then a profiles
    // element with num and the indexed name and dir pairs.
    std::string xml = kXmlDeclaration;
    xml += "<profile>\r\n\t<data\r\n";
    IntAttribute(xml, "active_profile", ActiveProfile);
    IntAttribute(xml, "next_dir", NextDirNum);
    IntAttribute(xml, "next_profile_07", NextProfile07);
    xml += "\t>\r\n\t</data>\r\n\t<profiles\r\n";
    IntAttribute(xml, "num", static_cast<int32_t>(Profiles.size()));
    for (size_t j = 0; j < Profiles.size(); ++j) {
        const auto number = static_cast<uint32_t>(j);
        // Names come from the player or the account, so they are escaped; folder numbers need no
        // escaping.
        Attribute(xml, String_Format("name_%02u", number), EscapeXml(Profiles[j].Name));
        IntAttribute(xml, String_Format("dir_%02u", number), Profiles[j].DirNum);
    }
    xml += "\t>\r\n\t</profiles>\r\n</profile>\r\n";
    const std::string path = OFileSystem::MakeUserPath(kProfileFile);
    if (!OFileSystem::WriteFileAtomically(path.c_str(), xml))
        O_WARNING("Unable to write profile data to file: %s", path.c_str());
}

void OProfile::AddProfile(const std::string& name) {
    // The folder is made before the profile is listed, so the saved list names a number that
    // MakeProfileFolder has claimed.
    const int32_t folder = MakeProfileFolder();
    Profiles.push_back({name, folder});
    // The new profile becomes active, and fresh options and progress are written into its folder.
    ActiveProfile = static_cast<int32_t>(Profiles.size()) - 1;
    SaveProfiles();
    Options.ResetVolumes();
    SaveOptions();
    ResetProgress(folder);
    StoryProgress.StoryFinished = false;
    SaveProgress(folder);
}

// A list that lost profiles (or the list itself lost) leaves their folders
// on disk: the next number is one that is free there, made by create_directory
// so that a folder that appears meanwhile is not taken either.
int32_t OProfile::MakeProfileFolder() {
    const std::string data = OFileSystem::MakeUserPath(kDataFolder);
    std::error_code error;
    const fs::file_status status = fs::status(data, error);
    if (fs::exists(status) && !fs::is_directory(status)) OFileSystem::KeepAside(data.c_str(), "Not a folder");
    fs::create_directories(data, error);
    // A negative next number starts the search from 0.
    int32_t folder = std::max(NextDirNum, 0);
    for (; folder <= kMaxDirNum; ++folder) {
        const std::string path = OFileSystem::MakeUserPath(DirPath(folder).c_str());
        // Anything already at the path, even a broken link, makes the number taken; symlink_status
        // does not follow links.
        if (fs::exists(fs::symlink_status(path, error))) continue;
        // create_directory answers true only when this call made the folder. A folder that
        // appeared in the meantime gives false with no error, and the loop moves on.
        if (fs::create_directory(path, error)) break;
        // On any other error the search stops and this number is still returned.
        if (error) {
            O_WARNING("Unable to make the profile folder: %s", path.c_str());
            break;
        }
    }
    // The next search starts after the number handed out.
    NextDirNum = folder + 1;
    return folder;
}

void OProfile::AddDefaultProfile() {
    NewDefaultProfile = true;
    std::string name = OMessageResources::G()->GetMessageText(kDefaultNameText);
    // For these two languages the message text is kept and the account name is not tried.
    if (OCore::Language != "jp-jp" && OCore::Language != "ru-ru") {
        const std::string account = os::GetAccountName();
        // An account name that is empty, not UTF-8, holds control characters or runs over 9
        // characters leaves the default name.
        if (IsPlainName(account)) name = account;
    }
    AddProfile(name);
}

void OProfile::DeleteProfile(int32_t index) {
    if (Profiles.empty() || index < 0 || index >= static_cast<int32_t>(Profiles.size())) return;
    std::error_code error;
    // The folder and everything in it are removed before the profile leaves the list; removal
    // errors are ignored.
    fs::remove_all(OFileSystem::MakeUserPath(DirPath(Profiles[static_cast<size_t>(index)].DirNum).c_str()), error);
    DropProfile(index);
}

void OProfile::DropProfile(int32_t index) {
    Profiles.erase(Profiles.begin() + index);
    if (Profiles.empty()) {
        ActiveProfile = 0;
        return;
    }
    // Example: with A, B, C and C active (2), deleting A leaves C active at index 1. Deleting the
    // active profile moves to the one before it, or to the new first one at 0. SetActiveProfile
    // then saves the list and reloads options and progress.
    SetActiveProfile(ActiveProfile >= index && ActiveProfile > 0 ? ActiveProfile - 1 : ActiveProfile);
}

void OProfile::SetActiveProfile(int32_t index) {
    ActiveProfile = index;
    SaveProfiles();
    LoadOptions();
    LoadProgress(GetActiveProfileDirNum());
}

bool OProfile::ProfileExists(const std::string& name) const {
    // Case-insensitive for A-Z only, so "Anna" and "ANNA" clash.
    const std::string wanted = Lower(name);
    return std::any_of(Profiles.begin(), Profiles.end(), [&](const sProfile& p) { return Lower(p.Name) == wanted; });
}

std::string OProfile::GetActiveProfileName() const {
    O_ASSERT(Profiles.size() > 0);
    O_ASSERT(ActiveProfile < (int32_t)Profiles.size());
    // Past the asserts, an out-of-range index answers an empty name.
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) return {};
    return Profiles[static_cast<size_t>(ActiveProfile)].Name;
}

int32_t OProfile::GetActiveProfileDirNum() const {
    O_ASSERT(Profiles.size() > 0);
    O_ASSERT(ActiveProfile < (int32_t)Profiles.size());
    // Past the asserts, an out-of-range index answers folder 0.
    if (ActiveProfile < 0 || ActiveProfile >= static_cast<int32_t>(Profiles.size())) return 0;
    return Profiles[static_cast<size_t>(ActiveProfile)].DirNum;
}

// ---- start-up check ----

void OProfile::CheckGameSaveFiles() {
    // Each check loads that profile's progress into the shared StoryProgress and ExtraProgress,
    // which is why the active profile's progress is loaded again at the end.
    std::vector<bool> deletedProfiles;
    for (size_t j = 0; j < Profiles.size(); ++j) {
        const auto index = static_cast<int32_t>(j);
        // When the story check already condemns the profile, the short-circuit skips the extra
        // check.
        deletedProfiles.push_back(CheckGameSaveFilesInternal(index, StoryProgress) ||
                                  CheckGameSaveFilesInternal(index, ExtraProgress));
    }
    // j only moves past kept profiles; after a drop, the next profile has shifted into position j.
    for (size_t j = 0; j < Profiles.size();) {
        O_ASSERT(Profiles.size() == deletedProfiles.size());
        if (!deletedProfiles[j]) {
            ++j;
            continue;
        }
        // The player did not ask for this: the folder is kept aside, and
        // left where it is when it cannot be moved.
        const std::string folder = OFileSystem::MakeUserPath(DirPath(Profiles[j].DirNum).c_str());
        const std::string kept = OFileSystem::SetAside(folder.c_str());
        O_WARNING("Profile %s dropped: its saves cannot be read, its folder %s kept as: %s", Profiles[j].Name.c_str(),
                  folder.c_str(), kept.empty() ? folder.c_str() : kept.c_str());
        // Dropping saves the list and reloads the options and progress of the profile that becomes
        // active.
        DropProfile(static_cast<int32_t>(j));
        deletedProfiles.erase(deletedProfiles.begin() + static_cast<std::ptrdiff_t>(j));
        ProfilesDropped = true;
    }
    if (Profiles.empty()) AddDefaultProfile();
    LoadProgress(GetActiveProfileDirNum());
}

bool OProfile::CheckGameSaveFilesInternal(int32_t index, OProfileProgressData& progress) {
    const int32_t folder = Profiles[static_cast<size_t>(index)].DirNum;
    // Progress that could not be read condemns the profile; LoadProgress has already replaced it
    // with fresh progress.
    if (LoadProgress(folder)) return true;
    // No recorded markers means no map save is expected for this progress.
    if (progress.NumMarkers == 0) return false;
    const std::string path = GameSavePath(folder, progress.GetSelectedMapID());
    const char* error = nullptr;
    // Example: 5 recorded markers and a map save that reports 4 mean damaged. A missing save, or
    // one CheckFile finds unusable, is also an error.
    switch (OFileSystem::CheckFile(path.c_str(), kMaxGameSaveFileSize)) {
        case OFileSystem::FILE_MISSING: error = kMissingSave; break;
        case OFileSystem::FILE_USABLE: error = CountMarkers(path, progress.NumMarkers); break;
        default: error = kDamagedSave;
    }
    if (!error) return false;
    O_LOG(0, "Error: %s", error);
    O_WARNING("Error: %s: %s", error, path.c_str());
    return true;
}

// ---- progress ----

OProfileProgressData* OProfile::GetProgressData() {
    // The extra chapter's progress is used only while the game object exists with its flag set;
    // otherwise the story progress is used.
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    return extra ? &ExtraProgress : &StoryProgress;
}

void OProfile::SaveProgress(int32_t folder) {
    try {
        OFileCommit commit;
        SaveProgress(folder, commit);
        // A commit that fails is reported through the same catch as the saver's own errors.
        if (!commit.Commit()) throw kWriteError;
    } catch (const char* text) {
        O_LOG(0, "Error: %s", text);
        O_WARNING("Error: %s: %s", text, FilePath(folder, kProgressFile).c_str());
    }
}

void OProfile::SaveProgress(int32_t folder, OFileCommit& commit) {
    std::error_code error;
    fs::create_directories(OFileSystem::MakeUserPath(DirPath(folder).c_str()), error);
    OGameSaver saver;
    saver.CreateToWrite(FilePath(folder, kProgressFile).c_str(), commit);
    // Order: version, story, extra, trophies, closing marker. LoadProgress reads in the same order
    // and rejects any other version.
    saver.Write(OProfileProgressData::kVersion);
    StoryProgress.Save(saver);
    ExtraProgress.Save(saver);
    TrophiesData.SaveGamePlay(saver);
    saver.WriteMarker();
    saver.Close();
}

std::vector<std::string> OProfile::CommittedFileNames() const {
    // The file names Recover looks for in a profile folder: progress, options, and for each map of
    // both progresses its save and its script save.
    std::vector<std::string> names = {kProgressFile, kOptionsFile};
    for (const OProfileProgressData* progress : {&StoryProgress, &ExtraProgress})
        for (const std::string& map : progress->MapsData) {
            names.push_back(map + ".save");
            names.push_back(map + "_script.save");
        }
    return names;
}

bool OProfile::LoadProgress(int32_t folder) {
    // Pending commits for this folder are recovered before the progress is read.
    OFileCommit::Recover(OFileSystem::MakeUserPath(DirPath(folder).c_str()), CommittedFileNames());
    const std::string path = FilePath(folder, kProgressFile);
    const char* source = path.c_str();
    try {
        // Non-regular and oversized files are rejected before opening; other read problems come
        // back as thrown text from the saver.
        const OFileSystem::eFileState state = OFileSystem::CheckFile(source, kMaxProgressFileSize);
        if (state == OFileSystem::FILE_NOT_REGULAR) throw "OProfile::LoadProgress - Progress is not a file - load unsuccessful";
        if (state == OFileSystem::FILE_TOO_LARGE) throw "OProfile::LoadProgress - Progress too large - load unsuccessful";
        OGameSaver saver;
        saver.CreateToRead(source);
        int32_t version = 0;
        saver.Read(version);
        // Any other version, older or newer, is treated as unreadable.
        if (version != OProfileProgressData::kVersion)
            throw "OProfile::LoadProgress - Old progress - load unsuccessful";
        const bool storyRepaired = StoryProgress.Load(saver, source);
        const bool extraRepaired = ExtraProgress.Load(saver, source);
        TrophiesData.LoadGamePlay(saver);
        saver.ReadMarker();
        saver.Close();
        // Progress that was corrected while loading is kept aside and written back in its
        // corrected form.
        if (storyRepaired || extraRepaired) {
            OFileSystem::KeepAside(source, "Progress repaired");
            SaveProgress(folder);
        }
        // False means loaded. True means the progress was replaced by a fresh one, which
        // CheckGameSaveFilesInternal counts against the profile.
        return false;
    } catch (const char* text) {
        O_LOG(0, "Error: %s", text);
        O_WARNING("Error: %s: %s, replaced by a fresh progress", text, source);
        OFileSystem::KeepAside(source, "Progress that could not be read");
    }
    // The fresh progress is written at once, so the next read of this folder finds the current
    // version.
    ResetProgress(folder, OProfileProgressData::SAVES_SET_ASIDE);
    SaveProgress(folder);
    return true;
}

void OProfile::ResetProgress(int32_t folder, OProfileProgressData::eSaves saves) {
    // Both progresses are reset for the same folder along with the trophies, so nothing of a
    // previous profile's progress stays in memory.
    StoryProgress.Reset(folder, saves);
    ExtraProgress.Reset(folder, saves);
    TrophiesData.Reset();
}
