#pragma once

#include <gtest/gtest.h>

#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OProfileTrophiesData.h"

namespace testsupport {

// The active chapter's progress as the active profile's "progress.save"
// holds it: read back from the file, while the profile in memory stays as it
// was. A missing or unreadable file fails the test.
inline OProfileProgressData SavedProgress() {
    OProfile* profile = OProfile::G();
    const OProfileProgressData story = profile->StoryProgress;
    const OProfileProgressData extra = profile->ExtraProgress;
    const OProfileTrophiesData trophies = profile->TrophiesData;
    EXPECT_FALSE(profile->LoadProgress(profile->GetActiveProfileDirNum())) << "no readable progress.save";
    const OProfileProgressData saved = *profile->GetProgressData();
    profile->StoryProgress = story;
    profile->ExtraProgress = extra;
    profile->TrophiesData = trophies;
    return saved;
}

}  // namespace testsupport
