#include "game/main/OProfile.h"

#include "game/main/OGame.h"

void OProfile::Create() {
    StoryProgress.Create("progress_data_story.xml");
    ExtraProgress.Create("progress_data_extra.xml");
}

OProfileProgressData* OProfile::GetProgressData() {
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    return extra ? &ExtraProgress : &StoryProgress;
}
