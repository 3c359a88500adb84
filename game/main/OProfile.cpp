#include "game/main/OProfile.h"

#include "game/main/OGame.h"
#include "game/main/OSettings.h"

void OProfile::sOptions::Clear() {
    *this = sOptions();
    if (!OSettings::Exists() || OSettings::G()->EngineParams.WindowParams.empty()) return;
    const sEngineParams::sWindowParams& main = OSettings::G()->EngineParams.GetMainWindowParams();
    FullScreen = main.Fullscreen;
    AspectRatioCorrection = main.AspectCorrection;
}

void OProfile::Create() {
    Options.Clear();
    StoryProgress.Create("progress_data_story.xml");
    ExtraProgress.Create("progress_data_extra.xml");
    TrophiesData.Create();
}

OProfileProgressData* OProfile::GetProgressData() {
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    return extra ? &ExtraProgress : &StoryProgress;
}
