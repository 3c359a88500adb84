#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OProfileTrophiesData.h"

// Stand-in for the players' profiles until profiles, options and the
// progress file are built: one profile in folder 0 whose story and extra
// progress come from the progress lists, with default options; saving does
// nothing yet but count.
class OProfile {
    O_SINGLETON(OProfile);

public:
    // The active profile's options, read directly by the cursors, the game
    // window and the options screens.
    struct sOptions {
        int32_t VoiceOverVolume = 75;  // percent
        int32_t MusicVolume = 75;
        int32_t SoundFxVolume = 75;
        bool FullScreen = false;
        bool AspectRatioCorrection = false;
        bool CustomCursor = true;
        bool ExtraBrightness = false;

        // The window flags come from the main window of the settings.
        void Clear();
    };

    static bool IsInstance() { return Exists(); }

    // Reads both progress lists and the trophy list; the options take their
    // defaults.
    void Create();
    int32_t GetActiveProfileDirNum() const { return 0; }
    // The extra chapter's progress while the game plays it, else the story's.
    OProfileProgressData* GetProgressData();
    void SaveProgress(int32_t folder) {}
    // Writes the options of the active profile (counted for now).
    void SaveOptions() { ++OptionsSaves; }

    sOptions Options;
    int32_t OptionsSaves = 0;
    OProfileProgressData StoryProgress;
    OProfileProgressData ExtraProgress;
    OProfileTrophiesData TrophiesData;

private:
    OProfile() = default;
    ~OProfile() = default;
};
