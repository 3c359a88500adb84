/*
 * Drives the mini-game manager singleton against a fixture logic whose world "mg" holds two discs,
 * and once inside the full game module. Each test step advances the logic's timers first and then
 * ticks the manager. The tests cover the world id and number read from a start id, and the skip
 * countdown paced by difficulty with its debug shortcuts. They also cover the disc swap requested
 * through script variables, saving and validating a half-done swap and the skip timer handle, and
 * the fatal stop when a swapping disc is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/OGameSaver.h"
#include "game/main/OProfile.h"
#include "game/play/minigame/OMinigameManager.h"
#include "tests/game/play/GamePlayFixture.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/Death.h"

namespace {

// The mini-game manager on the fixture's logic, with the world "mg" active:
// its discs "d1" at 170 degrees and "d2" at -170.
class Minigames : public testsupport::PlayFixture {
protected:
    // Both the active world id and its pointer are set, and a fresh manager is pointed at the
    // fixture's logic before any test calls Start or Tick. The destructor deletes it, so no
    // countdown or swap carries from one test into the next.
    Minigames() {
        Add("mg", {.ScriptID = "d1", .Angle = 170.0f});
        Add("mg", {.ScriptID = "d2", .Angle = -170.0f});
        logic.ActiveWorldID = "mg";
        logic.ActiveWorld = worlds.at("mg").get();
        manager = OMinigameManager::New();
        manager->Logic = &logic;
    }
    ~Minigames() override { OMinigameManager::Delete(); }

    // One module tick: the logic's timers, then the manager.
    void Steps(int count) {
        // Tests count 60 steps as one second, as in Steps(c.seconds * 60) below.
        for (int i = 0; i < count; ++i) {
            logic.Step();
            manager->Tick(60);
        }
    }
    float Angle(const char* disc) { return Entity("mg", disc)->GetAngle(); }
    // The variable names end in the mini-game number 111 and the world mg. A mini-game started
    // with another number leaves them alone, as the swap test shows. Run answers an error text,
    // which is empty on success.
    void StartSwap() {
        ASSERT_EQ(Run("_SetVariableString('Disc01_111_mg', 'd1') _SetVariableString('Disc02_111_mg', 'd2') "
                      "_SetVariableBool('ReplaceDiscs_111_mg', true)"),
                  "");
    }
    // Set before RestartSkipTimer in the countdown test, so each case's countdown runs at that
    // difficulty.
    static void SetDifficulty(int32_t difficulty) { OProfile::G()->GetProgressData()->Difficulty = difficulty; }

    OMinigameManager* manager = nullptr;
};

// Worked cases: " 12_a" gives 12, so a leading space is skipped. "4x_e" gives 4, because reading
// stops at the first non-digit. "x_1" and "_f" give 0: an underscore is there but no digits lead.
// "tiles" and the empty id have no underscore and give -1. Eleven-digit numbers clamp to the int32
// limits.
TEST_F(Minigames, TheNumberIsTheDecimalTextBeforeTheFirstUnderscore) {
    const struct {
        const char* id;
        int32_t number;
    } cases[] = {
        {"111_discs", 111}, {"tiles", -1},           {"x_1", 0},  {" 12_a", 12}, {"-3_b", -3},
        {"+7_c_d", 7},      {"4x_e", 4},             {"_f", 0},   {"", -1},
        {"99999999999_g", std::numeric_limits<int32_t>::max()}, {"-99999999999_h", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Start is called again without ending the previous mini-game, and each call overwrites
        // both the world id and the number.
        manager->Start(c.id);
        EXPECT_EQ(manager->MinigameWorldID, c.id);
        EXPECT_EQ(manager->MinigameNumber, c.number);
    }
}

// The countdown starts on the first tick and moves 6, 3 or 1 steps a tick
// by the difficulty (0, 1, 2) towards 720 s of ticks.
TEST_F(Minigames, TheSkipIsReadyAfterTwoFourOrTwelveMinutes) {
    // Trace for difficulty 0: 6 steps a tick against 43200 ticks (720 s at 60 a second) reach 100
    // % after 7200 ticks, which is 120 s, and 300 s stays at 100. Difficulty 5 gives 50 % after 60
    // s, like difficulty 0.
    const struct {
        int32_t difficulty;
        int32_t seconds;
        float percent;
    } cases[] = {
        {2, 360, 50.0f}, {2, 720, 100.0f}, {0, 60, 50.0f}, {0, 120, 100.0f}, {0, 300, 100.0f}, {1, 120, 50.0f},
        {5, 60, 50.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.seconds);
        SetDifficulty(c.difficulty);
        // Restarted before each case; without it the next Start would carry on the previous case's
        // countdown, as the second start below shows.
        manager->RestartSkipTimer();
        manager->Start("tiles");
        // The first tick only starts the countdown, so the percent still reads 0.
        Steps(1);
        EXPECT_EQ(manager->SkipPercent, 0.0f);
        Steps(c.seconds * 60);
        EXPECT_FLOAT_EQ(manager->SkipPercent, c.percent);
    }
    // A second start goes on where the countdown was; the script's start
    // begins a new one.
    manager->Start("other");
    Steps(1);
    EXPECT_FLOAT_EQ(manager->SkipPercent, 50.0f + 6 * 100.0f / 43200.0f);
    // Unlike the manager's own Start, the script's start and end drop the skip timer, and the next
    // tick begins a new countdown from 0.
    ASSERT_EQ(Run("_MiniGameStart('other') _MiniGameEnd()"), "");
    EXPECT_FALSE(manager->SkipTimer.IsValid());
    Steps(1);
    EXPECT_EQ(manager->SkipPercent, 0.0f);
}

TEST_F(Minigames, TheDebugKeysSkipAtOnceOrMakeTheSkipReady) {
    manager->Start("tiles");
    Steps(3);
    // Copied because the check below needs the handle after SkipNow has taken the timer out of the
    // logic's tick timer.
    const OIdx timer = manager->SkipTimer;
    // SkipNow tells the script OnMinigameSkipped_ with the world id and 0, then clears the world
    // id, so the second call finds nothing to skip.
    manager->SkipNow();
    EXPECT_EQ(Heard(), "OnMinigameSkipped_tiles 0;");
    EXPECT_EQ(manager->MinigameWorldID, "");
    EXPECT_FALSE(logic.GetTickTimer()->HasTimer(timer));
    manager->SkipNow();
    EXPECT_EQ(Heard(), "OnMinigameSkipped_tiles 0;") << "nothing is played any more";

    // Even with no mini-game running, MakeSkipReady leaves a finished timer, and the next Start
    // reads 100 % on its first tick instead of 0.
    manager->MakeSkipReady();
    EXPECT_TRUE(logic.GetTickTimer()->IsTimerFinished(manager->SkipTimer));
    manager->Start("tiles");
    Steps(1);
    EXPECT_EQ(manager->SkipPercent, 100.0f);

    // The help event is sent even for an empty world id, as OnMinigameHelpButtonPressed_ with
    // nothing after the underscore.
    manager->OnHelpButtonPressed();
    manager->Start("");
    manager->OnHelpButtonPressed();
    EXPECT_TRUE(Heard().ends_with("OnMinigameHelpButtonPressed_tiles 0;OnMinigameHelpButtonPressed_ 0;")) << Heard();
}

// Start angles 170 and -170: each disc turns 20 degrees the short way
// through 180, in 30 ticks; then the swap is over.
TEST_F(Minigames, TheDiscsSwapTheirAnglesTheShortWayInHalfASecond) {
    // Trace: d1 goes 170 → 180 → -170, up 20, and d2 goes -170 → -180 → 170, down 20. After 15 of
    // the 30 ticks both sit at ±180. After 29 ticks the swap is still active, and the 30th tick
    // sets the final angles and resets the state.
    manager->Start("111_discs");
    StartSwap();
    Steps(15);
    EXPECT_NEAR(std::abs(Angle("d1")), 180.0f, 1e-3f);
    EXPECT_NEAR(std::abs(Angle("d2")), 180.0f, 1e-3f);
    Steps(14);
    EXPECT_TRUE(manager->ReplaceDiscs.Active);
    Steps(1);
    EXPECT_NEAR(Angle("d1"), -170.0f, 1e-3f);
    EXPECT_NEAR(Angle("d2"), 170.0f, 1e-3f);
    const OMinigameManager::sReplaceDiscs& swap = manager->ReplaceDiscs;
    EXPECT_FALSE(swap.Active);
    EXPECT_EQ(swap.Progress, 0.0f);
    EXPECT_EQ(swap.Disc1Name + swap.Disc2Name, "");
    EXPECT_EQ(swap.StartAngle1, 9999.0f);
    EXPECT_EQ(swap.StartAngle2, 9999.0f);
    Steps(5);
    EXPECT_NEAR(Angle("d1"), -170.0f, 1e-3f) << "nothing turns after the swap";

    // Another mini-game leaves a started swap alone.
    manager->Start("12_other");
    StartSwap();
    Steps(5);
    EXPECT_EQ(manager->ReplaceDiscs.Progress, 0.0f);
}

TEST_F(Minigames, ASwapSavedHalfwayResumesFromItsProgressAndStartAngles) {
    manager->Start("111_discs");
    StartSwap();
    Steps(15);
    const std::string saved = SaveBytes([&](OGameSaver& saver) { manager->SaveGamePlay(saver); });
    // The state and d1's angle are wiped so the end angles can only come from the loaded progress
    // and start angles; a swap resuming from d1's current 0 would not end at -170.
    manager->ReplaceDiscs = {};
    manager->Start("");
    Entity("mg", "d1")->SetAngle(0.0f);
    ASSERT_EQ(LoadBytes(saved,
                        [&](OGameSaver& saver) {
                            manager->LoadGamePlay(saver);
                            // ValidateLoaded runs after LoadGamePlay, and it is the step that
                            // rejects a bad skip timer in the next test.
                            manager->ValidateLoaded();
                        }),
              "");
    EXPECT_EQ(manager->MinigameNumber, 111);
    EXPECT_EQ(manager->MinigameWorldID, "111_discs");
    EXPECT_NEAR(manager->ReplaceDiscs.Progress, 50.0f, 1e-3f);
    Steps(15);
    EXPECT_NEAR(Angle("d1"), -170.0f, 1e-3f);
    EXPECT_NEAR(Angle("d2"), 170.0f, 1e-3f);
}

// The save writes the skip timer handle on its own CRLF line just before the world id, and the
// cases patch only that handle. -1 loads with no error. The unknown handle 77 fails validation,
// and so does the handle of an ordinary timer from AddTimer. A file cut in half fails as a read
// error instead.
TEST_F(Minigames, ASavedSkipTimerMustNameAManualTimer) {
    manager->Start("tiles");
    Steps(2);
    const OIdx ordinary = logic.GetTickTimer()->AddTimer(0, 5);
    const std::string saved = SaveBytes([&](OGameSaver& saver) { manager->SaveGamePlay(saver); });
    const std::string skipLine = "\r\n" + std::to_string(manager->SkipTimer) + "\r\ntiles\r\n";
    ASSERT_NE(saved.find(skipLine), std::string::npos) << saved;
    const struct {
        const char* handle;
        const char* error;
    } cases[] = {
        {"-1", ""},
        {"77", "Corrupt save: skip timer"},
    };
    auto load = [&](const std::string& bytes) {
        return LoadBytes(bytes, [&](OGameSaver& saver) {
            manager->LoadGamePlay(saver);
            manager->ValidateLoaded();
        });
    };
    for (const auto& c : cases) {
        std::string bytes = saved;
        bytes.replace(bytes.find(skipLine), skipLine.size(), std::string("\r\n") + c.handle + "\r\ntiles\r\n");
        EXPECT_EQ(load(bytes), c.error) << c.handle;
    }
    std::string bytes = saved;
    bytes.replace(bytes.find(skipLine), skipLine.size(), "\r\n" + std::to_string(ordinary) + "\r\ntiles\r\n");
    EXPECT_EQ(load(bytes), "Corrupt save: skip timer") << "a timer the logic ticks itself";
    EXPECT_EQ(load(saved.substr(0, saved.size() / 2)), "Savegame read error");
    // Leaves the manager with no skip timer before the fixture tears down, using the -1 that the
    // first case loads without error.
    manager->SkipTimer = -1;
}

TEST_F(Minigames, ADiscDeletedMidSwapStopsTheGameNamingIt) {
    manager->Start("111_discs");
    StartSwap();
    Steps(10);
    // The delete is delayed and logic.Step alone carries it out, so the manager's next Tick is the
    // first to find d2 missing mid-swap; it stops the game with the disc's name.
    Entity("mg", "d2")->DelayedDelete();
    logic.Step();
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);  // the error box to stderr
            manager->Tick(60);
        },
        "disc not in the active world: 'd2'");
}

// The skip button of a mini-game played in the real module.
class MinigameInGamePlay : public testsupport::GamePlayFixture {};

// Before the skip is ready, a press only queues a message and ends nothing. Once ready, the first
// press tells the script and ends the mini-game, while the second press does nothing and queues no
// further message.
TEST_F(MinigameInGamePlay, TheSkipButtonTellsTheScriptOnceWhenReadyAndSaysWaitBefore) {
    Start();
    FinishFade();
    game->SetActiveMinigameWorld("b");
    FinishFade();
    FinishFade();
    OMinigameManager* manager = OMinigameManager::G();
    ASSERT_EQ(manager->MinigameWorldID, "b");
    // RunTicks takes a target tick count, here ten ticks past the current one, which is enough to
    // move the countdown above 0.
    RunTicks(game->GetTickCount() + 10);
    EXPECT_GT(manager->SkipPercent, 0.0f);
    const std::string before = Heard();
    manager->OnSkipButtonPressed();
    ASSERT_EQ(game->MessageQueue.Messages.size(), 1u);
    EXPECT_EQ(game->MessageQueue.Messages[0].MainMessage, "message_skip_button_pressed");
    EXPECT_EQ(manager->MinigameWorldID, "b");
    EXPECT_EQ(Heard(), before);

    manager->MakeSkipReady();
    manager->OnSkipButtonPressed();
    manager->OnSkipButtonPressed();
    EXPECT_EQ(Heard(), before + "OnMinigameSkipped_b 0;");
    EXPECT_EQ(manager->MinigameWorldID, "");
    EXPECT_FALSE(manager->SkipTimer.IsValid());
    EXPECT_EQ(game->MessageQueue.Messages.size(), 1u);
}

}  // namespace
