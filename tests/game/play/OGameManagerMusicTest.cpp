/*
 * Tests of what leaving game play does to the music, and of when the autosave falls due. The music
 * fixture writes five looping music tracks and a sound document listing them into its home, loads
 * them as the group "leaving", starts game play and plays every track; its destructor releases
 * that document from the cache. FinishMusicFades then drives the sound manager's updates until no
 * fade-out is left. The autosave tests drive CheckAutoSave directly or through RunTicks and read
 * AutoSaveDue, LastAutoSaveCheckTick and LastSaveTick.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "tests/game/play/GamePlayFixture.h"

namespace {

using GamePlay = testsupport::GamePlayFixture;

// Running game play with every track leaving stops, and one it leaves
// alone, loaded from a sound document of the test's own and all playing.
class GamePlayMusic : public GamePlay {
protected:
    GamePlayMusic() {
        std::string sounds;
        for (const char* id : kTracks) {
            const std::string file = std::string("data/sounds/leaving_") + id + ".ogg";
            // Each track's file holds only a few placeholder bytes, written where the sound
            // document points.
            Home.Write(file, "bytes");
            sounds += std::string("<sound id=\"") + id + "\" filename=\"" + file + "\" type=\"music\" loop=\"true\"/>";
        }
        Home.Write("data/leaving_sounds.xml", "<sounds><leaving>" + sounds + "</leaving></sounds>");
        Tracks = OXmlDataCache::G()->Load("leaving_sounds.xml", true, "sounds", true);
        OSoundManager::G()->LoadGroupInternal(Tracks, "leaving");
        Start();
        FinishFade();
        for (const char* id : kTracks) OSoundManager::G()->PlayMusic(id, false);
    }
    ~GamePlayMusic() override { OXmlDataCache::G()->Release(Tracks); }

    // Sound updates a tick apart until no music fades out any more.
    void FinishMusicFades() {
        // At most 400 updates 34 ms apart, 13.6 s of clock; the assertion below fails if a fade is
        // still running after them.
        for (int i = 0; i < 400 && OSoundManager::G()->MusicFade.FadeOutSound; ++i) {
            now += 34;
            SetNow(now);
            OSoundManager::G()->Update();
        }
        ASSERT_EQ(OSoundManager::G()->MusicFade.FadeOutSound, nullptr);
    }

    static constexpr const char* kTracks[] = {"music_general_01", "music_general_02", "music_general_03",
                                              "music_general_04", "music_excitement_01"};
    OXmlData* Tracks = nullptr;
};

}  // namespace

TEST_F(GamePlayMusic, LeavingStopsTheFirstThreeGeneralTracksAndTheExcitementTrackWithAFade) {
    OSoundManager* sounds = OSoundManager::G();
    for (const char* id : kTracks) ASSERT_TRUE(sounds->IsMusicPlaying(id)) << id;
    // Game play is paused before the leave, as the leaves in the other tests have it.
    game->SetPause(true);
    game->FadeOutAndExitGameplay(OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
    // The stop starts a fade-out rather than cutting the music at once.
    EXPECT_NE(sounds->MusicFade.FadeOutSound, nullptr) << "stopped with a fade";
    FinishMusicFades();
    for (const char* id : kTracks)
        EXPECT_EQ(sounds->IsMusicPlaying(id), std::string(id) == "music_general_04") << id;
}

TEST_F(GamePlay, TheAutosaveIsDueAt1745TicksAndTheCheckStopsCountingOnceDue) {
    Start();
    FinishFade();
    // The module's ticks count from 0: the 1745th run checks tick 1744.
    RunTicks(1745);
    // Tick 1744 is not yet due, tick 1745 is: 1745 ticks after the start.
    EXPECT_FALSE(game->AutoSaveDue);
    RunTicks(1746);
    EXPECT_TRUE(game->AutoSaveDue);
    RunTicks(1900);
    // Once due the check stops moving, so ticks after 1745 leave it where it was.
    EXPECT_EQ(game->LastAutoSaveCheckTick, 1745u);
    game->OnSaveWritten();
    EXPECT_FALSE(game->AutoSaveDue);
    // The written save counts from the tick the autosave fell due.
    EXPECT_EQ(game->LastSaveTick, 1745u);
}

TEST_F(GamePlay, ASaveWhileNoAutosaveIsDueCountsTheNextFromThatSave) {
    // A bare game manager, never started: the checks are called directly with the tick to test.
    OGameManager& game = *(this->game = OGameManager::New());
    game.CheckAutoSave(1000, 60);
    game.OnSaveWritten();
    EXPECT_EQ(game.LastSaveTick, 1000u);
    // 2744 is 1744 ticks after the save at 1000 and not due; 2745 is 1745 ticks after it and due.
    game.CheckAutoSave(2744, 60);
    EXPECT_FALSE(game.AutoSaveDue);
    game.CheckAutoSave(2745, 60);
    EXPECT_TRUE(game.AutoSaveDue);
    // Switched off (a failed save, the story's end): nothing is checked.
    game.OnSaveWritten();
    game.AutoSaveEnabled = false;
    game.CheckAutoSave(100000, 60);
    EXPECT_FALSE(game.AutoSaveDue);
    // With the autosave off the check tick stays at 2745, though 100000 is far past due.
    EXPECT_EQ(game.LastAutoSaveCheckTick, 2745u);
}
