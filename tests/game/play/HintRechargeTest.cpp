/*
 * Tests the hint manager's recharge timer, how presses are counted and spent, the red-item press
 * and the spirit and reverse searches, on the fixture's in-memory logic. Steps stands in for
 * module ticks: it advances the logic's tick timer and then ticks the hints. Ready checks
 * readiness without leaving a message behind, and Marks collects the CreateHintEffect calls since
 * the last time it was called. The save test writes and reads the tick timer and the hint state in
 * the same order, so a loaded recharge picks up on the same clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "game/main/OProfile.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The hint's recharge and the hidden-object presses on the fixture's logic:
// world "a" is active and holds a pick-up "coin" once `Work` ran.
class HintRecharge : public testsupport::PlayFixture {
protected:
    // Sets the ID and the pointer together, so the logic's active world is the fixture's own world
    // "a" before any hint call.
    HintRecharge() {
        AddWorld("a");
        logic.ActiveWorldID = "a";
        logic.ActiveWorld = worlds.at("a").get();
    }

    static OHintManager& Hints() { return *OHintManager::G(); }
    static void SetDifficulty(int32_t difficulty) { OProfile::G()->GetProgressData()->Difficulty = difficulty; }
    // at() throws if the profile has no "smart_adventurer" entry, so a missing trophy fails the
    // test outright instead of reading zero.
    static int32_t Trophy() { return OProfile::G()->TrophiesData.Trophies.at("smart_adventurer").Value; }

    // A second call finds the coin and adds nothing, so a search always has exactly one pick-up to
    // mark.
    void Work() {
        if (!Entity("a", "coin")) Add("a", {.ScriptID = "coin", .State = ENTITY_STATE_PICKUP_TO_CURSOR});
    }
    // Module ticks: the logic's timers, then the hints.
    void Steps(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            logic.Step();
            Hints().Tick(60);
        }
    }
    // Whether a press now would be taken, without its not-ready message.
    bool Ready() {
        const bool ready = Hints().IsHintReady();
        // An unready check adds one message to the output. Dropping it keeps message expectations
        // limited to what the presses themselves said.
        if (!ready) hintOutput.Messages.pop_back();
        return ready;
    }
    std::vector<std::string> Marks() {
        std::vector<std::string> marks;
        for (const std::string& call : calls)
            if (call.find(" CreateHintEffect ") != std::string::npos) marks.push_back(call);
        // Clearing the record makes each call report only the effects raised since the previous
        // call.
        calls.clear();
        return marks;
    }
};

// ticks is the recharge length. Difficulty 0 gives the kind's base length, 1 doubles it and 2
// multiplies it by five: adventure 1620, 3240, 8100 and scene 2700, 5400, 13500. Spirit and
// reverse use the scene's length, and difficulty 7 falls back to the base length.
TEST_F(HintRecharge, AHintThatShowedSomethingRechargesForItsKindTimesTheDifficulty) {
    const struct {
        const char* kind;
        int32_t difficulty;
        int32_t ticks;
    } cases[] = {
        {"adventure", 0, 1620}, {"adventure", 1, 3240}, {"adventure", 2, 8100},
        {"scene", 0, 2700},     {"scene", 1, 5400},     {"scene", 2, 13500},
        {"spirit", 2, 13500},   {"reverse", 0, 2700},   {"adventure", 7, 1620},
    };
    // The coin must be there, because only a hint that showed something is spent and starts a
    // recharge.
    Work();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.difficulty);
        SetDifficulty(c.difficulty);
        // The manager is rebuilt for each case so that no timer or recharge length carries over
        // from the case before.
        Hints().Delete();
        OHintManager::New()->Create(&logic);
        // The new instance needs the output again, because Ready pops from hintOutput.
        Hints().Output = &hintOutput;
        EXPECT_EQ(Hints().RechargePercent, 100.0f);
        ASSERT_TRUE(Ready()) << "ready at the start";
        const std::string kind = c.kind;
        if (kind == "adventure") Hints().UseAdventureHint();
        if (kind == "scene") Hints().OnHintUsed();
        if (kind == "spirit") Hints().UseSpiritHOHint();
        if (kind == "reverse") Hints().UseReverseHOHint();
        EXPECT_EQ(Hints().RechargePercent, 0.0f);
        EXPECT_FALSE(Ready()) << "the tick right after the use";
        // The timer is made in the first of these ticks, so after N steps it has run N-1 ticks.
        // For 1620 that gives 100 × 1619 / 1620 ≈ 99.94 percent, and one more step makes the hint
        // ready.
        Steps(c.ticks);
        EXPECT_FALSE(Ready());
        EXPECT_NEAR(Hints().RechargePercent, 100.0 * (c.ticks - 1) / c.ticks, 1e-3);
        Steps(1);
        EXPECT_TRUE(Ready());
        EXPECT_EQ(Hints().RechargePercent, 100.0f);
        // Whatever kind was just used, the length kept for the next recharge is the scene's 45 s,
        // which is 2700 ticks.
        EXPECT_EQ(Hints().RechargeSeconds, 45) << "the next recharge is a scene's again";
    }
}

TEST_F(HintRecharge, EveryReadyPressCountsButOnlyAHintThatShowedSomethingIsSpent) {
    Hints().UseAdventureHint();
    EXPECT_EQ(Trophy(), 1);
    EXPECT_THAT(hintOutput.Messages, ElementsAre("message_hint_nothing_to_do"));
    EXPECT_TRUE(Ready()) << "a fruitless press keeps the hint";

    Work();
    Hints().UseAdventureHint();
    EXPECT_EQ(Trophy(), 2);
    EXPECT_THAT(Marks(), ElementsAre("coin CreateHintEffect 0"));
    // 27 s is the same length as the 1620 ticks that the save test steps through.
    EXPECT_EQ(Hints().RechargeSeconds, 27);

    hintOutput.Messages.clear();
    Hints().UseAdventureHint();
    Hints().UseSpiritHOHint();
    EXPECT_EQ(Trophy(), 2) << "a press while spent neither counts nor searches";
    EXPECT_THAT(Marks(), IsEmpty());
    EXPECT_THAT(hintOutput.Messages, ElementsAre("message_hint_button_pressed_but_not_ready",
                                                 "message_hint_button_pressed_but_not_ready"));

    // MakeHintReady ends the recharge after only 100 of its ticks.
    Steps(100);
    Hints().MakeHintReady();
    EXPECT_TRUE(Ready());
    EXPECT_LT(Hints().RechargePercent, 100.0f) << "the percent follows at the next tick";
    Steps(1);
    EXPECT_EQ(Hints().RechargePercent, 100.0f);
}

// The scene's script picks the entity towards the red item: every candidate
// hears the event, only those it approves are marked.
TEST_F(HintRecharge, ARedItemHintAsksTheScriptAboutEveryCandidate) {
    // Five of these states are searched; ghost and unseen are added hidden and invisible
    // respectively.
    for (const auto& [id, state] : std::vector<std::pair<std::string, EntityState>>{
             {"lever", ENTITY_STATE_ACTUATION},
             {"drawer", ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR},
             {"hook", ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR},
             {"pin", ENTITY_STATE_PICKUP_TO_CURSOR},
             {"book", ENTITY_STATE_PICKUP_TO_BOOK},
             {"glass", ENTITY_STATE_MAGNIFIER}})
        Add("a", {.ScriptID = id, .State = state});
    Add("a", {.ScriptID = "ghost", .State = ENTITY_STATE_ACTUATION, .Hidden = true});
    Add("a", {.ScriptID = "unseen", .State = ENTITY_STATE_ACTUATION, .Visible = false});
    // The script records every ID it is asked about and approves only drawer and pin, by setting
    // RedItemHintGood.
    ASSERT_EQ(Run("asked = '' "
                  "function OnRedItemHint_vase() asked = asked .. event.ScriptID .. ' ' "
                  "  if event.ScriptID == 'drawer' or event.ScriptID == 'pin' then "
                  "    _SetVariableBool('RedItemHintGood', true) end end"),
              "");
    Hints().OnRedItemHintPressed("a", "vase");
    // Book, glass and the hidden ghost are never asked, but the invisible unseen is.
    EXPECT_EQ(Lua("asked"), "lever drawer hook pin unseen ");
    EXPECT_THAT(Marks(), ElementsAre("drawer CreateHintEffect 0", "pin CreateHintEffect 0"));
    // The approval flag does not stay set after the press.
    EXPECT_FALSE(OVariables::G()->ScriptVariables.RedItemHintGood);
    EXPECT_EQ(hintOutput.Resets, 1);
}

TEST_F(HintRecharge, SpiritAndReversePressesSearchWithoutArrows) {
    Add("a", {.ScriptID = "glass", .State = ENTITY_STATE_MAGNIFIER});
    Hints().RegisterMagnifier("a", "glass", "n");
    AddWorld("n");
    Add("a", {.ScriptID = "to_b", .State = ENTITY_STATE_RIGHT});
    Hints().RegisterArrow("a", "to_b", "b");
    Add("b", {.ScriptID = "b_coin", .State = ENTITY_STATE_PICKUP_TO_CURSOR});
    Hints().ExamineMagnifiers = false;
    EXPECT_TRUE(Hints().OnSpiritHOHintPressed()) << "unclicked magnifiers count at once";
    EXPECT_THAT(Marks(), ElementsAre("glass CreateHintEffect 0"));

    // The fixture's entities are RecordingEntity objects, whose AlreadyClicked flag the searches
    // read.
    static_cast<testsupport::RecordingEntity*>(Entity("a", "glass"))->AlreadyClicked = true;
    // With the magnifier clicked, b_coin is reachable only through to_b, and a reverse press does
    // not follow arrows.
    EXPECT_FALSE(Hints().OnReverseHOHintPressed());
    EXPECT_THAT(Marks(), IsEmpty()) << "no arrow";
    EXPECT_THAT(hintOutput.Messages, IsEmpty()) << "outside a nook nothing is said";

    logic.Nook = worlds.at("n").get();
    logic.NookID = "n";
    EXPECT_FALSE(Hints().OnSpiritHOHintPressed());
    EXPECT_THAT(hintOutput.Messages, ElementsAre("message_hint_nothing_to_do"));
    // Each press raises its event suffixed with a world's ID: the active world "a" at first, then
    // "n" once the nook is open.
    EXPECT_EQ(Heard(), "OnSpiritHOHintPressed_a 0;OnReverseHOHintPressed_a 0;OnSpiritHOHintPressed_n 0;");
}

// A save taken while recharging goes on with the same timer; one taken while
// spent creates the timer at the next tick with the saved length.
TEST_F(HintRecharge, ALoadedRechargeGoesOnWhereItWasSaved) {
    testsupport::TempDir temp;
    const std::string path = temp / "hints.save";
    // The tick timer is written before the hints, the same order load reads them in.
    auto save = [&] {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        logic.TickTimer.SaveGamePlay(saver);
        Hints().SaveGamePlay(saver);
        saver.Close();
        return testsupport::ReadFile(path);
    };
    auto load = [&] {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        logic.TickTimer.LoadGamePlay(saver);
        Hints().LoadGamePlay(saver);
        // The predicate treats a world as valid when the fixture holds it.
        Hints().ValidateLoaded([this](const std::string& id) { return worlds.contains(id); });
    };
    Work();
    Hints().UseAdventureHint();
    // Saved right after the use, before any tick has made the timer.
    const std::string spent = save();
    Steps(1000);
    // After 1000 ticks the timer has run 999 of its 1620.
    const std::string recharging = save();

    // These 500 ticks are undone by the load, which rewinds the timer to 999.
    Steps(500);
    load();
    EXPECT_EQ(save(), recharging) << "loaded and written again byte for byte";
    Steps(620);  // the timer was made in the first of the 1000 ticks, at 0
    EXPECT_FALSE(Ready());
    Steps(1);
    EXPECT_TRUE(Ready()) << "the same 1620-tick timer went on from 999";

    // Puts back the save taken while the hint was spent, so the next load starts from before any
    // timer existed.
    testsupport::WriteFile(path, spent);
    load();
    EXPECT_FALSE(Ready());
    // The loaded spent state makes its timer at the next tick, so 1620 steps leave it one tick
    // short, just as after a fresh use.
    Steps(1620);
    EXPECT_FALSE(Ready());
    Steps(1);
    EXPECT_TRUE(Ready()) << "27 s from the tick after the load";
}

}  // namespace
