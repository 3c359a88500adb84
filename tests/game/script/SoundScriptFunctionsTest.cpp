/*
 * Runs the sound, clock and event-log script functions inside a started game play and checks their
 * effect on the OSoundManager singleton. The fixture writes a second world "b" that names a steps
 * sound, a sound list with one sound of each kind plus a three-part track, and a file for each
 * sound. It then rebuilds the manager, starts game play and loads group "s". Run executes a chunk
 * as the body of an event, so a failing chunk is logged as a warning rather than stopping the
 * test, and Get reads a global back as text. The tests also cover an unknown id, a missing
 * manager, restarting an effect, the two clocks under both pauses, the steps sound of the active
 * world, bad arguments, and which names RegisterShared registers compared with game play.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <lua.hpp>

#include "_sdk/luakit/State.h"
#include "engine/sound/OSound.h"
#include "game/main/OSoundManager.h"
#include "game/main/OSoundTrack.h"
#include "game/script/SoundScriptFunctions.h"
#include "game/world/OGameLogic.h"
#include "tests/game/play/GamePlayFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One sound of each kind and a three-sound track, loaded as group "s";
// location "b" walks with the effect "st".
constexpr char kSounds[] =
    "<sounds><s>"
    "<sound id=\"mu\" filename=\"data/sounds/mu.ogg\" type=\"music\" loop=\"true\"/>"
    "<sound id=\"am\" filename=\"data/sounds/am.ogg\" type=\"ambient_music\" loop=\"true\"/>"
    "<sound id=\"fx\" filename=\"data/sounds/fx.ogg\" type=\"sfx\" loop=\"false\"/>"
    "<sound id=\"st\" filename=\"data/sounds/st.ogg\" type=\"sfx\" loop=\"false\"/>"
    "<track id=\"tr\"><parameters loop=\"true\" loop_delay_range_min_in_sec=\"2\" "
    "loop_delay_range_max_in_sec=\"4\"/><sounds><sound id=\"t1\"/><sound id=\"t2\"/><sound id=\"t3\"/></sounds>"
    "</track>"
    "<sound id=\"t1\" filename=\"data/sounds/t1.ogg\" type=\"sfx\" loop=\"false\"/>"
    "<sound id=\"t2\" filename=\"data/sounds/t2.ogg\" type=\"sfx\" loop=\"false\"/>"
    "<sound id=\"t3\" filename=\"data/sounds/t3.ogg\" type=\"sfx\" loop=\"false\"/>"
    "</s></sounds>";

class SoundFunctions : public testsupport::GamePlayFixture {
protected:
    SoundFunctions() {
        // World "b" gives steps_sound_id "st"; TheStepsSoundIsTheActiveWorlds switches to it to
        // hear that effect.
        Home.Write("data/maps/b.world",
                   R"(<world><parameters steps_sound_id="st" camera_pos_y="0"/><entities/></world>)");
        Home.Write("data/sounds.xml", kSounds);
        Home.Write("data/sounds_ce.xml", "<sounds/>");
        // Every filename in kSounds gets a file on disk, holding placeholder bytes.
        for (const char* name : {"mu", "am", "fx", "st", "t1", "t2", "t3"})
            Home.Write(std::string("data/sounds/") + name + ".ogg", "bytes");
        // The manager is deleted and built again so it reads this test's home; it is created
        // before Start(), and the group is loaded only after the opening fade has finished.
        OSoundManager::Delete();
        OSoundManager::New()->Create();
        Start();
        FinishFade();
        // Loading group "s" makes the ids mu, am, fx, st, tr and t1 to t3 known; any other id,
        // such as "zz", is unknown.
        OSoundManager::G()->LoadGroup("s");
    }
    static OSoundManager& Sounds() { return *OSoundManager::G(); }
    // The chunk as the body of an event, as the map's handlers run.
    void Run(const std::string& chunk) {
        // runString only defines the global function SoundRow, so only a syntax error fails the
        // assertion; each call replaces the previous definition, and a runtime error surfaces
        // through CallEventFunction as a logged warning.
        const std::string code = "function SoundRow() " + chunk + " end";
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code.c_str()), 0);
        OScriptSystem::G()->CallEventFunction("SoundRow");
    }
    // Global prints booleans as "true" or "false" and an unset global as "nil", which is what the
    // comparisons below expect.
    std::string Get(const char* name) { return scripttest::Global(*OScriptSystem::G(), name); }
    // A count of the sounds setup.sound has made so far; a rise of one means one new sound was
    // created.
    int SoundCount() { return setup.sound.soundCount(); }
    // at() throws for an id that is not in the effect table.
    OSound* Effect(const char* id) { return Sounds().EffectTable.at(id).Sound; }
};

// A non-empty `prepare` starts the sound before the row runs, so the row's `before` query must
// then answer true; with an empty one it must answer false.
struct sRow {
    const char* chunk;
    std::function<void(OSoundManager&)> check;
    const char* prepare = "";
};

}  // namespace

// Each function forwards to the sound manager; the queries answer before
// and after. The rows share one game play, each ending with all stopped.
TEST_F(SoundFunctions, EachFunctionReachesTheSoundManager) {
    // Each chunk must end with `after` true: play rows assign the query directly, and stop rows
    // use `not`, so "stopped" also reads true.
    const std::vector<sRow> rows = {
        {"before = _IsMusicPlaying('mu'); _PlayMusic('mu', true); after = _IsMusicPlaying('mu')",
         [](OSoundManager& s) { EXPECT_EQ(s.MusicFade.FadeInSound, s.GetMusic("mu")) << "fading in"; }},
        {"_PlayMusic('mu', false); after = _IsMusicPlaying('mu')",
         [](OSoundManager& s) {
             // Passing false as the fade flag starts the music with no fade-in and at full volume.
             EXPECT_EQ(s.MusicFade.FadeInSound, nullptr);
             EXPECT_FLOAT_EQ(s.GetMusic("mu")->VolumeInPercent, 100.0f) << "at full volume at once";
         }},
        {"before = _IsMusicPlaying('mu'); _StopMusic('mu', false); after = not _IsMusicPlaying('mu')",
         [](OSoundManager&) {}, "_PlayMusic('mu', false)"},
        {"before = _IsAmbientPlaying('am'); _PlayAmbient('am', true); after = _IsAmbientPlaying('am')",
         [](OSoundManager& s) { EXPECT_EQ(s.AmbientFade.FadeInSound, s.AmbientTable.at("am").Sound); }},
        {"before = _IsAmbientPlaying('am'); _StopAmbient('am', false); after = not _IsAmbientPlaying('am')",
         [](OSoundManager&) {}, "_PlayAmbient('am', false)"},
        {"before = _IsSfxPlaying('fx'); _PlaySfx('fx'); after = _IsSfxPlaying('fx')", [](OSoundManager&) {}},
        {"before = _IsSfxPlaying('fx'); _StopSfx('fx', false); after = not _IsSfxPlaying('fx')",
         [](OSoundManager&) {}, "_PlaySfx('fx')"},
        {"before = _IsTrackPlaying('tr'); _PlayTrack('tr', true); after = _IsTrackPlaying('tr')",
         [](OSoundManager& s) { EXPECT_TRUE(s.Tracks.at("tr")->FadeStart); }},
        {"before = _IsTrackPlaying('tr'); _StopTrack('tr', true); after = true",
         [](OSoundManager& s) { EXPECT_TRUE(s.Tracks.at("tr")->FadeStop) << "fading out"; },
         "_PlayTrack('tr', false)"},
        // Unknown ids: nothing plays and nothing is said.
        {"_PlayMusic('zz', true); _PlaySfx('zz'); _PlayTrack('zz', true); _PlayAmbient('zz', true); "
         "before = _IsMusicPlaying('zz') or _IsSfxPlaying('zz') or _IsTrackPlaying('zz'); after = true",
         [](OSoundManager&) {}},
    };
    // The rows share one game play, so each one resets the globals, then stops every sound without
    // a fade at the end to leave the next row a clean start.
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.chunk);
        // `prepare` runs in the same chunk as the resets. For example, the _StopMusic row first
        // plays "mu" with no fade, so `before` becomes true.
        Run(std::string("before = false; after = nil; ") + row.prepare);
        const size_t warnings = setup.log.Warnings().size();
        Run(row.chunk);
        // In the unknown-id row, `before` is an `or` of three false answers, which is false,
        // matching its empty `prepare`.
        EXPECT_EQ(Get("before"), std::string(*row.prepare ? "true" : "false"));
        EXPECT_EQ(Get("after"), "true");
        row.check(Sounds());
        // Warnings are counted from this row's start, so a warning left over from an earlier row
        // does not count here.
        EXPECT_EQ(setup.log.Warnings().size(), warnings) << setup.log.Text();
        Run("_StopMusic('mu', false); _StopAmbient('am', false); _StopSfx('fx', false); _StopTrack('tr', false)");
    }
}

TEST_F(SoundFunctions, WithoutASoundManagerNothingPlaysAndNothingBreaks) {
    // With the manager gone, the functions must neither create sounds nor raise errors.
    OSoundManager::Delete();
    const int sounds = SoundCount();
    Run("_PlayMusic('mu', true); _PlaySfx('fx'); _PlayTrack('tr', true); _StopAmbient('am', true); "
        "playing = _IsMusicPlaying('mu') or _IsSfxPlaying('fx') or _IsTrackPlaying('tr') or _IsAmbientPlaying('am')");
    // An `or` of false answers is false; if any query returned nil, the chain would end as nil and
    // this would read "nil".
    EXPECT_EQ(Get("playing"), "false");
    EXPECT_EQ(SoundCount(), sounds);
}

// Keep-if-playing is off for scripts: a playing effect starts over, full.
TEST_F(SoundFunctions, PlayingAPlayingEffectRestartsItAtFullVolume) {
    // The first play creates one sound, and `first` records the count after it.
    Run("_PlaySfx('fx')");
    const int first = SoundCount();
    ASSERT_TRUE(Sounds().IsSfxPlaying("fx"));
    // The volume is lowered to 40, so the check below can show the restart brought it back to 100.
    Effect("fx")->SetVolume(40.0f);
    Run("_PlaySfx('fx')");
    // Playing again makes one new sound and drops the first, rather than keeping the playing one.
    EXPECT_EQ(SoundCount(), first + 1) << "a new kit sound";
    EXPECT_TRUE(setup.sound.sound(first).dropped) << "the first one ended";
    EXPECT_TRUE(Sounds().IsSfxPlaying("fx"));
    EXPECT_FLOAT_EQ(Effect("fx")->VolumeInPercent, 100.0f);
}

// The logic's clock counts 60 a second while the logic runs; the event's
// Time is the module's and goes on while the logic alone is paused.
TEST_F(SoundFunctions, TheClockFollowsTheLogicsTicks) {
    OGameLogic* logic = game->GetLogic();
    const uint64_t start = game->GetTickCount();
    // The logic's clock starts from zero, and the game is run until its own tick count reaches
    // start + 119.
    logic->TickCount = 0;
    RunTicks(start + 119);
    Run("ticks = _GetTickCount(); secs = _GetSecCount()");
    EXPECT_EQ(Get("ticks"), "119");
    // 119 ticks at 60 a second is about 1.98 seconds; %g would print "1.98", so "1" shows the
    // answer is whole seconds, rounded down.
    EXPECT_EQ(Get("secs"), "1");

    // With only the logic paused, 60 more module ticks leave the logic clock at 119, while
    // event.Time, which comes from the module, moves on.
    logic->SetPause(true);
    Run("time = event.Time");
    const std::string time = Get("time");
    RunTicks(start + 179);
    Run("ticks = _GetTickCount(); secs = _GetSecCount(); time = event.Time");
    EXPECT_EQ(Get("ticks"), "119");
    EXPECT_EQ(Get("secs"), "1");
    EXPECT_NE(Get("time"), time);
    logic->SetPause(false);

    // A module pause stops both clocks.
    game->SetPause(true);
    // Under a module pause, 60 frames of 10 milliseconds each pass through the router, and the
    // logic clock must still read 119.
    for (int frame = 0; frame < 60; ++frame) {
        now += 10;
        SetNow(now);
        game->Routers[0]->Update(10.0f);
    }
    Run("ticks = _GetTickCount()");
    EXPECT_EQ(Get("ticks"), "119");
}

TEST_F(SoundFunctions, TheStepsSoundIsTheActiveWorlds) {
    // The starting world names no steps sound, so playing it creates nothing.
    const int before = SoundCount();
    Run("_PlayStepsSound()");
    EXPECT_EQ(SoundCount(), before) << "location a walks silently";
    Run("_SetActiveWorld('b')");
    // Two FinishFade calls are needed before the world change completes and "b" becomes the active
    // world.
    FinishFade();
    FinishFade();
    ASSERT_STREQ(game->GetLogic()->GetActiveWorldID(), "b");
    Run("_PlayStepsSound()");
    EXPECT_TRUE(Sounds().IsSfxPlaying("st"));
}

TEST_F(SoundFunctions, TheEventLogIgnoresItsArgumentsAndBadArgumentsAreTheScriptsError) {
    const size_t warnings = setup.log.Warnings().size();
    // Extra arguments of any type, including a table, give no warning, and the chunk goes on.
    Run("_LogSignificantEvent('x', 1, {}); reached = true");
    EXPECT_EQ(Get("reached"), "true");
    EXPECT_EQ(setup.log.Warnings().size(), warnings);
    const int sounds = SoundCount();
    Home.Write("data/maps/bad.script",
               "function OnBadMusic()\n  _PlayMusic(1)\nend\nfunction OnBadSfx()\n  _PlaySfx()\nend\n");
    ASSERT_TRUE(OScriptSystem::G()->LoadScriptFile("maps/bad.script", true));
    OScriptSystem::G()->CallEventFunction("OnBadMusic");
    OScriptSystem::G()->CallEventFunction("OnBadSfx");
    const std::vector<std::string> all = setup.log.Warnings();
    // Only the warnings logged after the count taken at the start are compared.
    EXPECT_THAT(std::vector<std::string>(all.begin() + static_cast<long>(warnings), all.end()),
                ElementsAre(HasSubstr("maps/bad.script:2: bad argument #1 to '_PlayMusic'"),
                            HasSubstr("maps/bad.script:5: bad argument #1 to '_PlaySfx'")));
    EXPECT_EQ(SoundCount(), sounds);
}

TEST_F(SoundFunctions, TheSharedTableHasTheNineSoundAndTwoLightningNamesAndGamePlayAllEighteenOnce) {
    // The eleven shared names cover the six ambient and sfx functions, the three track functions
    // and the two lightning functions; together with the seven game-play names they make eighteen.
    const char* shared[] = {"_PlayAmbient", "_StopAmbient", "_IsAmbientPlaying",           "_PlaySfx",
                            "_StopSfx",     "_IsSfxPlaying", "_PlayTrack",                 "_StopTrack",
                            "_IsTrackPlaying", "_SetLightningFrequencyInSec", "_DoLightning"};
    const char* gamePlay[] = {"_PlayMusic", "_StopMusic", "_IsMusicPlaying", "_PlayStepsSound",
                              "_GetTickCount", "_GetSecCount", "_LogSignificantEvent"};
    // A fresh state that holds only what RegisterShared adds, so any name found there must have
    // come from it.
    luakit::State fresh;
    SoundScriptFunctions::RegisterShared(fresh);
    auto isFunction = [](luakit::State& state, const char* name) {
        luakit::StackMark mark(state);
        lua_getglobal(state.raw(), name);
        return lua_isfunction(state.raw(), -1) != 0;
    };
    const std::map<std::string, int> registered = scripttest::Registrations(*OScriptSystem::G());
    const auto timesRegistered = [&](const char* name) {
        const auto found = registered.find(name);
        // A name that was never registered counts as 0, so the check fails with 0 instead of
        // throwing.
        return found == registered.end() ? 0 : found->second;
    };
    for (const char* name : shared) {
        EXPECT_TRUE(isFunction(fresh, name)) << name;
        EXPECT_EQ(timesRegistered(name), 1) << name;
    }
    for (const char* name : gamePlay) {
        EXPECT_FALSE(isFunction(fresh, name)) << name;
        EXPECT_EQ(timesRegistered(name), 1) << name;
    }
}
