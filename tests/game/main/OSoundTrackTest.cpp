/*
 * Tests tracks through the sound manager: LoadGroup builds each track from a track element, takes
 * the sounds it names out of the channel tables and keeps them from then on. PlayTrack, StopTrack
 * and Tick drive a track, and a looping track counts down a delay drawn in ticks before PlaySound
 * picks a sound not yet played in the current cycle. The sounds' group is loaded before the
 * tracks' group, because a track can only take sounds loaded earlier.
 */
#include "game/main/OSoundTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/sound/OSound.h"
#include "game/main/OSoundManager.h"
#include "tests/game/main/SoundManagerFixture.h"
#include "tests/support/Death.h"

using soundtest::SoundManager;

namespace {

// The sounds of one group and the tracks of another, as a world's sounds
// and its birds would be split.
std::string Groups(const std::string& delays = "loop_delay_range_min_in_sec=\"2\" loop_delay_range_max_in_sec=\"4\"") {
    // The default delays of 2 to 4 s give the loop counts checked below, and the three sounds have
    // three different types, so one track takes an effect, an ambient and a music alike.
    return "<world_sounds>"
           "<sound id=\"t1\" filename=\"data/sounds/t1.ogg\" type=\"sfx\" volume_in_percent=\"100\"/>"
           "<sound id=\"t2\" filename=\"data/sounds/t2.ogg\" type=\"ambient\" volume_in_percent=\"100\"/>"
           "<sound id=\"t3\" filename=\"data/sounds/t3.ogg\" type=\"music\" volume_in_percent=\"100\"/>"
           "</world_sounds>"
           "<world_tracks>"
           "<sound id=\"e\" filename=\"data/sounds/e.ogg\" type=\"sfx\" volume_in_percent=\"100\"/>"
           "<track id=\"birds\"><parameters loop=\"true\" " +
           delays +
           "/>"
           "<sounds><sound id=\"t1\"/><sound id=\"t2\"/><sound id=\"t3\"/></sounds></track>"
           "<track id=\"once\"><sounds><sound id=\"e\"/></sounds></track>"
           "</world_tracks>";
}

// Loads both groups in the order the tracks need and then clears the kit calls, so Started sees
// only what the test itself starts.
class SoundTracks : public SoundManager {
protected:
    OSoundManager* Load(const std::string& groups = Groups()) {
        OSoundManager* sounds = Make(groups);
        sounds->LoadGroup("world_sounds");
        sounds->LoadGroup("world_tracks");
        Kit.calls.clear();
        return sounds;
    }
    static OSoundTrack& Track(const char* id) { return *OSoundManager::G()->Tracks.at(id); }
    // The file names of the sounds started since the calls were last cleared.
    std::vector<std::string> Started() const {
        std::vector<std::string> files;
        for (const std::string& call : Kit.calls)
            if (call.starts_with("play ")) files.push_back(call.substr(5, call.find(' ', 5) - 5));
        return files;
    }
};

TEST_F(SoundTracks, ACycleStartsEverySoundOnceThenAnyMayFollow) {
    Load();
    OSoundTrack& birds = Track("birds");
    EXPECT_EQ(birds.SoundIds, (std::vector<std::string>{"t1", "t2", "t3"}));
    bool repeatedAcrossCycles = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        // Clearing the played flags starts each seed on a fresh cycle: the first three starts must
        // be three different files, and the fourth opens a new cycle that may repeat the third.
        std::fill(birds.SoundDatasAlreadyPlayed.begin(), birds.SoundDatasAlreadyPlayed.end(), false);
        Kit.calls.clear();
        for (int start = 0; start < 4; ++start) birds.PlaySound();
        const std::vector<std::string> started = Started();
        ASSERT_EQ(started.size(), 4u);
        EXPECT_EQ(std::set<std::string>(started.begin(), started.begin() + 3).size(), 3u) << seed;
        repeatedAcrossCycles |= started[3] == started[2];
    }
    EXPECT_TRUE(repeatedAcrossCycles) << "a new cycle may begin with the sound played last";
    ExpectQuietLog();
}

TEST_F(SoundTracks, LoopDelaysStayWithinTheirBounds) {
    struct Case {
        const char* delays;
        int32_t low, high;
    };
    // At thirty ticks to the second, 2 to 4 s must give 60 to 119 ticks and 2 to 2 exactly 60,
    // while a maximum of 1e30 s must stay within 2147483646.
    for (const Case& c :
         {Case{"loop_delay_range_min_in_sec=\"2\" loop_delay_range_max_in_sec=\"4\"", 60, 119},
          Case{"loop_delay_range_min_in_sec=\"2\" loop_delay_range_max_in_sec=\"2\"", 60, 60},
          Case{"loop_delay_range_min_in_sec=\"0\" loop_delay_range_max_in_sec=\"1e30\"", 0, 2147483646}}) {
        Load(Groups(c.delays));
        OSoundTrack& birds = Track("birds");
        Random::Seed(7);
        int32_t low = INT32_MAX, high = INT32_MIN;
        for (int draw = 0; draw < 2000; ++draw) {
            // Stop followed by Play draws a fresh DelayCounter in each round.
            birds.Stop(false);
            birds.Play(false);
            low = std::min(low, birds.DelayCounter);
            high = std::max(high, birds.DelayCounter);
        }
        EXPECT_GE(low, c.low) << c.delays;
        EXPECT_LE(high, c.high) << c.delays;
        // Only the narrow ranges are expected to hit both ends within 2000 draws.
        if (c.high < 1000) {
            EXPECT_EQ(low, c.low) << c.delays;
            EXPECT_EQ(high, c.high) << c.delays;
        }
        OSoundManager::Delete();
    }
}

TEST_F(SoundTracks, ALoopingTrackStartsAFurtherSoundWhenItsDelayRunsOut) {
    OSoundManager* sounds = Load();
    Random::Seed(3);
    sounds->PlayTrack("birds", false);
    EXPECT_TRUE(sounds->IsTrackPlaying("birds"));
    EXPECT_EQ(Started().size(), 1u);
    // Playing starts one sound at once and sets DelayCounter, and the next sound must start on
    // exactly the tick that counter runs out, not a tick before.
    const int32_t delay = Track("birds").DelayCounter;
    for (int32_t tick = 1; tick < delay; ++tick) sounds->Tick();
    EXPECT_EQ(Started().size(), 1u);
    sounds->Tick();
    EXPECT_EQ(Started().size(), 2u);

    // A track that does not loop plays one sound and counts as playing.
    sounds->PlayTrack("once", false);
    for (int tick = 0; tick < 500; ++tick) sounds->Tick();
    EXPECT_TRUE(sounds->IsTrackPlaying("once"));
    const std::vector<std::string> started = Started();
    EXPECT_EQ(std::count(started.begin(), started.end(), "e.ogg"), 1);
    sounds->StopTrack("once", false);
    EXPECT_FALSE(sounds->IsTrackPlaying("once"));
    ExpectQuietLog();
}

TEST_F(SoundTracks, FadesTurnBackFromTheVolumeReached) {
    OSoundManager* sounds = Load();
    OSoundTrack& birds = Track("birds");
    // Fading in takes 90 ticks to full, with every sound of the track at the track's volume, and
    // fading out takes 86 ticks before every sound is back at internal index -1.
    sounds->PlayTrack("birds", true);
    EXPECT_EQ(birds.Volume, 0.0f);
    int in = 0;
    for (; birds.FadeStart && in < 1000; ++in) sounds->Tick();
    EXPECT_EQ(in, 90);
    EXPECT_EQ(birds.Volume, 100.0f);
    for (const auto& data : birds.SoundDatas) EXPECT_EQ(data.Sound->VolumeInPercent, 100.0f);

    sounds->StopTrack("birds", true);
    EXPECT_TRUE(sounds->IsTrackPlaying("birds"));
    int out = 0;
    for (; sounds->IsTrackPlaying("birds") && out < 1000; ++out) sounds->Tick();
    EXPECT_EQ(out, 86);
    for (const auto& data : birds.SoundDatas) EXPECT_EQ(data.Sound->InternalSoundIdx, -1);

    // Stopped with fade, started with fade again: up from where it went.
    sounds->PlayTrack("birds", false);
    sounds->StopTrack("birds", true);
    for (int tick = 0; tick < 5; ++tick) sounds->Tick();
    const float reached = birds.Volume;
    Kit.calls.clear();
    // Played with fade while fading out, the track turns back from the volume it reached and
    // starts no sound.
    sounds->PlayTrack("birds", true);
    EXPECT_EQ(birds.Volume, reached);
    EXPECT_TRUE(Started().empty()) << "a playing track is not started again";
    sounds->Tick();
    EXPECT_GT(birds.Volume, reached);
    // Without fade it is back at full volume at once.
    sounds->StopTrack("birds", true);
    sounds->Tick();
    // After one fade-out tick, PlayTrack without fade sets 100 and clears FadeStop.
    sounds->PlayTrack("birds", false);
    EXPECT_EQ(birds.Volume, 100.0f);
    EXPECT_FALSE(birds.FadeStop);
    ExpectQuietLog();
}

TEST_F(SoundTracks, ATrackOwnsItsSoundsAcrossUnloadsAndReloads) {
    OSoundManager* sounds = Load();
    // Taken out of every table: unknown to the channels.
    EXPECT_FALSE(sounds->EffectTable.count("t1") || sounds->AmbientTable.count("t2") || sounds->MusicTable.count("t3"));
    sounds->PlaySfx("t1", false);
    sounds->PlayMusic("t3", false);
    EXPECT_TRUE(Kit.calls.empty());

    sounds->PlayTrack("birds", false);
    const std::vector<std::string> sources = Kit.liveSources();
    // The playing track outlives the unload of both groups, and reloading them must neither
    // duplicate its sounds nor add any file again.
    sounds->UnloadGroup("world_tracks");
    sounds->UnloadGroup("world_sounds");
    EXPECT_TRUE(sounds->IsTrackPlaying("birds"));
    sounds->LoadGroup("world_sounds");
    sounds->LoadGroup("world_tracks");
    EXPECT_TRUE(sounds->IsTrackPlaying("birds"));
    EXPECT_EQ(Track("birds").SoundDatas.size(), 3u);
    EXPECT_EQ(Kit.liveSources(), sources) << "one source per file";
    EXPECT_EQ(CallsStartingWith("add "), 0);
    for (int tick = 0; tick < 200; ++tick) sounds->Tick();
    EXPECT_TRUE(sounds->IsTrackPlaying("birds"));
    ExpectQuietLog();

    // Only deleting the manager frees the track's sources.
    OSoundManager::Delete();
    EXPECT_TRUE(Kit.liveSources().empty());
}

TEST_F(SoundTracks, ATrackWithoutSoundsWarnsOnceAndPlaysNothing) {
    OSoundManager* sounds = Load(
        "<g><track id=\"bare\"><parameters loop=\"true\"/></track>"
        "<track id=\"missing\"><sounds><sound id=\"nowhere\"/></sounds></track></g>");
    sounds->LoadGroup("g");
    // A track with no sounds element and one whose only sound was never loaded both warn on load,
    // the second naming the missing id too; each warning carries the Create() prefix and a
    // trailing colon.
    const std::vector<std::string> expected{
        "Track id='bare' has no sounds", "Sound id='nowhere' is not loaded earlier. [ Track id='missing' ]",
        "Track id='missing' has no sounds"};
    const std::vector<std::string> warnings = Log.Warnings();
    ASSERT_EQ(warnings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(warnings[i].find("Create() - " + expected[i] + " :"), std::string::npos) << warnings[i];
    // Such tracks accept PlayTrack and count as playing, yet never start a sound.
    sounds->PlayTrack("bare", true);
    sounds->PlayTrack("missing", false);
    for (int tick = 0; tick < 100; ++tick) sounds->Tick();
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(sounds->IsTrackPlaying("bare"));
}

using SoundTracksDeathTest = SoundTracks;

TEST_F(SoundTracksDeathTest, MalformedTracksAreFatal) {
    OSoundManager* sounds = Make(
        "<reversed><track id=\"r\"><parameters loop=\"true\" loop_delay_range_min_in_sec=\"4\" "
        "loop_delay_range_max_in_sec=\"2\"/></track></reversed>"
        "<other><track id=\"o\"><sounds><music id=\"x\"/></sounds></track></other>"
        "<empty><track id=\"e\"><sounds/></track></empty>");
    // A delay maximum below its minimum, a non-sound child under sounds, and a sounds element with
    // no child each trip an assertion, whereas a track with no sounds element only warns.
    EXPECT_PANIC(sounds->LoadGroup("reversed"), "LoopDelayRangeMaxInTick >= LoopDelayRangeMinInTick");
    EXPECT_PANIC(sounds->LoadGroup("other"), "soundElement.GetElementName\\(\\) == std::string");
    EXPECT_PANIC(sounds->LoadGroup("empty"), "soundElement.GetElement\\(\\) != nullptr");
}

}  // namespace
