/*
 * Exercises the sound manager against the fixture's fake kit, whose call log, live sources and
 * sound count the tests read together with the volumes, the fade state and a quiet log. LoadGroup
 * files a group's XML sounds into the ambient, music and effect tables by type, and UnloadGroup
 * takes them out again. Each Play or Stop either sets a volume at once or hands the sound to its
 * channel's fade, and Update or Tick moves that fade one step. A group must be loaded before its
 * ids can be played, and deleting the manager must leave no source live for the sound system.
 */
#include "game/main/OSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundProto.h"
#include "engine/sound/OSoundSystem.h"
#include "game/main/OProfile.h"
#include "platform/resource/KMiscTools.h"
#include "tests/game/main/SoundManagerFixture.h"
#include "tests/support/Death.h"

using soundtest::SoundManager;
using testsupport::FakeClock;

namespace {

// One looped ambient sound in a group named splash, enough for the ambient channel tests.
const char kSplashGroup[] =
    "<splash>"
    "<sound id=\"ambient_menu\" filename=\"data/sounds/ambient_loop.ogg\" type=\"ambient\" loop=\"true\" "
    "volume_in_percent=\"100\"/>"
    "</splash>";

// Make with an empty document loads no sounds, and each of the three channel volumes is expected
// at 75 percent straight after construction.
TEST_F(SoundManager, ConstructionHandsTheProfileVolumesToTheSoundSystem) {
    Make("");
    EXPECT_EQ(OSoundSystem::G()->GetMusicVolumeInPercent(), 75.0f);
    EXPECT_EQ(OSoundSystem::G()->GetSoundVolumeInPercent(), 75.0f);
    EXPECT_EQ(OSoundSystem::G()->GetVoiceOverVolumeInPercent(), 75.0f);
}

TEST_F(SoundManager, TheMenuAmbienceStreamsLoopedAndFadesInOverNinetyTicks) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    // The add call for an ambient file must carry its full path under Temp with the flags that
    // mark it as streamed.
    EXPECT_TRUE(Called("add " + Temp / "data/sounds/ambient_loop.ogg" + " 1 0")) << "streamed";
    Kit.calls.clear();

    // Starting with fade plays the sound looped and paused at volume 0 and makes it the ambient
    // fade-in sound; each tick adds a ninetieth of 100, so the first leaves about 1.111.
    sounds->PlayAmbient("ambient_menu", true);
    EXPECT_TRUE(Called("play ambient_loop.ogg looped=1 paused=1 track=1 fx=0"));
    EXPECT_TRUE(sounds->IsAmbientPlaying("ambient_menu"));
    OSound* ambient = Ambient("ambient_menu");
    EXPECT_EQ(ambient->VolumeInPercent, 0.0f);
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, ambient);

    // The first update ticks; then one tick only after more than 33.33 ms.
    sounds->Update();
    const float afterOne = ambient->VolumeInPercent;
    EXPECT_NEAR(afterOne, 100.0f / 90.0f, 1e-4f);
    // UpdateAfter(0) and UpdateAfter(33) pass only 33 ms, not more than the 33.33 ms of one tick,
    // so the volume stays put; one more millisecond makes 34 and the second tick comes.
    UpdateAfter(0);
    UpdateAfter(33);
    EXPECT_EQ(ambient->VolumeInPercent, afterOne);
    UpdateAfter(1);
    EXPECT_GT(ambient->VolumeInPercent, afterOne);

    // Ticks 3 to 89 bring the total to 89 steps, still short of 100; the ninetieth lands exactly
    // on 100 and clears the fade-in sound, while the ambience keeps playing.
    for (int tick = 3; tick < 90; ++tick) UpdateAfter(34);
    EXPECT_LT(ambient->VolumeInPercent, 100.0f);
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, ambient);
    UpdateAfter(34);
    EXPECT_EQ(ambient->VolumeInPercent, 100.0f);
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, nullptr);
    EXPECT_TRUE(sounds->IsAmbientPlaying("ambient_menu"));
    ExpectQuietLog();
}

TEST_F(SoundManager, StopWithFadeFallsFromTheVolumeReachedAndEndsTheSound) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    OSound* ambient = Ambient("ambient_menu");

    // From full volume: fast to 50, slower to 10, slowest to 0.
    sounds->PlayAmbient("ambient_menu", false);
    EXPECT_EQ(ambient->VolumeInPercent, 100.0f);
    // From 100 at the default fade length the fade-out takes 86 ticks; only then does
    // IsAmbientPlaying turn false and the internal sound index go back to -1.
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_TRUE(sounds->IsAmbientPlaying("ambient_menu"));  // fading out still plays
    EXPECT_EQ(TicksUntil([] { return OSoundManager::G()->AmbientFade.FadeOutSound == nullptr; }), 86);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));
    EXPECT_EQ(ambient->InternalSoundIdx, -1);

    // Broken off while fading in: it goes down from where it had come.
    sounds->PlayAmbient("ambient_menu", true);
    // Ten fade-in ticks leave it part way up; stopping then drops the fade-in and starts the
    // fade-out at exactly that volume, not at 100.
    for (int tick = 0; tick < 10; ++tick) UpdateAfter(34);
    const float reached = ambient->VolumeInPercent;
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, nullptr);
    EXPECT_EQ(sounds->AmbientFade.FadeOutSound, ambient);
    EXPECT_EQ(sounds->AmbientFade.FadeOutVolume, reached);

    // Stopped before its first step up: silent, it ends at the next tick
    // instead of playing unheard for ever.
    sounds->PlayAmbient("ambient_menu", true);
    // Stopped right after a fading start, the volume is still 0, so the fade-out starts at 0.
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_EQ(sounds->AmbientFade.FadeOutVolume, 0.0f);
    UpdateAfter(34);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));
    EXPECT_EQ(sounds->AmbientFade.FadeOutSound, nullptr);
}

TEST_F(SoundManager, GroupsLoadQuietlyFromBothDocumentsByTypeTheFirstIdWinsAndUnloadStopsThem) {
    OSoundManager* sounds = Make(
        "<g>"
        "<sound id=\"a\" filename=\"data/sounds/a.ogg\" type=\"ambient\" volume_in_percent=\"100\"/>"
        "<sound id=\"b\" filename=\"data/sounds/b.ogg\" type=\"sfx\" volume_in_percent=\"100\"/>"
        "<track id=\"t\"><sounds><sound id=\"b\"/></sounds></track>"
        "<sound id=\"a\" filename=\"data/sounds/a2.ogg\" type=\"ambient_music\" volume_in_percent=\"100\"/>"
        "<sound id=\"m\" filename=\"data/sounds/m.ogg\" type=\"music\" volume_in_percent=\"100\"/>"
        "<sound id=\"s\" filename=\"data/sounds/s.ogg\" type=\"sfx\" volume_in_percent=\"100\"/>"
        "</g>",
        "<ce><sound id=\"c\" filename=\"data/sounds/c.ogg\" type=\"ambient\" volume_in_percent=\"100\"/></ce>");
    // Each group is missing from one document, "nowhere" from both.
    sounds->LoadGroup("g");
    // LoadGroup on a name found in neither document must add nothing and log nothing.
    sounds->LoadGroup("ce");
    sounds->LoadGroup("nowhere");
    // Only the first a survives, with a.ogg; the later a, of type ambient_music, is dropped, and b
    // sits in no table because track t took it.
    EXPECT_EQ(Ids(sounds->AmbientTable), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Ambient("a")->Proto->GetFileName(), "data/sounds/a.ogg");
    EXPECT_EQ(Ids(sounds->MusicTable), std::vector<std::string>{"m"});
    EXPECT_EQ(Ids(sounds->EffectTable), std::vector<std::string>{"s"});
    // The second "a" was loaded and dropped again; the track holds "b".
    EXPECT_EQ(Kit.liveSources(), (std::vector<std::string>{"a.ogg", "b.ogg", "m.ogg", "s.ogg", "c.ogg"}));
    ExpectQuietLog();

    // The kit sound number of the playing a is the count read right after it starts, so unloading
    // g must stop exactly that sound.
    sounds->PlayAmbient("a", true);
    const int playing = Kit.soundCount();
    Kit.calls.clear();
    sounds->UnloadGroup("g");
    EXPECT_TRUE(Called("stop #" + std::to_string(playing)));
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, nullptr);
    // c from ce stays, and b.ogg stays live because the track, not the group, holds it.
    EXPECT_EQ(Ids(sounds->AmbientTable), std::vector<std::string>{"c"});
    EXPECT_TRUE(sounds->MusicTable.empty());
    EXPECT_TRUE(sounds->EffectTable.empty());
    EXPECT_EQ(Kit.liveSources(), (std::vector<std::string>{"b.ogg", "c.ogg"}));
    sounds->UnloadGroup("g");  // again: nothing left to unload
    // The tick after the unload must leave the log quiet, with no fade still pointing at the
    // unloaded a.
    UpdateAfter(34);
    ExpectQuietLog();
}

TEST_F(SoundManager, UnknownIdsDoNothingAndSayNothing) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    Kit.calls.clear();
    // The log line count taken before the calls proves that unknown ids add no warning.
    const size_t lines = Log.Lines().size();
    sounds->PlayAmbient("ambient_none", true);
    sounds->StopAmbient("ambient_none", true);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_none"));
    EXPECT_FALSE(sounds->IsAmbientPlaying("Ambient_Menu"));  // ids are exact
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));  // known, not started
    // Stopping a known ambient that never started is as silent as an unknown id: no kit call.
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_TRUE(Kit.calls.empty());
    EXPECT_EQ(Log.Lines().size(), lines);
}

TEST_F(SoundManager, DeletingTheManagerStopsAndFreesEverySound) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    sounds->PlayAmbient("ambient_menu", true);
    // The ambient is still fading in when the manager is deleted, and its source must still be
    // freed.
    OSoundManager::Delete();
    EXPECT_TRUE(Kit.liveSources().empty());
    // The sound system would die on a sound left behind.
    OSoundSystem::Delete();
    ExpectQuietLog();
}

// One looping music, one plain music and an effect whose file sets a pan of 10 percent.
const char kWorld[] =
    "<world>"
    "<sound id=\"music_a\" filename=\"data/sounds/m.ogg\" type=\"music\" loop=\"true\" volume_in_percent=\"100\"/>"
    "<sound id=\"music_b\" filename=\"data/sounds/m2.ogg\" type=\"music\" volume_in_percent=\"100\"/>"
    "<sound id=\"sfx_e\" filename=\"data/sounds/e.ogg\" type=\"sfx\" volume_in_percent=\"100\" "
    "pan_in_percent=\"10\"/>"
    "</world>";

// GetMusic returns the sound for a music id, while effects are read straight from the table, where
// at throws on an unknown id.
OSound* Music(const char* id) { return OSoundManager::G()->GetMusic(id); }
OSound* Effect(const char* id) { return OSoundManager::G()->EffectTable.at(id).Sound; }

TEST_F(SoundManager, FadesRunTheirLengthInSinglePrecision) {
    struct Case {
        float seconds;
        int out, above50, from10to50, below10, in;
    };
    // Thirty ticks to the second: at 6 s the fade-out from 100 takes 180 ticks (18 above 50, 72
    // from 50 to 10 and 90 below 10) and the fade-in 180; at 3 s and 1.5 s they take 86 and 90,
    // then 41 and 46; -1 skips the band counts.
    for (const Case& c : {Case{6.0f, 180, 18, 72, 90, 180}, Case{3.0f, 86, -1, -1, -1, 90},
                          Case{1.5f, 41, -1, -1, -1, 46}}) {
        OSoundManager* sounds = Make(kWorld);
        sounds->LoadGroup("world");
        sounds->MusicFade.FadeInSec = c.seconds;
        OSound* music = Music("music_a");

        sounds->PlayMusic("music_a", false);
        EXPECT_EQ(music->VolumeInPercent, 100.0f);
        sounds->StopMusic("music_a", true);
        int out = 0, above50 = 0, from10to50 = 0, below10 = 0;
        // The 1000 cap ends the loop if a fade never clears its sound, so the count comes out
        // wrong instead of hanging.
        while (sounds->MusicFade.FadeOutSound && out < 1000) {
            const float before = sounds->MusicFade.FadeOutVolume;
            (before > 50.0f ? above50 : before >= 10.0f ? from10to50 : below10)++;
            EXPECT_TRUE(sounds->IsMusicPlaying("music_a")) << "fading out still plays";
            sounds->Tick();
            ++out;
        }
        EXPECT_EQ(out, c.out) << c.seconds;
        if (c.above50 >= 0) {
            EXPECT_EQ(above50, c.above50);
            EXPECT_EQ(from10to50, c.from10to50);
            EXPECT_EQ(below10, c.below10);
        }
        EXPECT_FALSE(sounds->IsMusicPlaying("music_a"));

        sounds->PlayMusic("music_a", true);
        EXPECT_EQ(music->VolumeInPercent, 0.0f);
        int in = 0;
        for (; sounds->MusicFade.FadeInSound && in < 1000; ++in) sounds->Tick();
        EXPECT_EQ(in, c.in) << c.seconds;
        EXPECT_EQ(music->VolumeInPercent, 100.0f);
        OSoundManager::Delete();
    }
}

TEST_F(SoundManager, MusicCrossFadesAndFallsFromTheVolumeItReached) {
    OSoundManager* sounds = Make(kWorld);
    sounds->LoadGroup("world");
    sounds->PlayMusic("music_a", true);
    for (int tick = 0; tick < 30; ++tick) sounds->Tick();
    const float reached = Music("music_a")->VolumeInPercent;
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 100.0f);

    // The stop of a and the start of b run side by side: a falls from the volume it reached in 30
    // ticks while b rises from 0, and both count as playing.
    sounds->StopMusic("music_a", true);
    sounds->PlayMusic("music_b", true);
    EXPECT_EQ(sounds->MusicFade.FadeOutSound, Music("music_a"));
    EXPECT_EQ(sounds->MusicFade.FadeOutVolume, reached);
    EXPECT_EQ(sounds->MusicFade.FadeInSound, Music("music_b"));
    sounds->Tick();
    EXPECT_LT(Music("music_a")->VolumeInPercent, reached);
    EXPECT_GT(Music("music_b")->VolumeInPercent, 0.0f);
    EXPECT_TRUE(sounds->IsMusicPlaying("music_a"));
    EXPECT_TRUE(sounds->IsMusicPlaying("music_b"));

    // Started again while fading out: full volume at once, out of the fade.
    sounds->PlayMusic("music_a", false);
    EXPECT_EQ(sounds->MusicFade.FadeOutSound, nullptr);
    EXPECT_EQ(Music("music_a")->VolumeInPercent, 100.0f);
    sounds->StopMusic("music_b", false);
    EXPECT_FALSE(sounds->IsMusicPlaying("music_b"));
    ExpectQuietLog();
}

TEST_F(SoundManager, AnEffectTakesItsVolumeAndPanFromItsPlace) {
    OSoundManager* sounds = Make(kWorld);
    sounds->LoadGroup("world");
    struct Case {
        OVector2 at;
        float volume, pan;
    };
    // Past the top-left corner: 300 and 400 away, 500 by straight line.
    const float corner = (683.0f - 500.0f) * 100.0f / 683.0f;
    // The cases imply a 1366 by 854 area centred at (683, 427): volume is 100 at the centre and 50
    // at 341.5 past an edge, and pan is (x - 683) * 30 / -1366, so x = -341.5 gives 22.5 and x =
    // 2049 gives -30.
    for (const Case& c : {Case{{683.0f, 427.0f}, 100.0f, 0.0f}, Case{{-683.0f, 427.0f}, 0.0f, 30.0f},
                          Case{{-341.5f, 427.0f}, 50.0f, 22.5f}, Case{{2049.0f, 427.0f}, 0.0f, -30.0f},
                          Case{{683.0f, 1195.5f}, 50.0f, 0.0f}, Case{{683.0f, -341.5f}, 50.0f, 0.0f},
                          Case{{1366.0f + 341.5f, 200.0f}, 50.0f, -22.5f},
                          Case{{-300.0f, -400.0f}, corner, (-983.0f) * 30.0f / -1366.0f},
                          Case{{-500.0f, -500.0f}, 0.0f, (-1183.0f) * 30.0f / -1366.0f},
                          Case{{683.0f, 854.0f + 700.0f}, 0.0f, 0.0f}, Case{{3000.0f, 427.0f}, 0.0f, 0.0f},
                          Case{{-3000.0f, -3000.0f}, 0.0f, 0.0f}}) {
        sounds->PlaySfxAtPosition("sfx_e", c.at, false);
        EXPECT_NEAR(Effect("sfx_e")->VolumeInPercent, c.volume, 1e-3f) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(Effect("sfx_e")->PanInPercent, c.pan, 1e-3f) << c.at.x << ", " << c.at.y;
    }
    // A playing instance gets the volume, then the pan, before the restart.
    const int playing = Kit.soundCount();
    Kit.calls.clear();
    sounds->PlaySfxAtPosition("sfx_e", {-341.5f, 427.0f}, false);
    const std::string number = " #" + std::to_string(playing);
    ASSERT_GE(Kit.calls.size(), 2u);
    EXPECT_TRUE(Kit.calls[0].starts_with("volume" + number)) << Kit.calls[0];
    EXPECT_TRUE(Kit.calls[1].starts_with("pan" + number)) << Kit.calls[1];

    // PlaySfx plays at full volume with the pan last set.
    sounds->PlaySfx("sfx_e", false);
    EXPECT_EQ(Effect("sfx_e")->VolumeInPercent, 100.0f);
    EXPECT_EQ(Effect("sfx_e")->PanInPercent, 22.5f);
    ExpectQuietLog();
}

TEST_F(SoundManager, AnEffectKeptIfPlayingRestartsOnlyWhenFadingOutOrEnded) {
    OSoundManager* sounds = Make(kWorld);
    sounds->LoadGroup("world");
    const int base = Kit.soundCount();
    // Never positioned: the pan of the file.
    sounds->PlaySfx("sfx_e", false);
    EXPECT_EQ(Effect("sfx_e")->PanInPercent, 10.0f);
    EXPECT_EQ(Kit.soundCount(), base + 1);
    // A true second argument keeps an instance that is still playing, so neither call starts a new
    // kit sound or moves its pan from 10.
    sounds->PlaySfx("sfx_e", true);
    sounds->PlaySfxAtPosition("sfx_e", {0.0f, 0.0f}, true);
    EXPECT_EQ(Kit.soundCount(), base + 1);
    EXPECT_EQ(Effect("sfx_e")->PanInPercent, 10.0f);
    sounds->PlaySfx("sfx_e", false);  // the script's way: restarts
    EXPECT_EQ(Kit.soundCount(), base + 2);

    // Unlike music and ambience, an effect that is fading out already counts as not playing, so
    // PlaySfx with true restarts it at full volume and drops the fade-out.
    sounds->StopSfx("sfx_e", true);
    EXPECT_FALSE(sounds->IsSfxPlaying("sfx_e"));
    sounds->Tick();
    EXPECT_LT(Effect("sfx_e")->VolumeInPercent, 100.0f);
    sounds->PlaySfx("sfx_e", true);
    EXPECT_EQ(Kit.soundCount(), base + 3);
    EXPECT_EQ(sounds->EffectFade.FadeOutSound, nullptr);
    EXPECT_EQ(Effect("sfx_e")->VolumeInPercent, 100.0f);
    EXPECT_TRUE(sounds->IsSfxPlaying("sfx_e"));

    // Once the kit sound is marked finished it counts as ended, so the kept-if-playing call starts
    // one more.
    Kit.sound(base + 3).finished = true;
    EXPECT_FALSE(sounds->IsSfxPlaying("sfx_e"));
    sounds->PlaySfx("sfx_e", true);
    EXPECT_EQ(Kit.soundCount(), base + 4);
    sounds->StopSfx("sfx_e", false);
    EXPECT_FALSE(sounds->IsSfxPlaying("sfx_e"));
    ExpectQuietLog();
}

TEST_F(SoundManager, UnknownIdsOfEveryChannelDoNothing) {
    OSoundManager* sounds = Make(kWorld);
    sounds->LoadGroup("world");
    Kit.calls.clear();
    sounds->PlayMusic("sfx_e", true);  // an effect is no music
    sounds->StopMusic("none", true);
    // A music id passed to PlaySfx is just as unknown to the effect channel.
    sounds->PlaySfx("music_a", false);
    sounds->PlaySfxAtPosition("none", {0.0f, 0.0f}, false);
    sounds->StopSfx("none", true);
    sounds->PlayTrack("none", true);
    sounds->StopTrack("none", true);
    EXPECT_FALSE(sounds->IsMusicPlaying("none"));
    EXPECT_FALSE(sounds->IsSfxPlaying("none"));
    EXPECT_FALSE(sounds->IsTrackPlaying("none"));
    EXPECT_EQ(sounds->GetMusic("sfx_e"), nullptr);
    EXPECT_TRUE(Kit.calls.empty());
    ExpectQuietLog();
}

// The demo's groups on the real kit (SDL's dummy driver), which decodes
// every file.
TEST(SoundManagerDemoTest, EveryDemoGroupLoadsAndUnloadsQuietly) {
    // Every group of both demo documents is loaded and then unloaded in turn, so each file and
    // element the demo names must resolve without a warning.
    testsupport::LogCapture log;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OFileSystem::Reset();
    OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
    OFileSystem::AddDataDirectory("data");
    {
        // The singletons are deleted below in the reverse of the order they are created here.
        testsupport::FakeEngine engine;
        OSoundSystem::New()->Create(nullptr);
        OXmlDataCache::New();
        OProfile::New();
        OSoundManager* sounds = OSoundManager::New();
        sounds->Create();
        int groups = 0;
        for (OXmlData* document : {sounds->SoundsXmlData, sounds->SoundsCeXmlData}) {
            ASSERT_NE(document, nullptr);
            const OXmlDataElement root = document->CaptureRootElement();
            for (OXmlDataElement group = root.GetFirstChildElement(); group.GetElement();
                 group = group.GetNextSiblingElement(), ++groups) {
                sounds->LoadGroup(group.GetElementName());
                sounds->UnloadGroup(group.GetElementName());
            }
            document->Release();
        }
        EXPECT_GE(groups, 2);
        // Once every group is unloaded all three tables are empty, yet the track shore_birds
        // remains and can still play.
        EXPECT_TRUE(sounds->MusicTable.empty() && sounds->EffectTable.empty() && sounds->AmbientTable.empty());
        ASSERT_EQ(sounds->Tracks.count("shore_birds"), 1u);
        sounds->PlayTrack("shore_birds", true);
        EXPECT_TRUE(sounds->IsTrackPlaying("shore_birds"));
        OSoundManager::Delete();
        OProfile::Delete();
        OXmlDataCache::Delete();
        OSoundSystem::Delete();
    }
    // Resetting the file system again leaves the demo home path behind no later test.
    OFileSystem::Reset();
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}

// The panic's error box goes to stderr.
using SoundManagerDeathTest = SoundManager;

TEST_F(SoundManagerDeathTest, PositionsBeyondTheAsserts) {
    OSoundManager* sounds = Make("");
    // CalculateVolume asserts a distance of at least 0, and CalculatePan asserts on x = -684, one
    // past the -683 that the effect test still accepts as pan 30.
    EXPECT_PANIC(sounds->CalculateVolume(-1.0f), "distanceFromScreenEdge >= 0");
    EXPECT_PANIC(sounds->CalculatePan({-684.0f, 0.0f}), "Assertion");
}

TEST_F(SoundManagerDeathTest, AGroupChildOtherThanSoundOrTrackIsFatal) {
    OSoundManager* sounds = Make("<bad><music_sheet id=\"x\"/></bad>");
    // Load and unload both walk the group's children, so each reaches the unknown music_sheet
    // element and panics with its name.
    EXPECT_PANIC(sounds->LoadGroup("bad"), "Invalid xmlDataElement: music_sheet");
    EXPECT_PANIC(sounds->UnloadGroup("bad"), "Invalid xmlDataElement: music_sheet");
}

}  // namespace
