#include "game/main/OSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundProto.h"
#include "engine/sound/OSoundSystem.h"
#include "game/main/OProfile.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeSoundKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using testsupport::FakeClock;

namespace {

const char kSplashGroup[] =
    "<splash>"
    "<sound id=\"ambient_menu\" filename=\"data/sounds/ambient_loop.ogg\" type=\"ambient\" loop=\"true\" "
    "volume_in_percent=\"100\"/>"
    "</splash>";

// The sound manager over the sound system on the recording kit, with a home
// whose data folder holds the two sound documents the test writes.
class SoundManager : public testsupport::TempDirTest {
protected:
    SoundManager() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        for (const char* name : {"ambient_loop.ogg", "a.ogg", "a2.ogg", "b.ogg", "m.ogg", "s.ogg", "c.ogg"})
            Temp.Write(std::string("data/sounds/") + name, "bytes");
        // The program clock counts from its own start: begin it at 1000 ms.
        FakeClock::Advance(1000u - KMiscTools::getMilliseconds());
        OSoundSystem::New()->Create(nullptr);
        OXmlDataCache::New();
        OProfile::New();
    }
    ~SoundManager() override {
        OSoundManager::Delete();
        OProfile::Delete();
        OXmlDataCache::Delete();
        OSoundSystem::Delete();
        OFileSystem::Reset();
    }

    // Writes both documents and makes the manager.
    OSoundManager* Make(const std::string& sounds, const std::string& soundsCe = "") {
        Temp.Write("data/sounds.xml", "<sounds>" + sounds + "</sounds>");
        Temp.Write("data/sounds_ce.xml", "<sounds>" + soundsCe + "</sounds>");
        OSoundManager::New()->Create();
        Kit.calls.clear();
        return OSoundManager::G();
    }
    // Runs the manager's update after `ms` more milliseconds.
    static void UpdateAfter(uint32_t ms) {
        FakeClock::Advance(ms);
        OSoundManager::G()->Update();
    }
    // Ticks (34 ms apart) until the ambient channel's slot empties; -1 when
    // it does not within `limit`.
    static int TicksUntil(bool (*done)(), int limit = 400) {
        for (int ticks = 0; ticks < limit; ++ticks) {
            if (done()) return ticks;
            UpdateAfter(34);
        }
        return -1;
    }
    static OSound* Ambient(const char* id) { return OSoundManager::G()->AmbientTable.at(id).Sound; }
    static std::vector<std::string> Ids(const OSoundManager::SoundTable& table) {
        std::vector<std::string> ids;
        for (const auto& entry : table) ids.push_back(entry.first);
        return ids;
    }
    bool Called(const std::string& line) const {
        return std::find(Kit.calls.begin(), Kit.calls.end(), line) != Kit.calls.end();
    }
    void ExpectQuietLog() {
        for (const std::string& line : Log.Lines()) {
            EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
            EXPECT_EQ(line.find("# PANIC #"), std::string::npos) << line;
        }
    }

    testsupport::LogCapture Log;
    testsupport::FakeSoundKit Kit;
    FakeClock Clock;
    testsupport::FakeEngine Engine;
};

TEST_F(SoundManager, ConstructionHandsTheProfileVolumesToTheSoundSystem) {
    Make("");
    EXPECT_EQ(OSoundSystem::G()->GetMusicVolumeInPercent(), 75.0f);
    EXPECT_EQ(OSoundSystem::G()->GetSoundVolumeInPercent(), 75.0f);
    EXPECT_EQ(OSoundSystem::G()->GetVoiceOverVolumeInPercent(), 75.0f);
}

TEST_F(SoundManager, TheMenuAmbienceStreamsLoopedAndFadesInOverNinetyTicks) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    EXPECT_TRUE(Called("add " + Temp / "data/sounds/ambient_loop.ogg" + " 1 0")) << "streamed";
    Kit.calls.clear();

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
    UpdateAfter(0);
    UpdateAfter(33);
    EXPECT_EQ(ambient->VolumeInPercent, afterOne);
    UpdateAfter(1);
    EXPECT_GT(ambient->VolumeInPercent, afterOne);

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
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_TRUE(sounds->IsAmbientPlaying("ambient_menu"));  // fading out still plays
    EXPECT_EQ(TicksUntil([] { return OSoundManager::G()->AmbientFade.FadeOutSound == nullptr; }), 86);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));
    EXPECT_EQ(ambient->InternalSoundIdx, -1);

    // Broken off while fading in: it goes down from where it had come.
    sounds->PlayAmbient("ambient_menu", true);
    for (int tick = 0; tick < 10; ++tick) UpdateAfter(34);
    const float reached = ambient->VolumeInPercent;
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, nullptr);
    EXPECT_EQ(sounds->AmbientFade.FadeOutSound, ambient);
    EXPECT_EQ(sounds->AmbientFade.FadeOutVolume, reached);

    // Stopped before its first step up: silent, it ends at the next tick
    // instead of playing unheard for ever.
    sounds->PlayAmbient("ambient_menu", true);
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_EQ(sounds->AmbientFade.FadeOutVolume, 0.0f);
    UpdateAfter(34);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));
    EXPECT_EQ(sounds->AmbientFade.FadeOutSound, nullptr);
}

TEST_F(SoundManager, ACrossFadeBegunWhileTheFirstAmbientFadesInTakesItDownToSilenceAndStopsIt) {
    OSoundManager* sounds = Make(
        "<place>"
        "<sound id=\"first\" filename=\"data/sounds/a.ogg\" type=\"ambient\" loop=\"true\" volume_in_percent=\"100\"/>"
        "<sound id=\"second\" filename=\"data/sounds/b.ogg\" type=\"ambient\" loop=\"true\" volume_in_percent=\"100\"/>"
        "</place>");
    sounds->LoadGroup("place");
    OSound* first = Ambient("first");
    OSound* second = Ambient("second");
    sounds->PlayAmbient("first", true);
    for (int tick = 0; tick < 30; ++tick) UpdateAfter(34);
    ASSERT_EQ(sounds->AmbientFade.FadeInSound, first);

    // The cross-fade: the first stopped and the second played, both fading.
    // From the volume it had come to, the first only goes down.
    float last = first->VolumeInPercent;
    sounds->StopAmbient("first", true);
    sounds->PlayAmbient("second", true);
    for (int tick = 0; tick < 400 && sounds->IsAmbientPlaying("first"); ++tick) {
        ASSERT_LE(first->VolumeInPercent, last) << "tick " << tick;
        last = first->VolumeInPercent;
        UpdateAfter(34);
    }
    EXPECT_EQ(first->VolumeInPercent, 0.0f);
    EXPECT_FALSE(sounds->IsAmbientPlaying("first"));
    EXPECT_EQ(sounds->AmbientFade.FadeOutSound, nullptr);
    EXPECT_TRUE(sounds->IsAmbientPlaying("second"));
    EXPECT_GE(TicksUntil([] { return OSoundManager::G()->AmbientFade.FadeInSound == nullptr; }), 0);
    EXPECT_EQ(second->VolumeInPercent, 100.0f);
}

TEST_F(SoundManager, GroupsLoadQuietlyFromBothDocumentsByTypeTheFirstIdWinsAndUnloadStopsThem) {
    OSoundManager* sounds = Make(
        "<g>"
        "<sound id=\"a\" filename=\"data/sounds/a.ogg\" type=\"ambient\" volume_in_percent=\"100\"/>"
        "<track id=\"t\"/>"
        "<sound id=\"a\" filename=\"data/sounds/a2.ogg\" type=\"ambient_music\" volume_in_percent=\"100\"/>"
        "<sound id=\"m\" filename=\"data/sounds/m.ogg\" type=\"music\" volume_in_percent=\"100\"/>"
        "<sound id=\"s\" filename=\"data/sounds/s.ogg\" type=\"sfx\" volume_in_percent=\"100\"/>"
        "</g>",
        "<ce><sound id=\"c\" filename=\"data/sounds/c.ogg\" type=\"ambient\" volume_in_percent=\"100\"/></ce>");
    // Each group is missing from one document, "nowhere" from both.
    sounds->LoadGroup("g");
    sounds->LoadGroup("ce");
    sounds->LoadGroup("nowhere");
    EXPECT_EQ(Ids(sounds->AmbientTable), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Ambient("a")->Proto->GetFileName(), "data/sounds/a.ogg");
    EXPECT_EQ(Ids(sounds->MusicTable), std::vector<std::string>{"m"});
    EXPECT_EQ(Ids(sounds->EffectTable), std::vector<std::string>{"s"});
    // The second "a" was loaded and dropped again.
    EXPECT_EQ(Kit.liveSources(), (std::vector<std::string>{"a.ogg", "m.ogg", "s.ogg", "c.ogg"}));
    ExpectQuietLog();

    sounds->PlayAmbient("a", true);
    const int playing = Kit.soundCount();
    Kit.calls.clear();
    sounds->UnloadGroup("g");
    EXPECT_TRUE(Called("stop #" + std::to_string(playing)));
    EXPECT_EQ(sounds->AmbientFade.FadeInSound, nullptr);
    EXPECT_EQ(Ids(sounds->AmbientTable), std::vector<std::string>{"c"});
    EXPECT_TRUE(sounds->MusicTable.empty());
    EXPECT_TRUE(sounds->EffectTable.empty());
    EXPECT_EQ(Kit.liveSources(), std::vector<std::string>{"c.ogg"});
    sounds->UnloadGroup("g");  // again: nothing left to unload
    UpdateAfter(34);
    ExpectQuietLog();
}

TEST_F(SoundManager, UnknownIdsDoNothingAndSayNothing) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    Kit.calls.clear();
    const size_t lines = Log.Lines().size();
    sounds->PlayAmbient("ambient_none", true);
    sounds->StopAmbient("ambient_none", true);
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_none"));
    EXPECT_FALSE(sounds->IsAmbientPlaying("Ambient_Menu"));  // ids are exact
    EXPECT_FALSE(sounds->IsAmbientPlaying("ambient_menu"));  // known, not started
    sounds->StopAmbient("ambient_menu", true);
    EXPECT_TRUE(Kit.calls.empty());
    EXPECT_EQ(Log.Lines().size(), lines);
}

TEST_F(SoundManager, DeletingTheManagerStopsAndFreesEverySound) {
    OSoundManager* sounds = Make(kSplashGroup);
    sounds->LoadGroup("splash");
    sounds->PlayAmbient("ambient_menu", true);
    OSoundManager::Delete();
    EXPECT_TRUE(Kit.liveSources().empty());
    // The sound system would die on a sound left behind.
    OSoundSystem::Delete();
    ExpectQuietLog();
}

// The panic's error box goes to stderr.
using SoundManagerDeathTest = SoundManager;

TEST_F(SoundManagerDeathTest, AGroupChildOtherThanSoundOrTrackIsFatal) {
    OSoundManager* sounds = Make("<bad><music_sheet id=\"x\"/></bad>");
    EXPECT_PANIC(sounds->LoadGroup("bad"), "Invalid xmlDataElement: music_sheet");
    EXPECT_PANIC(sounds->UnloadGroup("bad"), "Invalid xmlDataElement: music_sheet");
}

}  // namespace
