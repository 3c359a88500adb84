#include <gtest/gtest.h>

#include <string>

#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "tests/game/main/SoundManagerFixture.h"
#include "tests/game/play/GamePlayFixture.h"

namespace {

using GamePlay = testsupport::GamePlayFixture;

// Every track game play knows, and one it leaves alone, all playing.
class GamePlayMusic : public soundtest::SoundManager {
protected:
    GamePlayMusic() {
        Make("<world>"
             "<sound id=\"music_general_01\" filename=\"data/sounds/t1.ogg\" type=\"music\" loop=\"true\"/>"
             "<sound id=\"music_general_02\" filename=\"data/sounds/t2.ogg\" type=\"music\" loop=\"true\"/>"
             "<sound id=\"music_general_03\" filename=\"data/sounds/t3.ogg\" type=\"music\" loop=\"true\"/>"
             "<sound id=\"music_general_04\" filename=\"data/sounds/m.ogg\" type=\"music\" loop=\"true\"/>"
             "<sound id=\"music_excitement_01\" filename=\"data/sounds/m2.ogg\" type=\"music\" loop=\"true\"/>"
             "</world>");
        OSoundManager::G()->LoadGroup("world");
        for (const char* id : kTracks) OSoundManager::G()->PlayMusic(id, false);
        OSettings::New();
        game = OGameManager::New();
    }
    ~GamePlayMusic() override {
        OGameManager::Delete();
        OSettings::Delete();
    }

    static bool FadesDone() { return OSoundManager::G()->MusicFade.FadeOutSound == nullptr; }
    static constexpr const char* kTracks[] = {"music_general_01", "music_general_02", "music_general_03",
                                              "music_general_04", "music_excitement_01"};
    OGameManager* game = nullptr;
};

}  // namespace

TEST_F(GamePlayMusic, LeavingStopsTheFirstThreeGeneralTracksAndTheExcitementTrackWithAFade) {
    OSoundManager* sounds = OSoundManager::G();
    ASSERT_TRUE(FadesDone());
    for (const char* id : kTracks) ASSERT_TRUE(sounds->IsMusicPlaying(id)) << id;
    game->StopGeneralMusic();
    EXPECT_TRUE(sounds->IsMusicPlaying("music_excitement_01"));
    game->StopExcitementMusic();
    EXPECT_FALSE(FadesDone()) << "stopped with a fade";
    ASSERT_GE(TicksUntil(&FadesDone), 0);
    for (const char* id : kTracks)
        EXPECT_EQ(sounds->IsMusicPlaying(id), std::string(id) == "music_general_04") << id;
}

TEST_F(GamePlay, TheAutosaveIsDueAt1745TicksAndTheCheckStopsCountingOnceDue) {
    Start();
    FinishFade();
    // The module's ticks count from 0: the 1745th run checks tick 1744.
    RunTicks(1745);
    EXPECT_FALSE(game->AutoSaveDue);
    RunTicks(1746);
    EXPECT_TRUE(game->AutoSaveDue);
    RunTicks(1900);
    EXPECT_EQ(game->LastAutoSaveCheckTick, 1745u);
    game->OnSaveWritten();
    EXPECT_FALSE(game->AutoSaveDue);
    EXPECT_EQ(game->LastSaveTick, 1745u);
}

TEST_F(GamePlay, ASaveWhileNoAutosaveIsDueCountsTheNextFromThatSave) {
    OGameManager& game = *(this->game = OGameManager::New());
    game.CheckAutoSave(1000, 60);
    game.OnSaveWritten();
    EXPECT_EQ(game.LastSaveTick, 1000u);
    game.CheckAutoSave(2744, 60);
    EXPECT_FALSE(game.AutoSaveDue);
    game.CheckAutoSave(2745, 60);
    EXPECT_TRUE(game.AutoSaveDue);
    // Switched off (a failed save, the story's end): nothing is checked.
    game.OnSaveWritten();
    game.AutoSaveEnabled = false;
    game.CheckAutoSave(100000, 60);
    EXPECT_FALSE(game.AutoSaveDue);
    EXPECT_EQ(game.LastAutoSaveCheckTick, 2745u);
}
