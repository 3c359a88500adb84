#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/main/OProfileProgressData.h"

// Stand-in for the players' profiles until profiles, options and the
// progress file are built: one profile in folder 0 whose story and extra
// progress come from the progress lists; saving does nothing yet.
class OProfile {
    O_SINGLETON(OProfile);

public:
    static bool IsInstance() { return Exists(); }

    // Reads both progress lists.
    void Create();
    int32_t GetActiveProfileDirNum() const { return 0; }
    // The extra chapter's progress while the game plays it, else the story's.
    OProfileProgressData* GetProgressData();
    void SaveProgress(int32_t folder) {}
    // The active profile's volumes in percent; every profile has the default
    // until its options are read.
    int32_t GetVoiceOverVolume() const { return 75; }
    int32_t GetMusicVolume() const { return 75; }
    int32_t GetSoundFxVolume() const { return 75; }

    OProfileProgressData StoryProgress;
    OProfileProgressData ExtraProgress;

private:
    OProfile() = default;
    ~OProfile() = default;
};
