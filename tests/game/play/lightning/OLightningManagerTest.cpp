/*
 * Tests the lightning manager: reading lightning.xml into a kind for each world, timing random
 * flashes and their thunders, choosing the thunder by the active world, the script calls, giving
 * timers back to the logic, and checking saved timer handles. The Lightning fixture builds the
 * manager on the play fixture's logic with five thunder sounds loaded. Its Step ticks the logic,
 * then the manager, but only while a frequency is set. Thunders are read back from the sound kit's
 * recorded calls with TakeThunders, which empties the record each time. The last fixture runs the
 * real game-play module to check that it ticks the manager and that monologue mode gives indoor
 * thunder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "game/main/OSoundManager.h"
#include "game/play/lightning/OLightningManager.h"
#include "tests/game/play/GamePlayFixture.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/Death.h"

namespace {

// Shore is outdoor and cellar is indoor; pier and chest are made as worlds but not listed, so they
// have no kind.
constexpr char kWorlds[] =
    "<worlds><world id=\"shore\" lightning=\"outdoor\"/><world id=\"cellar\" lightning=\"indoor\"/></worlds>";
// Three outdoor and two indoor thunder sounds; each id also names its file.
constexpr const char* kThunders[] = {"thunder_outdoor_01", "thunder_outdoor_02", "thunder_outdoor_03",
                                     "thunder_indoor_01", "thunder_indoor_02"};

// The thunders the kit was asked to play since the last look, by sound id
// (each sound's file is named after it).
std::vector<std::string> TakeThunders(std::vector<std::string>& calls) {
    std::vector<std::string> played;
    for (const std::string& call : calls) {
        // The id runs from "thunder_" to the dot before the file extension; calls that are not
        // plays are skipped.
        const size_t at = call.find("thunder_");
        if (call.starts_with("play ") && at != std::string::npos) played.push_back(call.substr(at, call.find('.', at) - at));
    }
    calls.clear();
    return played;
}

// The lightning manager on the fixture's logic with the locations "shore"
// (outdoor), "cellar" (indoor) and "pier" (not listed), the five thunders
// loaded as sound group "g", and the shore active.
class Lightning : public testsupport::PlayFixture {
protected:
    Lightning() {
        data.Write("lightning.xml", kWorlds);
        std::string sounds = "<sounds><g>";
        for (const char* id : kThunders) {
            sounds += std::string("<sound id=\"") + id + "\" filename=\"data/sounds/" + id +
                      ".ogg\" type=\"sfx\" loop=\"false\" volume_in_percent=\"100\" pan_in_percent=\"0\"/>";
            data.Write(std::string("sounds/") + id + ".ogg", "bytes");
        }
        data.Write("sounds.xml", sounds + "</g></sounds>");
        data.Write("sounds_ce.xml", "<sounds/>");
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("g");
        // Chest serves as the nook in the scripted-flash test.
        for (const char* id : {"shore", "cellar", "pier", "chest"}) AddWorld(id);
        Enter("shore");
        manager = OLightningManager::New();
        manager->Create(&logic);
        // Clearing the recorded calls keeps the setup's sounds out of what each test counts as
        // thunder.
        setup.sound.calls.clear();
    }
    ~Lightning() override {
        OLightningManager::Delete();
        OSoundManager::Delete();
    }

    void Enter(const std::string& id) {
        // Both the id and the world pointer are set, since the thunder is chosen by the active
        // world.
        logic.ActiveWorldID = id;
        logic.ActiveWorld = worlds.at(id).get();
    }
    // One module tick: the logic's timers, then the manager while it has a
    // frequency.
    void Step() {
        logic.Step();
        // With frequency 0 the manager is not ticked at all, so a pending thunder just waits.
        if (manager->FrequencyInSec != 0) manager->Tick(60);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    std::vector<std::string> Thunders() { return TakeThunders(setup.sound.calls); }
    std::vector<std::string>& Looks(const std::string& id) { return worlds.at(id)->Lightnings; }

    OLightningManager* manager = nullptr;
};

TEST_F(Lightning, TheFileGivesEachListedWorldItsKind) {
    // The element name is ignored. "indoor" gives 1, "outdoor" gives 2, and any other value,
    // including a case mismatch or empty text, gives 0. A repeated id keeps the later kind, and
    // worlds not listed report KIND_NONE.
    const struct {
        const char* name;
        const char* file;
        std::map<std::string, int32_t> kinds;
    } cases[] = {
        {"any element name, any other text",
         "<worlds><world id=\"a\" lightning=\"indoor\"/><place id=\"b\" lightning=\"outdoor\"/>"
         "<world id=\"c\" lightning=\"Outdoor\"/><world id=\"d\" lightning=\"\"/></worlds>",
         {{"a", 1}, {"b", 2}, {"c", 0}, {"d", 0}}},
        {"a later entry replaces an earlier one",
         "<worlds><world id=\"a\" lightning=\"outdoor\"/><world id=\"a\" lightning=\"indoor\"/></worlds>",
         {{"a", 1}}},
        {"empty", "<worlds/>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OLightningManager::Delete();
        data.Write("lightning.xml", c.file);
        manager = OLightningManager::New();
        manager->Create(&logic);
        EXPECT_EQ(manager->WorldKinds, c.kinds);
        EXPECT_EQ(manager->GetWorldKind("unlisted"), OLightningManager::KIND_NONE);
    }
    // None of these files may raise a warning.
    for (const std::string& warning : NewWarnings()) ADD_FAILURE() << warning;
}

TEST_F(Lightning, AGameWithoutTheFileStopsNamingIt) {
    OLightningManager::Delete();
    data.Write("lightning.xml", "<other/>");
    manager = OLightningManager::New();
    // LineBeforePanic returns the log line written just before the panic, and that line must name
    // lightning.xml.
    const std::string line = testsupport::LineBeforePanic(setup.log, [&] { manager->Create(&logic); });
    EXPECT_NE(line.find("lightning.xml"), std::string::npos) << line;
}

// With 20 s the next flash comes 14 to 26 s after the thunder; the thunder
// of a random flash comes 6 to 119 ticks after it, outdoors only within 60.
TEST_F(Lightning, RandomFlashesComeWithinThirtyPercentOfTheFrequencyAfterTheThunder) {
    // At 60 ticks a second, 20 s is 1200 ticks, and 30% either way gives the 840 and 1560 ticks
    // checked at the end.
    manager->SetFrequencyInSec(20);
    std::vector<int> waits;
    int lastThunder = 1, lastFlash = -1;  // the first wait starts at once
    size_t looks = 0;
    // 400 flashes are expected to reach both ends of that range.
    for (int tick = 1; waits.size() < 400; ++tick) {
        Step();
        if (Looks("shore").size() > looks) {
            looks = Looks("shore").size();
            waits.push_back(tick - lastThunder);
            lastFlash = tick;
            const std::string& look = Looks("shore").back();
            EXPECT_TRUE(look == "common_lightning_v01" || look == "common_lightning_v02" ||
                        look == "common_lightning_v03")
                << look;
        }
        // Each thunder is timed from the latest flash: an outdoor thunder must come within 60
        // ticks of it, an indoor one later.
        for (const std::string& thunder : Thunders()) {
            const int delay = tick - lastFlash;
            ASSERT_GE(delay, 6);
            ASSERT_LE(delay, 119);
            EXPECT_EQ(thunder.starts_with("thunder_outdoor_"), delay <= 60) << thunder << " after " << delay;
            lastThunder = tick;
        }
    }
    EXPECT_EQ(*std::min_element(waits.begin(), waits.end()), 840);
    EXPECT_EQ(*std::max_element(waits.begin(), waits.end()), 1560);
}

TEST_F(Lightning, TheThunderSoundsFromTheWorldOfNow) {
    // In the outdoor shore a delay up to 60 plays an outdoor thunder and 61 plays an indoor one;
    // at 5, the indoor cellar and the unlisted pier both play indoor thunder.
    const struct {
        const char* world;
        int32_t delay;  // the thunder timer's end value
        const char* kind;
    } cases[] = {
        {"shore", 0, "thunder_outdoor_"}, {"shore", 60, "thunder_outdoor_"}, {"shore", 61, "thunder_indoor_"},
        {"cellar", 5, "thunder_indoor_"}, {"pier", 5, "thunder_indoor_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.world) + " " + std::to_string(c.delay));
        Enter(c.world);
        manager->ThunderTimer = logic.GetTickTimer()->AddTimer(c.delay, c.delay);
        manager->TickThunder();
        const std::vector<std::string> played = Thunders();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(played[0].starts_with(c.kind)) << played[0];
        EXPECT_FALSE(manager->ThunderTimer.IsValid());
    }
}

TEST_F(Lightning, AScriptedFlashThundersAtOnceAndAgainShortlyOnlyWithAFrequency) {
    // A flash also shows in the nook's world, so chest is set as the nook.
    logic.Nook = worlds.at("chest").get();
    ASSERT_EQ(Run("_SetLightningFrequencyInSec(600) _DoLightning('common_lightning_v02')"), "");
    EXPECT_EQ(Looks("shore"), std::vector<std::string>{"common_lightning_v02"});
    EXPECT_EQ(Looks("chest"), std::vector<std::string>{"common_lightning_v02"});
    // One thunder follows the flash at once; with a frequency set, a second one comes within the
    // next 119 ticks.
    EXPECT_EQ(Thunders().size(), 1u);
    Steps(119);
    EXPECT_EQ(Thunders().size(), 1u);

    // With frequency 0 the flash still thunders at once, but Step no longer ticks the manager, so
    // no second thunder follows.
    ASSERT_EQ(Run("_SetLightningFrequencyInSec(0) _DoLightning('common_lightning_v01')"), "");
    EXPECT_EQ(Thunders().size(), 1u);
    Steps(200);
    EXPECT_TRUE(Thunders().empty()) << "nothing ticks the second thunder";

    Enter("pier");
    // Pier has no kind, so a flash there adds no look and plays no thunder.
    ASSERT_EQ(Run("_DoLightning('common_lightning_v03')"), "");
    EXPECT_TRUE(Looks("pier").empty());
    EXPECT_TRUE(Thunders().empty());
}

TEST_F(Lightning, SettingTheFrequencyDropsBothWaitsFromTheLogic) {
    manager->SetFrequencyInSec(20);
    // A flash and one step leave a pending thunder timer in the logic.
    manager->DoLightning("common_lightning_v01", false);
    Step();
    const OIdx thunder = manager->ThunderTimer;
    ASSERT_TRUE(logic.GetTickTimer()->HasTimer(thunder));
    // Setting the frequency to 0 removes that timer from the logic and clears the handle as well.
    ASSERT_EQ(Run("_SetLightningFrequencyInSec(0)"), "");
    EXPECT_FALSE(manager->ThunderTimer.IsValid());
    EXPECT_FALSE(logic.GetTickTimer()->HasTimer(thunder));
    Steps(200);
    EXPECT_TRUE(Thunders().empty());

    // Going, the manager gives its timers back.
    manager->SetFrequencyInSec(20);
    Step();
    const OIdx flash = manager->LightningTimer;
    ASSERT_TRUE(logic.GetTickTimer()->HasTimer(flash));
    // Deleting the manager removes its flash timer from the logic.
    OLightningManager::Delete();
    EXPECT_FALSE(logic.GetTickTimer()->HasTimer(flash));
}

// Past the timer's range the wait is the longest one it can count.
TEST_F(Lightning, AHugeFrequencyWaitsAsLongAsATimerCan) {
    // That many seconds is more ticks than an int32 can count, so the end value is clamped at the
    // int32 maximum.
    manager->SetFrequencyInSec(std::numeric_limits<int32_t>::max());
    Step();
    ASSERT_TRUE(manager->LightningTimer.IsValid());
    EXPECT_EQ(logic.GetTickTimer()->GetTimerEndValue(manager->LightningTimer), std::numeric_limits<int32_t>::max());
}

TEST_F(Lightning, ASavedTimerHandleMustNameALiveTimer) {
    manager->SetFrequencyInSec(20);
    manager->DoLightning("common_lightning_v01", false);
    Step();
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { manager->SaveGamePlay(saver); });
    // The section is the frequency and the two handles, each on its own CRLF-terminated line.
    EXPECT_EQ(bytes, "20\r\n" + std::to_string(manager->LightningTimer) + "\r\n" +
                         std::to_string(manager->ThunderTimer) + "\r\n");
    // -1 means no timer and loads, and handle 0 is accepted. Handles 9 and 2 fail validation with
    // a message naming the timer, and a missing third line fails the read itself.
    const struct {
        const char* saved;
        const char* error;
    } cases[] = {
        {"7\r\n-1\r\n-1\r\n", ""},
        {"7\r\n-1\r\n0\r\n", ""},
        {"7\r\n9\r\n-1\r\n", "Corrupt save: lightning timer"},
        {"7\r\n-1\r\n2\r\n", "Corrupt save: thunder timer"},
        {"7\r\n-1\r\n", "Savegame read error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(LoadBytes(c.saved,
                            [&](OGameSaver& saver) {
                                manager->LoadGamePlay(saver);
                                manager->ValidateLoaded();
                            }),
                  c.error);
    }
    // Resetting both handles leaves the manager no loaded handles to give back when the fixture
    // deletes it.
    manager->LightningTimer = manager->ThunderTimer = -1;
}

// The real module: it makes, ticks and deletes the manager, and in a
// monologue every thunder is an indoor one.
class LightningInGamePlay : public testsupport::GamePlayFixture {
protected:
    // The Lua call must return 0; the code is printed if it does not.
    static void Run(const char* code) { ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code; }
};

TEST_F(LightningInGamePlay, AMonologueHearsIndoorThunder) {
    // One outdoor world, written into the game's home data before the game starts.
    Home.Write("data/lightning.xml", "<worlds><world id=\"a\" lightning=\"outdoor\"/></worlds>");
    Start();
    FinishFade();
    OSoundManager::G()->LoadGroup("game_common");
    std::vector<std::string>& calls = setup.sound.calls;
    calls.clear();
    Run("_DoLightning('common_lightning_v01')");
    // Outside a monologue, one flash plays one thunder.
    EXPECT_EQ(TakeThunders(calls).size(), 1u);
    // In monologue mode each of 20 flashes must play an indoor thunder, whatever delay is drawn.
    game->GameMode = OGameManager::GAME_MODE_MONOLOGUE;
    for (int i = 0; i < 20; ++i) {
        Run("_DoLightning('common_lightning_v01')");
        const std::vector<std::string> played = TakeThunders(calls);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(played[0].starts_with("thunder_indoor_")) << played[0];
    }
    // The module ticks the storm once it has a frequency.
    Run("_SetLightningFrequencyInSec(1)");
    // The target is 200 ticks past the current count.
    RunTicks(game->GetTickCount() + 200);
    EXPECT_FALSE(TakeThunders(calls).empty());
}

}  // namespace
