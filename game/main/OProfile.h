#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OProfileTrophiesData.h"

class OFileCommit;
class OXmlData;

// The players' profiles: names, each with its own numbered folder
// "data/NN" below the user folder, one of them active. The active profile's
// options, progress and trophies are held here; the list is "profile.xml".
// Every player file read here may have been edited, cut or replaced: a read
// that fails or holds values the game cannot use ends in a warning naming
// the file and a usable profile.
class OProfile {
    O_SINGLETON(OProfile);

public:
    // The active profile's options, read directly by the cursors, the game
    // window and the options screens.
    struct sOptions {
        static constexpr int32_t kDefaultVolume = 75;
        int32_t VoiceOverVolume = kDefaultVolume;  // percent
        int32_t MusicVolume = kDefaultVolume;
        int32_t SoundFxVolume = kDefaultVolume;
        bool FullScreen = false;
        bool AspectRatioCorrection = false;
        bool CustomCursor = true;
        bool ExtraBrightness = false;

        // The window flags come from the main window of the settings.
        void Clear();
        // The three volumes to 75, handed to the sound system when there is
        // one.
        void ResetVolumes();
    };

    struct sProfile {
        std::string Name;
        int32_t DirNum = 0;
    };

    // Player files larger than these are taken as damaged without reading.
    // A player file that cannot be read, or whose values had to be repaired,
    // is kept aside under a ".bad" name before anything is written over it.
    static constexpr uintmax_t kMaxXmlFileSize = uintmax_t{1} << 20;
    static constexpr uintmax_t kMaxProgressFileSize = uintmax_t{16} << 20;
    static constexpr uintmax_t kMaxGameSaveFileSize = uintmax_t{64} << 20;

    static bool IsInstance() { return Exists(); }

    // Both progress lists, the trophy list, the profile list, the active
    // profile's options, the start-up check of every profile's saves, the
    // active progress.
    void Create();
    // First removes what a write of the list stopped before its rename left.
    void LoadProfiles();
    // Warns when the file could not be written; the previous file stays.
    void SaveProfiles();

    // The profile gets the first folder number from the next one on that is
    // free on disk: it never writes into a folder it did not make.
    void AddProfile(const std::string& name);
    // Named after the account when its name is valid UTF-8 of at most 9
    // characters without control characters, else after the message text
    // "main_menu_player".
    void AddDefaultProfile();
    void DeleteProfile(int32_t index);
    void SetActiveProfile(int32_t index);
    // Letter case is ignored.
    bool ProfileExists(const std::string& name) const;
    std::string GetActiveProfileName() const;
    int32_t GetActiveProfileDirNum() const;

    void LoadOptions();
    // Warns when the file could not be written; the previous file stays.
    void SaveOptions();

    // Drops profiles whose progress cannot be read or whose recorded
    // game-play save is missing or damaged; their folders are kept aside.
    void CheckGameSaveFiles();
    // The full path of the game-play save of a profile folder and map.
    static std::string GameSavePath(int32_t folder, const std::string& mapID);
    // True when profile `index` is bad for this chapter set.
    bool CheckGameSaveFilesInternal(int32_t index, OProfileProgressData& progress);

    void SaveProgress(int32_t folder);
    // The same as a file of `commit`; throws the save stream's error.
    void SaveProgress(int32_t folder, OFileCommit& commit);
    // First finishes a save the process was stopped in, or removes what one
    // stopped before its record left behind. True when the file
    // could not be read and was replaced by a fresh one (the maps' saves are
    // then kept aside).
    bool LoadProgress(int32_t folder);
    void ResetProgress(int32_t folder,
                       OProfileProgressData::eSaves saves = OProfileProgressData::SAVES_REMOVED);
    // The extra chapter's progress while the game plays it, else the story's.
    OProfileProgressData* GetProgressData();

    int32_t ActiveProfile = 0;
    int32_t NextDirNum = 0;
    bool NewDefaultProfile = false;
    bool ProfilesDropped = false;
    int32_t NextProfile07 = 0;
    std::vector<sProfile> Profiles;
    sOptions Options;
    OProfileProgressData StoryProgress;
    OProfileProgressData ExtraProgress;
    OProfileTrophiesData TrophiesData;

private:
    OProfile();
    ~OProfile() = default;

    // Fills the list from a loaded "profile.xml" and repairs what the game
    // cannot use; true when something was repaired.
    bool ReadProfiles(OXmlData* data, const char* path);
    bool RepairProfiles(const char* path);
    // "profile.xml" could not be read: it and the profile data are kept
    // aside and a fresh profile made.
    void RecreateProfiles(const char* path);
    // The files the game commits in a profile folder: the progress and each
    // map's game-play save and script state, saved together, and the options.
    std::vector<std::string> CommittedFileNames() const;
    // Takes a profile off the list, its files left where they are.
    void DropProfile(int32_t index);
    // The new profile's folder, made now; its number.
    int32_t MakeProfileFolder();
    // The folder "data/NN" of a profile.
    static std::string DirPath(int32_t folder);
    // The full path of a file in a profile's folder.
    static std::string FilePath(int32_t folder, const char* name);
};
