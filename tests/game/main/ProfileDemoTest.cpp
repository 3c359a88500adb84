// The demo's profiles below a temporary user folder: what the first start
// writes, and what the next start reads from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/main/OEngine.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundProto.h"
#include "engine/sound/OSoundSystem.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "tests/game/DemoGame.h"

namespace {

class ProfileDemo : public gametest::DemoGame {
protected:
    // Resolves a path below the user folder the demo fixture set up.
    static std::string UserFile(const char* relative) { return OFileSystem::MakeUserPath(relative); }
    // `between` runs while no game exists, so its file edits happen between one start and the
    // next; the new game then enters STATE_STARTUP as a fresh launch would.
    static void Restart(const std::function<void()>& between = nullptr) {
        OGame::Delete();
        if (between) between();
        OGame::New();
        OGame::G()->SetGameState(OGame::STATE_STARTUP);
    }
};

TEST_F(ProfileDemo, TheFirstStartWritesThePlayerFilesAndTheNextReadsThem) {
    Start();
    // The first start finds no files, so it makes the default profile and writes all three files.
    EXPECT_TRUE(OProfile::G()->NewDefaultProfile);
    for (const char* file : {"profile.xml", "data/00/options.xml", "data/00/progress.save"})
        EXPECT_TRUE(std::filesystem::exists(UserFile(file))) << file;
    const std::string name = OProfile::G()->GetActiveProfileName();

    // The options say full screen and no music.
    Restart([] {
        std::string options = testsupport::ReadFile(UserFile("data/00/options.xml"));
        // 19 is the length of `full_screen="false"` and 17 that of `music_volume="75"`. If either
        // text is missing, find gives npos and replace throws out_of_range.
        options.replace(options.find("full_screen=\"false\""), 19, "full_screen=\"true\"");
        options.replace(options.find("music_volume=\"75\""), 17, "music_volume=\"0\"");
        testsupport::WriteFile(UserFile("data/00/options.xml"), options);
    });
    // The second start reads the edited options: same profile, no new default, a full-screen
    // window and music at 0 %.
    EXPECT_FALSE(OProfile::G()->NewDefaultProfile);
    EXPECT_EQ(OProfile::G()->GetActiveProfileName(), name);
    EXPECT_TRUE(OEngine::G()->EngineParams.GetMainWindowParams().Fullscreen);
    EXPECT_EQ(static_cast<OSoundSystem*>(gEngine->GetSoundSystem())->GetMusicVolumeInPercent(), 0.0f);
    // The menu ambience follows the music volume.
    const OSound* ambience = OSoundManager::G()->AmbientTable.at("ambient_menu").Sound;
    EXPECT_EQ(ambience->Proto->GetSoundParameters().Type, OInternalSoundProto::kAmbientMusic);
    EXPECT_TRUE(setup.log.Warnings().empty());
}

TEST_F(ProfileDemo, ACutProfileListIsKeptAsideAndAFreshProfileMade) {
    Start();
    Restart([] {
        const std::string list = testsupport::ReadFile(UserFile("profile.xml"));
        // Keeps the first half of the list's bytes, cutting it mid-document.
        testsupport::WriteFile(UserFile("profile.xml"), list.substr(0, list.size() / 2));
    });
    // The old data folder is moved aside whole, so alice's progress is found under data.bad.
    EXPECT_TRUE(std::filesystem::exists(UserFile("data.bad/00/progress.save")));
    EXPECT_TRUE(OProfile::G()->ProfilesDropped);
    EXPECT_EQ(OProfile::G()->GetActiveProfileName(), "Player");
    EXPECT_FALSE(setup.log.Warnings().empty());
}

// A start after a kill in any of the demo's saves, the extra chapter's
// included: what each left under its temporary name is gone.
TEST_F(ProfileDemo, AStartRemovesWhatSavesStoppedBeforeTheirRenameLeft) {
    // Eight leftovers, one for the list, the options, the progress, the commit marker, and a
    // game-play and a script save for each of the two chapters.
    const char* const kLeftovers[] = {"profile.xml.tmp",
                                      "data/00/options.xml.tmp",
                                      "data/00/progress.save.tmp",
                                      "data/00/save.commit.tmp",
                                      "data/00/demo.save.tmp",
                                      "data/00/demo_script.save.tmp",
                                      "data/00/demo_ce.save.tmp",
                                      "data/00/demo_ce_script.save.tmp"};
    Start();
    Restart([&kLeftovers] {
        for (const char* file : kLeftovers) testsupport::WriteFile(UserFile(file), "stopped");
    });
    // Every leftover is gone, while NewDefaultProfile stays false, so the real files beside them
    // were still read.
    for (const char* file : kLeftovers) EXPECT_FALSE(std::filesystem::exists(UserFile(file))) << file;
    EXPECT_FALSE(OProfile::G()->NewDefaultProfile);
}

}  // namespace
